#!/usr/bin/env bash
# Runs a command inside a private X desktop: Xvfb on a free display, a session bus and
# the openbox window manager. Everything started here is stopped when the command ends.
#   scripts/with-desktop.sh ctest -L platform
set -euo pipefail

display=""
for n in $(seq 90 140); do
  if [[ ! -e /tmp/.X${n}-lock && ! -e /tmp/.X11-unix/X${n} ]]; then
    display=":${n}"
    break
  fi
done
[[ -n $display ]] || { echo "with-desktop: no free X display" >&2; exit 1; }

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [[ -e /tmp/.X11-unix/X${display#:} ]] && break
  sleep 0.05
done
export DISPLAY=$display

# WebKit under a root-run Xvfb: no sandbox, no accessibility bus.
export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 NO_AT_BRIDGE=1

eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  # openbox announces itself before it is ready; the work area comes last.
  xprop -root _NET_WORKAREA 2>/dev/null | grep -q = && break
  sleep 0.05
done

"$@"
