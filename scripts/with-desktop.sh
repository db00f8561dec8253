#!/usr/bin/env bash
# Runs a command inside a private X desktop: Xvfb on a free display, a session bus and
# the openbox window manager. Everything started here is stopped when the command ends.
#   scripts/with-desktop.sh ctest -L platform
set -euo pipefail

pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    pkill -P "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
}
trap cleanup EXIT

# Xvfb takes a free display itself and names it once it accepts connections, so two
# desktops starting at once cannot pick the same one and nobody connects too early.
ready=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do
  [[ -s $ready ]] && break
  sleep 0.05
done
display=":$(head -n1 "$ready")"
rm -f "$ready"
[[ $display != ":" ]] || { echo "with-desktop: Xvfb did not start" >&2; exit 1; }
export DISPLAY=$display

# WebKit under a root-run Xvfb: no sandbox, no accessibility bus.
export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 NO_AT_BRIDGE=1

eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
# Should the window manager ever exit mid-run, another one takes over at once.
(while true; do
  openbox >/dev/null 2>&1 || true
  sleep 0.2
done) &
pids+=($!)
for _ in $(seq 100); do
  # openbox announces itself before it is ready; the work area comes last.
  xprop -root _NET_WORKAREA 2>/dev/null | grep -q = && break
  sleep 0.05
done

"$@"
