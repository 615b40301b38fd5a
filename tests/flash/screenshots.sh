#!/usr/bin/env bash
# Pictures of the connect window and the updater's window with "Firmware Update"
# revealed and while flashing, on a private Xvfb display.
# Usage: screenshots.sh <flash_window_test> <output folder>
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
FLASH_SCREENSHOT_DIR="$out" "$(dirname "$0")/../support/run-under-xvfb.sh" 1280x1024x24 \
  "$program" --gtest_filter='*Flashing.Screenshots'
for shot in flash-1-connect-window flash-2-connect-window-flashing flash-3-updater-window flash-4-updater-window-flashing; do
  [ -s "$out/$shot.png" ] || { echo "missing $shot.png"; exit 1; }
done
