# Sourced by the screenshot scripts: start_xvfb GEOMETRY WORKDIR starts a private
# Xvfb on a display number it chooses itself (written to fd 5), exports DISPLAY
# and sets xvfb_pid for the caller's clean-up. Fails with Xvfb's log when it
# does not come up within five seconds.
start_xvfb() {
  local geometry=$1 work=$2
  Xvfb -displayfd 5 -screen 0 "$geometry" -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; return 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
}
