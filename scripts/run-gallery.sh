#!/usr/bin/env bash
# Builds and opens nimbo-gallery: every control of the Nimbo framework in one window.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMO_BUILD_TESTS=OFF -DLUMO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/demo --parallel "$(nproc)" --target nimbo-gallery

build/demo/tools/gallery/nimbo-gallery
