#!/usr/bin/env bash
# Starts Sonoview on a private Xvfb display and takes pictures of both pages (the
# Analyzer page, then the Settings page with the expert box opened by its hidden
# gesture) for a person to look at. Usage: screenshots.sh <Sonoview> <output folder>
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
work=$(mktemp -d /tmp/sonoview-x-XXXXXX)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb chooses a free display itself and writes its number to fd 5.
Xvfb -displayfd 5 -screen 0 1000x600x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# No audio server here: the window must come up without one.
QT_QPA_PLATFORM=xcb PULSE_SERVER=unix:$work/no-server XDG_RUNTIME_DIR=$work "$program" >"$work/app.log" 2>&1 &
app_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "ZEL RealTimeAnalyzer" | head -n1) || {
  echo "Sonoview showed no window:"; cat "$work/app.log"; exit 1; }
xdotool windowfocus --sync "$window"
sleep 1
import -window root "$out/analyzer-page.png"

xdotool key --window "$window" c
sleep 0.5
# The hidden gesture: H held while the invisible button over the logo is clicked.
xdotool keydown h mousemove --window "$window" 891 12 click 1 keyup h
sleep 0.5
import -window root "$out/settings-page.png"

kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""

for picture in analyzer-page settings-page; do
  colours=$(identify -format %k "$out/$picture.png")
  if [ "$colours" -lt 50 ]; then
    echo "$picture.png holds only $colours colours: the window was not drawn"; exit 1
  fi
  echo "$out/$picture.png: $colours colours"
done
