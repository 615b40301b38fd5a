#!/usr/bin/env bash
# Takes the pictures of the options, expert and device configuration windows on a
# private Xvfb display, for a person to look at.
# Usage: screenshots.sh <window_pictures program> <output folder>
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
work=$(mktemp -d /tmp/windows-x-XXXXXX)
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
QT_QPA_PLATFORM=xcb VELTRONA_WINDOW_PICTURES=$out "$program"
