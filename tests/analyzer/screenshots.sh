#!/usr/bin/env bash
# Starts Sonoview on a private Xvfb display, with a private PulseAudio server whose
# USB-named source carries pink noise, and takes pictures for a person to look at:
# the Analyzer page during a measurement, then the Settings page with the expert box
# opened by its hidden gesture. Usage: screenshots.sh <Sonoview> <output folder>
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
work=$(mktemp -d /tmp/sonoview-x-XXXXXX)
xvfb_pid=""
app_pid=""
pulse_pid=""
pacat_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$pacat_pid" ] && kill "$pacat_pid" 2>/dev/null || true
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
start_xvfb 1000x600x24 "$work"

# The audio server: a null sink played into by pacat, its monitor as "ci_USB_capture".
export HOME=$work XDG_RUNTIME_DIR=$work PULSE_RUNTIME_PATH=$work/pulse PULSE_SERVER=unix:$work/native
pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 --use-pid-file=false \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$work/native" \
  -L "module-null-sink sink_name=ci_sink rate=48000 channels=1 sink_properties=device.description=ci_sink" \
  -L "module-remap-source source_name=ci_USB_capture master=ci_sink.monitor channels=1 source_properties=device.description=ci_USB_capture" \
  >"$work/pulse.log" 2>&1 &
pulse_pid=$!
for _ in $(seq 100); do timeout 2 pactl info >/dev/null 2>&1 && break; sleep 0.1; done
timeout 2 pactl info >/dev/null 2>&1 || { echo "PulseAudio did not start:"; cat "$work/pulse.log"; exit 1; }
/usr/bin/python3 - "$work/pink.raw" <<'PY'
import sys, numpy as np
rng = np.random.default_rng(1)
n = 48000 * 30
spectrum = np.fft.rfft(rng.standard_normal(n))
spectrum[1:] /= np.sqrt(np.arange(1, spectrum.size))  # 1/f power
x = np.fft.irfft(spectrum, n)
x *= 0.1 / np.sqrt(np.mean(x ** 2))
np.clip(np.round(x * 32767), -32768, 32767).astype("<i2").tofile(sys.argv[1])
PY
pacat --playback --device=ci_sink --raw --format=s16le --rate=48000 --channels=1 "$work/pink.raw" &
pacat_pid=$!

QT_QPA_PLATFORM=xcb "$program" >"$work/app.log" 2>&1 &
app_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "ZEL RealTimeAnalyzer" | head -n1) || {
  echo "Sonoview showed no window:"; cat "$work/app.log"; exit 1; }
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key --window "$window" s    # START: a block every 1.4 s
sleep 4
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
