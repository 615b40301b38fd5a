#!/usr/bin/env bash
# Installs the build into a staging prefix as `cmake --install` does for a user
# and runs what was installed as a user would, offscreen:
#  - the installed Tonedesk through its launcher, from an unrelated folder,
#    against procsim: it must reach the main panel and close cleanly, with its
#    logs and the copied description files in the per-user working folder and
#    nothing written where it was started;
#  - the installed VQ-File-Update and Sonoview through their launchers: they
#    start, show their window and end.
# The programs are the shipped ones; a preloaded library (program_walk) clicks
# for the user.
# Usage: install_test.sh BUILD_DIR WALK_LIBRARY
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
walk=$(readlink -f "${2:?walk library}")
work=$(mktemp -d /tmp/veltrona-install-test-XXXXXX)
procsim_pid=""
cleanup() {
  if [ -n "$procsim_pid" ]; then kill "$procsim_pid" 2>/dev/null || true; wait "$procsim_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

stage="$work/stage"
cmake --install "$build" --prefix "$stage/usr" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }
for file in bin/tonedesk bin/vq-file-update bin/sonoview \
            lib/veltrona/Tonedesk lib/veltrona/VQ-File-Update lib/veltrona/Analyzer/Sonoview \
            share/veltrona/descriptions/A6.ZEL \
            share/applications/veltrona-tonedesk.desktop share/applications/veltrona-vq-file-update.desktop \
            share/applications/veltrona-sonoview.desktop \
            share/icons/hicolor/256x256/apps/veltrona-tonedesk.png \
            share/icons/hicolor/256x256/apps/veltrona-vq-file-update.png \
            share/icons/hicolor/256x256/apps/veltrona-sonoview.png; do
  [ -e "$stage/usr/$file" ] || fail "not installed: $file"
done
# No test equipment and nothing of the build tree in what was installed.
# (grep reads all it is given: with pipefail, grep -q leaving early would make the
# writer's SIGPIPE fail the pipeline.)
if find "$stage" -iname '*autotest*' -o -iname '*walk*' -o -name procsim | grep . >/dev/null; then
  fail "test equipment installed: $(find "$stage" -iname '*autotest*' -o -iname '*walk*' -o -name procsim)"
fi

# The walk is preloaded into the launcher's shell and tools as well, so it is
# built without a sanitizer runtime; a sanitized program brings its own, which
# then is not the first library loaded.
preload="$walk"
if ldd "$stage/usr/lib/veltrona/Tonedesk" | grep libasan >/dev/null; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
fi

# A user of their own: home and XDG data folder in the staging area.
export HOME="$work/home" XDG_DATA_HOME="$work/home/data"
mkdir -p "$HOME"
export QT_QPA_PLATFORM=offscreen
unrelated="$work/unrelated"
mkdir -p "$unrelated"
tonedesk_home="$XDG_DATA_HOME/veltrona/Tonedesk"

link="$work/procsim-dev0"
"$build/simulator/procsim" --link "$link" --quiet </dev/null >"$work/procsim.out" 2>&1 &
procsim_pid=$!
for _ in $(seq 200); do [ -e "$link" ] && break; sleep 0.05; done
[ -e "$link" ] || { cat "$work/procsim.out"; fail "procsim did not start"; }

status=0
(cd "$unrelated" && VELTRONA_DEV0="$link" WALK=connect LD_PRELOAD="$preload" \
   timeout 150 "$stage/usr/bin/tonedesk" >"$work/tonedesk.out" 2>&1) || status=$?
cat "$work/tonedesk.out"
[ "$status" -eq 0 ] || fail "Tonedesk ended with status $status"
grep -q "^walk: main panel shown" "$work/tonedesk.out" || fail "Tonedesk did not reach the main panel"
grep -q "^walk: save question answered No" "$work/tonedesk.out" || fail "no save question"
if grep -q "^walk: unexpected\|^walk: deadline" "$work/tonedesk.out"; then fail "Tonedesk: see above"; fi
for file in Debug.txt alltrans.txt A6.ZEL; do
  [ -s "$tonedesk_home/$file" ] || fail "no $file in the working folder $tonedesk_home"
done
[ -z "$(ls -A "$unrelated")" ] || fail "Tonedesk wrote into the folder it was started from: $(ls -A "$unrelated")"

for program in vq-file-update:VQ-File-Update sonoview:Sonoview; do
  command=${program%%:*} title=${program#*:}
  status=0
  (cd "$unrelated" && WALK=close LD_PRELOAD="$preload" timeout 60 "$stage/usr/bin/$command" \
     >"$work/$command.out" 2>&1) || status=$?
  cat "$work/$command.out"
  [ "$status" -eq 0 ] || fail "$title ended with status $status"
  grep -q "^walk: window .* shown" "$work/$command.out" || fail "$title showed no window"
  if grep -q "^walk: unexpected\|^walk: deadline" "$work/$command.out"; then fail "$title: see above"; fi
  [ -d "$XDG_DATA_HOME/veltrona/$title" ] || fail "no working folder for $title"
done
[ -z "$(ls -A "$unrelated")" ] || fail "a program wrote into the folder it was started from: $(ls -A "$unrelated")"
echo "install test passed"
