#!/usr/bin/env bash
# The .deb and the installed program, from a built tree:
#   package_test.sh <build folder>
# Builds the package and lists it, checks its files and computed dependencies, validates
# the desktop entry, shows lintian's findings (shown, not judged) and asks apt whether it
# would install here. Then installs into a staged prefix and runs the installed lumo:
# its options, and on a desktop (DISPLAY set) a start from its desktop entry with
# gtk-launch, talking to the staged demo server, closed by the window manager.
set -euo pipefail

build=$(realpath "$1")
work=$(mktemp -d)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Polls a command until it succeeds; false after `seconds`.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

echo "== the package"
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
deb=$(ls "$work"/package/lumo_*.deb)
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb" | tee "$work/contents.txt"

expected=(
  ./usr/bin/lumo
  ./usr/bin/lumo-demo-server
  ./usr/share/applications/lumo.desktop
  ./usr/share/icons/hicolor/scalable/apps/lumo.svg
  ./usr/share/man/man1/lumo.1.gz
  ./usr/share/man/man1/lumo-demo-server.1.gz
  ./usr/share/doc/lumo/copyright
  ./usr/share/doc/lumo/changelog.gz
  ./usr/share/doc/lumo/lumo.conf.example
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/lumo.png")
done
for path in "${expected[@]}"; do
  awk '{print $6}' "$work/contents.txt" | grep -qxF "$path" || fail "the package lacks $path"
done

# Computed by dpkg-shlibdeps from the programs, not written by hand.
depends=$(dpkg-deb --field "$deb" Depends)
for library in libwebkit2gtk-4.1-0 libgtk-3-0 libcurl4 libc6; do
  [[ $depends == *"$library ("* ]] || fail "Depends lacks $library: $depends"
done

dpkg-deb --extract "$deb" "$work/root"
for size in 16 48 256; do
  picture="$work/root/usr/share/icons/hicolor/${size}x${size}/apps/lumo.png"
  [[ $(identify -format '%wx%h' "$picture") == "${size}x${size}" ]] ||
    fail "the ${size} px icon is $(identify -format '%wx%h' "$picture")"
done

echo "== desktop-file-validate"
validation=$(desktop-file-validate "$work/root/usr/share/applications/lumo.desktop" 2>&1) ||
  fail "desktop entry: $validation"
[[ -z $validation ]] || fail "desktop entry: $validation"
echo "clean"

echo "== lintian (findings shown, not judged)"
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'root privileges' || true
else
  echo "lintian is not installed"
fi

echo "== apt, simulated"
apt-get install --simulate --quiet "$deb" 2>&1 | grep -E '^(Inst|Conf) lumo|lumo is already' ||
  fail "apt would not install the package"

echo "== the unpacked program"
"$work/root/usr/bin/lumo" --version | grep -Eqx 'lumo [0-9]+\.[0-9]+.*' || fail "--version"

echo "== a staged install"
stage="$work/stage"
cmake --install "$build" --prefix "$stage" >/dev/null
[[ -x $stage/bin/lumo && -x $stage/bin/lumo-demo-server ]] || fail "programs not installed"
"$stage/bin/lumo" --help | grep -q '^Usage: lumo' || fail "--help"
"$stage/bin/lumo" --version
# The printed settings are those of the file, with the secret and keys hidden.
printf 'top_app_secret=do-not-show-0f3c\ncatalogue_app_key=hidden-key-77a1\nsupport_qq=123456\n' \
  >"$work/print.conf"
printed=$(LUMO_CONFIG="$work/print.conf" "$stage/bin/lumo" --print-config)
echo "$printed"
[[ $printed == *"support_qq=123456"* ]] || fail "--print-config does not show the file's settings"
[[ $printed != *do-not-show-0f3c* && $printed != *hidden-key-77a1* ]] ||
  fail "--print-config shows a secret"
if "$stage/bin/lumo" --no-such-option 2>/dev/null; then fail "an unknown option was accepted"; fi

if [[ -z ${DISPLAY:-} ]]; then
  echo "== no DISPLAY: the start from the desktop entry is left out"
  exit 0
fi

echo "== started from its desktop entry"
home="$work/home"
mkdir -p "$home"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache \
  XDG_DATA_HOME=$home/.local/share XDG_STATE_HOME=$home/.local/state
"$stage/bin/lumo-demo-server" --port 0 --request-log "$work/requests.log" >"$work/server.out" 2>&1 &
started+=($!)
wait_for 30 grep -q 'listening on' "$work/server.out" || fail "the demo server did not start"
address=$(grep -o 'http://[0-9.:]*/' "$work/server.out" | head -n1)
mkdir -p "$XDG_CONFIG_HOME/lumo"
printf 'catalogue_url=%sapi/v1/\ntop_gateway_url=%srouter/rest\nstats_url=%sstats\n' \
  "$address" "$address" "$address" >"$XDG_CONFIG_HOME/lumo/lumo.conf"

# gtk-launch finds the entry among the staged data folders and runs its Exec line from
# the staged programs.
XDG_DATA_DIRS="$stage/share:/usr/share" PATH="$stage/bin:$PATH" gtk-launch lumo
wait_for 90 xdotool search --onlyvisible --name '^Lumo' || fail "no Lumo window appeared"
window=$(xdotool search --onlyvisible --name '^Lumo' | head -n1)
pid=$(xdotool getwindowpid "$window")
started+=("$pid")
[[ $(readlink "/proc/$pid/exe") == "$stage/bin/lumo" ]] ||
  fail "the window belongs to $(readlink "/proc/$pid/exe"), not the staged lumo"
wait_for 90 grep -q '^GET /api/v1/' "$work/requests.log" || fail "Lumo asked the catalogue nothing"
grep '^GET /api/v1/' "$work/requests.log" | head -n1
icon=$(xprop -id "$window" _NET_WM_ICON_NAME WM_CLASS 2>/dev/null || true)
echo "window $window of process $pid: $icon"

# Closed the way a user closes it: the window manager asks, the program ends by itself.
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 ||
  xdotool key --window "$window" alt+F4
wait_for 60 bash -c "! kill -0 $pid" || fail "Lumo did not end after its window was closed"
echo "PASS"
