#!/usr/bin/env bash
# Runs a command on a private Xvfb display with Qt's xcb platform, then stops the
# display. Usage: run-under-xvfb.sh <geometry, e.g. 1280x1024x24> <command> [args...]
set -euo pipefail
geometry=$1
shift
work=$(mktemp -d /tmp/xvfb-run-XXXXXX)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
start_xvfb "$geometry" "$work"
QT_QPA_PLATFORM=xcb "$@"
