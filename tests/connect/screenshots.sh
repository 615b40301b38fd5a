#!/usr/bin/env bash
# Pictures of the connect window on a private Xvfb display (start, demo list, demo
# chosen, long transfer). Usage: screenshots.sh <connect_test> <output folder>
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
CONNECT_SCREENSHOT_DIR="$out" "$(dirname "$0")/../support/run-under-xvfb.sh" 1280x1024x24 \
  "$program" --gtest_filter='ConnectWindow.Screenshots'
for shot in connect-1-start connect-2-demo-list connect-3-demo-chosen connect-4-long-transfer; do
  [ -s "$out/$shot.png" ] || { echo "missing $shot.png"; exit 1; }
done
