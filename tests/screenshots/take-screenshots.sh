#!/usr/bin/env bash
# Every window of every sample model on a private Xvfb display, once under openbox
# (the window manager's frames and buttons) and once without a window manager.
# Usage: take-screenshots.sh <window_screenshots> <output folder> [model...]
# Writes <folder>/openbox/... and <folder>/bare/..., one contact sheet per model.
set -euo pipefail
program=$1
out=$2
shift 2
work=$(mktemp -d /tmp/window-screenshots-XXXXXX)
xvfb_pid=""
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../../tests/support/xvfb.sh
source "$(dirname "$0")/../../tests/support/xvfb.sh"
start_xvfb 1280x1024x24 "$work"

run() {
  local folder=$1
  shift
  rm -rf "${out:?}/$folder"
  mkdir -p "$out/$folder"
  QT_QPA_PLATFORM=xcb "$@" "$program" "$out/$folder" "${models[@]}"
}
models=("$@")

run bare env -u SCREENSHOTS_WINDOW_MANAGER

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null && break
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep 'window id' >/dev/null || { echo "openbox did not start:"; cat "$work/openbox.log"; exit 1; }
run openbox env SCREENSHOTS_WINDOW_MANAGER=openbox

for folder in bare openbox; do
  sheets=$(find "$out/$folder" -name '*-sheet.png' | wc -l)
  [ "$sheets" -gt 0 ] || { echo "no contact sheet in $out/$folder"; exit 1; }
  echo "$out/$folder: $sheets contact sheets"
done
