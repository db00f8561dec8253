#!/usr/bin/env bash
# Tries the package on a fresh Debian 12: a minimal bookworm made with debootstrap, the
# .deb installed there with apt (its dependencies from the Debian archive, nothing else
# beforehand), then Lumo started inside that system from its desktop entry with
# gtk-launch, against the packaged demo server, on a private desktop (with-desktop.sh);
# the screen is written to a picture. As root:
#   packaging/try-fresh-install.sh <lumo_*.deb> [screenshot.png] [--keep]
# It downloads a system (a few hundred MB), so CI does not run it. The fresh system is
# made in a new folder under /tmp and removed at the end unless --keep is given.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
keep=false
files=()
for argument in "$@"; do
  if [[ $argument == --keep ]]; then keep=true; else files+=("$argument"); fi
done
[[ ${#files[@]} -ge 1 && -f ${files[0]} ]] ||
  { echo "usage: $0 <lumo_*.deb> [screenshot.png] [--keep]" >&2; exit 2; }
deb=$(realpath "${files[0]}")
shot=$(realpath -m "${files[1]:-fresh-install.png}")

# The desktop first: everything below runs inside it.
if [[ -z ${DISPLAY:-} ]]; then
  exec "$root/scripts/with-desktop.sh" "$0" "$@"
fi
[[ $(id -u) == 0 ]] || { echo "try-fresh-install: run as root (debootstrap, chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "try-fresh-install: install debootstrap" >&2; exit 1; }

fresh=$(mktemp -d /tmp/lumo-fresh.XXXXXX)
chmod 755 "$fresh"  # the root of a system: apt's own user reads below it
mounted=()
# The processes running inside the fresh system, started by this script.
fresh_processes() {
  for process in /proc/[0-9]*; do
    [[ $(readlink "$process/root" 2>/dev/null) == "$fresh" ]] && echo "${process#/proc/}"
  done
  true
}
lumo_running() {
  for pid in $(fresh_processes); do
    [[ $(cat "/proc/$pid/comm" 2>/dev/null) == lumo ]] && return 0
  done
  return 1
}
cleanup() {
  for pid in $(fresh_processes); do kill "$pid" 2>/dev/null || true; done
  for _ in $(seq 50); do [[ -z $(fresh_processes) ]] && break; sleep 0.1; done
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  if $keep; then
    echo "the fresh system stays in $fresh"
  elif grep -qF " $fresh/" /proc/mounts; then
    # A bind mount still in place would take the host's files with it.
    echo "try-fresh-install: mounts remain under $fresh; it is left in place" >&2
  else
    rm -rf --one-file-system "$fresh"
  fi
}
trap cleanup EXIT

in_fresh() {
  chroot "$fresh" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}

echo "== a minimal Debian 12 in $fresh"
debootstrap --variant=minbase bookworm "$fresh" >"$fresh.debootstrap.log" 2>&1 ||
  { tail -20 "$fresh.debootstrap.log"; exit 1; }
rm -f "$fresh.debootstrap.log"
for place in proc sys dev dev/pts tmp/.X11-unix; do
  mkdir -p "$fresh/$place"
  mount --bind "/$place" "$fresh/$place"
  mounted+=("$fresh/$place")
done
cp /etc/resolv.conf "$fresh/etc/resolv.conf"

echo "== apt-get install ./$(basename "$deb")"
cp "$deb" "$fresh/root/"
in_fresh apt-get update -q >/dev/null
in_fresh apt-get install -y -q "/root/$(basename "$deb")" | tail -n 3
in_fresh dpkg -s lumo | grep -E '^(Status|Version):'
# The desktop's launcher: gtk-launch comes with the toolkit's tools, which a desktop
# has and the package does not need.
in_fresh apt-get install -y -q --no-install-recommends libgtk-3-bin | tail -n 1

echo "== the packaged demo server and settings"
in_fresh mkdir -p /root/.config/lumo
in_fresh sh -c 'printf "catalogue_url=http://127.0.0.1:18765/api/v1/\ntop_gateway_url=http://127.0.0.1:18765/router/rest\nstats_url=http://127.0.0.1:18765/stats\n" >/root/.config/lumo/lumo.conf'
in_fresh lumo-demo-server --port 18765 --request-log /root/requests.log >"$fresh/root/server.log" 2>&1 &
for _ in $(seq 100); do grep -q 'listening on' "$fresh/root/server.log" && break; sleep 0.1; done

echo "== gtk-launch lumo"
# WebKit's sandbox cannot be set up inside a chroot; the with-desktop.sh tests run it so too.
in_fresh env DISPLAY="$DISPLAY" WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 NO_AT_BRIDGE=1 \
  XDG_RUNTIME_DIR=/tmp gtk-launch lumo
for _ in $(seq 900); do
  grep -q 'GET /pictures/' "$fresh/root/requests.log" 2>/dev/null && break
  sleep 0.1
done
grep -q 'GET /api/v1/' "$fresh/root/requests.log" || { echo "Lumo asked for no products" >&2; exit 1; }
window=$(xdotool search --onlyvisible --name '^Lumo v1.0$' | head -n1)
[[ -n $window ]] || { echo "no Lumo window" >&2; exit 1; }
# The first pictures reach the page a moment after they are asked for.
for _ in $(seq 50); do
  [[ $(grep -c 'GET /pictures/' "$fresh/root/requests.log") -ge 8 ]] && break
  sleep 0.1
done
sleep 2  # then drawn: decoding and painting them has no signal to wait on
import -window root "$shot"
echo "the window ($window) is in $shot; the server answered:"
sed -E 's/\?[^ ]*//' "$fresh/root/requests.log" | sort | uniq -c
# Closed the way a user closes it (the window manager asks); Lumo ends by itself, and the
# desktop goes after it.
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
for _ in $(seq 300); do
  lumo_running || break
  sleep 0.1
done
if lumo_running; then echo "Lumo did not end after its window was closed" >&2; exit 1; fi
echo "Lumo ended after its window was closed"
