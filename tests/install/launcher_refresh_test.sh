#!/usr/bin/env bash
# The launcher keeps the working folder's description files up to date, start after
# start: a missing one comes back from the installed folder, one the user has not
# changed follows the installed version, and the user's own files are never touched.
# The launcher is made from packaging/launcher.in as the build makes it, around a
# stand-in program that only reports where it runs and with what.
# Usage: launcher_refresh_test.sh LAUNCHER_IN
set -euo pipefail
template=$(readlink -f "${1:?launcher.in}")
work=$(mktemp -d /tmp/veltrona-launcher-test-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/usr"
mkdir -p "$prefix/bin" "$prefix/lib/veltrona" "$prefix/share/veltrona/descriptions"
installed="$prefix/share/veltrona/descriptions"
cat >"$prefix/lib/veltrona/Program" <<'PROGRAM'
#!/bin/sh
echo "ran in $(pwd) with $*"
PROGRAM
chmod +x "$prefix/lib/veltrona/Program"
sed -e 's|@PROGRAM_TITLE@|Tonedesk|g' -e 's|@PROGRAM_FROM_LAUNCHER@|../lib/veltrona/Program|' \
    -e 's|@DESCRIPTIONS_FROM_LAUNCHER@|../share/veltrona/descriptions|' -e 's|@COPIES_DESCRIPTIONS@|yes|' \
    "$template" >"$prefix/bin/tonedesk"
chmod +x "$prefix/bin/tonedesk"

export HOME="$work/home" XDG_DATA_HOME="$work/home/data"
folder="$XDG_DATA_HOME/veltrona/Tonedesk"
start() { "$prefix/bin/tonedesk" "$@" >"$work/out" || fail "the launcher failed"; }
holds() { [ "$(cat "$folder/$1")" = "$2" ] || fail "$3: $1 holds '$(cat "$folder/$1" 2>/dev/null)', not '$2'"; }

printf 'A6 version 1' >"$installed/A6.ZEL"
printf 'B6 version 1' >"$installed/B6.ZEL"
printf 'D6 version 1' >"$installed/D6.ZEL"

# First start: every description is copied, and the program runs there with its arguments.
start --some argument
[ "$(cat "$work/out")" = "ran in $folder with --some argument" ] || fail "program: $(cat "$work/out")"
holds A6.ZEL 'A6 version 1' "first start"
holds B6.ZEL 'B6 version 1' "first start"

# A deleted description comes back; the user's own file beside them stays.
rm "$folder/A6.ZEL"
printf 'mine' >"$folder/X9.ZEL"
start
holds A6.ZEL 'A6 version 1' "a deleted file"
holds X9.ZEL 'mine' "the user's own file"

# The user changes B6; then a package upgrade brings new versions of all three.
printf 'B6 changed by the user' >"$folder/B6.ZEL"
printf 'A6 version 2' >"$installed/A6.ZEL"
printf 'B6 version 2' >"$installed/B6.ZEL"
printf 'D6 version 2' >"$installed/D6.ZEL"
start
holds A6.ZEL 'A6 version 2' "an unchanged file after an upgrade"
holds D6.ZEL 'D6 version 2' "an unchanged file after an upgrade"
holds B6.ZEL 'B6 changed by the user' "a file the user changed"
# And again, one upgrade later: the user's change still stands.
printf 'B6 version 3' >"$installed/B6.ZEL"
start
holds B6.ZEL 'B6 changed by the user' "a file the user changed, two upgrades on"
# Deleted, the user's file gives way to the installed version again.
rm "$folder/B6.ZEL"
start
holds B6.ZEL 'B6 version 3' "a deleted file the user had changed"

# A folder from before the manifest (or one it lost): files equal to the installed
# ones are taken as installed, the others are the user's.
rm "$folder/.installed-descriptions"
printf 'D6 edited before' >"$folder/D6.ZEL"
start
printf 'A6 version 3' >"$installed/A6.ZEL"
printf 'D6 version 3' >"$installed/D6.ZEL"
start
holds A6.ZEL 'A6 version 3' "a file equal to the installed one, without a manifest"
holds D6.ZEL 'D6 edited before' "a file unlike the installed one, without a manifest"
holds X9.ZEL 'mine' "the user's own file, at the end"
[ ! -e "$folder/A6.ZEL.new" ] && [ ! -e "$folder/.installed-descriptions.new" ] || fail "temporary files left"

# A working folder that cannot be written still starts the program.
chmod a-w "$folder"
printf 'A6 version 4' >"$installed/A6.ZEL"
if [ "$(id -u)" != 0 ]; then
  start
  holds A6.ZEL 'A6 version 3' "a read-only folder"
fi
chmod u+w "$folder"
echo "launcher refresh test passed"
