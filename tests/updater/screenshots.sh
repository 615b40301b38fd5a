#!/usr/bin/env bash
# Pictures of the updater's window on a private Xvfb display.
# Usage: screenshots.sh <updater_test> <output folder>
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
UPDATER_SCREENSHOT_DIR="$out" "$(dirname "$0")/../support/run-under-xvfb.sh" 1280x1024x24 \
  "$program" --gtest_filter='UpdaterWindow.Screenshots'
[ -s "$out/updater-1-start.png" ] || { echo "missing updater-1-start.png"; exit 1; }
