#!/usr/bin/env bash
# Tonedesk against procsim on a pseudo-terminal, on a private Xvfb display, in
# real time, RUNS times (default 5):
#  - start-up: from the program's start to its message loop running with the
#    connect window shown (the autotest's "Connect" line);
#  - idle CPU: once connected and the hand-over's sending is over, the CPU time
#    (all threads, to the nanosecond, from /proc/PID/task/*/schedstat) over IDLE_S seconds
#    (default 10), as a percentage of one core; procsim's own is shown apart.
# Prints each run and the medians. Run from the build folder or give it:
#   bench/tonedesk/bench_tonedesk_idle.sh [BUILD_DIR]
# (Other arguments, such as make bench's --benchmark_min_time, are ignored.)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$here/../.." && pwd)
if [ $# -gt 0 ] && [ -d "$1" ]; then build=$(cd "$1" && pwd); fi
runs=${RUNS:-5}
idle_s=${IDLE_S:-10}
settle_s=3
tonedesk="$build/tests/drivers/tonedesk-autotest"
procsim="$build/simulator/procsim"
for program in "$tonedesk" "$procsim"; do
  [ -x "$program" ] || { echo "not built: $program" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }

work=$(mktemp -d /tmp/bench-tonedesk-idle-XXXXXX)
xvfb_pid="" procsim_pid="" tonedesk_pid=""
cleanup() {
  for pid in $tonedesk_pid $procsim_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=/dev/null
source "@PROJECT_SOURCE_DIR@/tests/support/xvfb.sh"
start_xvfb 1280x1024x24 "$work"
export QT_QPA_PLATFORM=xcb

# CPU time of a process so far, all its threads, in ns.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f", sum }'; }
now_ns() { date +%s%N; }
# Waits up to $3 seconds for a line starting with $2 in file $1.
wait_for_line() {
  local file=$1 text=$2 limit=$3 i
  for i in $(seq $((limit * 200))); do
    grep -q "^$text" "$file" 2>/dev/null && return 0
    sleep 0.005
  done
  echo "no \"$text\" within $limit s; output:" >&2
  cat "$file" >&2
  return 1
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

mkdir -p "$work/run"
cp -f "$build"/data/*.ZEL "$work/run/"
: >"$work/startup" ; : >"$work/idle" ; : >"$work/procsim-idle"
for run in $(seq "$runs"); do
  link="$work/run/procsim-dev0"
  "$procsim" --link "$link" --quiet </dev/null >"$work/procsim.out" 2>&1 &
  procsim_pid=$!
  for _ in $(seq 200); do [ -e "$link" ] && break; sleep 0.01; done
  out="$work/tonedesk.out"
  start=$(now_ns)
  (cd "$work/run" && VELTRONA_DEV0="$link" exec "$tonedesk" \
     "--autotest-idle-ms=$(( (settle_s + idle_s + 2) * 1000 ))" >"$out" 2>"$work/tonedesk.err") &
  tonedesk_pid=$!
  wait_for_line "$out" "autotest: Connect" 30
  shown=$(now_ns)
  wait_for_line "$out" "autotest: idle" 120
  sleep "$settle_s"
  before=$(cpu_ns "$tonedesk_pid"); before_sim=$(cpu_ns "$procsim_pid")
  sleep "$idle_s"
  after=$(cpu_ns "$tonedesk_pid"); after_sim=$(cpu_ns "$procsim_pid")
  wait "$tonedesk_pid" || { echo "Tonedesk failed:" >&2; cat "$out" "$work/tonedesk.err" >&2; exit 1; }
  tonedesk_pid=""
  kill "$procsim_pid"; wait "$procsim_pid" 2>/dev/null || true; procsim_pid=""
  startup_ms=$(awk -v a="$start" -v b="$shown" 'BEGIN { printf "%.0f", (b - a) / 1e6 }')
  idle=$(awk -v t=$((after - before)) -v s="$idle_s" 'BEGIN { printf "%.3f", 100 * t / 1e9 / s }')
  idle_sim=$(awk -v t=$((after_sim - before_sim)) -v s="$idle_s" 'BEGIN { printf "%.3f", 100 * t / 1e9 / s }')
  echo "run $run: start-up to the connect window ${startup_ms} ms; idle CPU ${idle} % of a core (procsim ${idle_sim} %)"
  echo "$startup_ms" >>"$work/startup"; echo "$idle" >>"$work/idle"; echo "$idle_sim" >>"$work/procsim-idle"
done
echo "median of $runs: start-up $(median <"$work/startup") ms; idle CPU $(median <"$work/idle") % of a core" \
     "(procsim $(median <"$work/procsim-idle") %)"
