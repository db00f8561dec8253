#!/usr/bin/env bash
# Installs every Debian package Lumo needs to build, run and test.
# Quick when everything is already there: apt is only consulted for what is missing.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config clang-format git zip
  # libraries
  libgtk-3-dev libx11-dev libwebkit2gtk-4.1-dev libcairo2-dev libpango1.0-dev libglib2.0-dev
  libcurl4-openssl-dev libssl-dev libjsoncpp-dev libcjson-dev nlohmann-json3-dev
  zlib1g-dev libminizip-dev libstb-dev libcpp-httplib-dev libqrencode-dev
  libgif-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # bench/compare.sh: pugixml, the markup parser's peer; perf for the profiles
  libpugixml-dev linux-perf
  # fuzzing: clang with libFuzzer and its sanitizer runtimes
  clang libclang-rt-14-dev
  # desktop tests: X server, window manager, compositor, input and clipboard tools, pinned fonts
  xvfb xauth openbox xdotool xclip x11-utils x11-xserver-utils imagemagick fonts-noto-cjk fonts-dejavu-core xcompmgr
  dbus-x11 at-spi2-core
  # reading the share poster's QR code back
  zbar-tools
  # loading both cores while the desktop tests run (scripts/test-loaded.sh)
  stress-ng
  # page libraries come from the npm registry at build time, page tests run in node
  nodejs
  # installing and packaging: icons rendered from their drawing, the .deb, its checks and
  # a start from the desktop entry; a fresh system to try it on (packaging/try-fresh-install.sh)
  librsvg2-bin dpkg-dev desktop-file-utils lintian libgtk-3-bin debootstrap
  # used by the scripts: curl (probes), python3 (layer check), procps (pkill)
  curl python3 procps
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Debian's nodejs leaves npm to a package of its own; other nodejs builds bring it along.
if ! command -v npm >/dev/null 2>&1 && [[ " ${missing[*]} " != *" npm "* ]]; then
  missing+=(npm)
fi

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
