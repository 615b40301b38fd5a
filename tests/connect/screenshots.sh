#!/usr/bin/env bash
# Pictures of the connect window on a private Xvfb display (start, demo list, demo
# chosen, long transfer). Usage: screenshots.sh <connect_test> <output folder>
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
work=$(mktemp -d /tmp/connect-x-XXXXXX)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
start_xvfb 1280x1024x24 "$work"
QT_QPA_PLATFORM=xcb CONNECT_SCREENSHOT_DIR="$out" \
  "$program" --gtest_filter='ConnectWindow.Screenshots'
for shot in connect-1-start connect-2-demo-list connect-3-demo-chosen connect-4-long-transfer; do
  [ -s "$out/$shot.png" ] || { echo "missing $shot.png"; exit 1; }
done
