#!/usr/bin/env bash
# Builds every libFuzzer target in a fuzz build of its own, then runs each
# tools/fuzz-* for a few seconds over its seeds: a fuzzer whose sources moved,
# or one that fails at once, fails the suite. It looks for no new faults.
# Usage: fuzz_smoke.sh FUZZ_BUILD_DIR [seconds]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
export FUZZ_BUILD_DIR=${1:?fuzz build folder}
seconds=${2:-3}
# Only the fuzzer targets, built together so that they share the cores.
source "$top/tools/fuzz/build-fuzzer.sh"
build_fuzzer fuzzers
failed=()
for script in "$top"/tools/fuzz-*; do
  name=$(basename "$script")
  log="$FUZZ_BUILD_DIR/$name.log"
  if "$script" "$seconds" >"$log" 2>&1; then
    echo "$name: $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" || echo done)"
  else
    echo "$name FAILED:" >&2
    tail -n 40 "$log" >&2
    failed+=("$name")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "failed: ${failed[*]}" >&2; exit 1; }
