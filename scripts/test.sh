#!/usr/bin/env bash
# Installs what is needed, builds Lumo (warnings are errors) and runs every test: unit,
# platform, render and end-to-end, the desktop ones under Xvfb with openbox. Then the
# unit tests and the headless platform tests again in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer.
# Exits non-zero on any failure.
#   LUMO_SKIP_SANITIZERS=1 scripts/test.sh   skips the sanitizer build
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

bash scripts/install-deps.sh

configure_and_build() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -G Ninja -DLUMO_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" --parallel "$jobs" "${build_targets[@]}"
}

echo "== format"
bash scripts/check-format.sh

echo "== build"
build_targets=()
configure_and_build build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== layers"
bash scripts/check-layers.sh build/ci

echo "== tests"
(cd build/ci && \
  "$root/scripts/with-desktop.sh" ctest --output-on-failure --parallel "$jobs" --timeout 300)

if [[ ${LUMO_SKIP_SANITIZERS:-0} != 1 ]]; then
  echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  build_targets=(--target tests_unit platform_headless_tests)
  configure_and_build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DLUMO_SANITIZE=ON \
    -DLUMO_BUILD_BENCHMARKS=OFF
  (cd build/sanitize && ctest -L unit --output-on-failure --parallel "$jobs" &&
    ctest -L platform -E "^Desktop" --output-on-failure --parallel "$jobs")
fi
