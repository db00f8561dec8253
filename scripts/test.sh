#!/usr/bin/env bash
# Installs what is needed, builds Lumo and runs every test. Exits non-zero on any failure.
# The passes:
#   format    clang-format over the sources
#   build     the program, tests and benchmarks (RelWithDebInfo, warnings are errors)
#   layers    which layer includes what (check-layers.sh)
#   tests     every group (unit, platform, render, e2e), desktop tests under Xvfb + openbox
#   peers     bench/compare.sh in its quick mode on this build: fails only when a ratio to
#             a peer is four times as bad as in the committed table (machines differ)
#   address   every group again, and every fuzz target over its corpus (fuzz/corpus/), under
#             AddressSanitizer + UndefinedBehaviorSanitizer with the leak checker; leaks
#             inside fontconfig, pango, GTK and GLib are suppressed (lsan-suppressions.txt),
#             and a type check WebKit's engine trips in library code (ubsan-suppressions.txt)
#   thread    the worker-thread tests (label "threads": message queue, page requests,
#             copies, gateway) under ThreadSanitizer; races inside cpp-httplib, which the
#             test peers use, are suppressed (tsan-suppressions.txt)
# The two sanitizer trees (Debug, no benchmarks, only the test targets) are built in the
# background while the plain tests run.
#   LUMO_SKIP_SANITIZERS=1 scripts/test.sh   skips both sanitizer passes
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

bash scripts/install-deps.sh

configure_and_build() {
  local dir=$1 targets=$2
  shift 2
  cmake -S "$root" -B "$dir" -G Ninja -DLUMO_WERROR=ON "$@" >/dev/null
  # shellcheck disable=SC2086  # targets is a list of words
  cmake --build "$dir" --parallel "$jobs" $targets
}

build_sanitizer_trees() {
  configure_and_build build/sanitize \
    "--target tests_unit tests_platform tests_render tests_e2e fuzzers" \
    -DCMAKE_BUILD_TYPE=Debug -DLUMO_SANITIZE=address -DLUMO_FUZZ=ON -DLUMO_BUILD_BENCHMARKS=OFF &&
    configure_and_build build/tsan "--target tests_threads" \
      -DCMAKE_BUILD_TYPE=Debug -DLUMO_SANITIZE=thread -DLUMO_BUILD_BENCHMARKS=OFF
}

echo "== format"
bash scripts/check-format.sh

echo "== build"
configure_and_build build/ci "" -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== layers"
bash scripts/check-layers.sh build/ci

sanitizers=0
if [[ ${LUMO_SKIP_SANITIZERS:-0} != 1 ]]; then
  sanitizers=1
  mkdir -p build
  export root jobs
  export -f configure_and_build build_sanitizer_trees
  # In a process group of its own, to be stopped whole should the tests fail; below the
  # tests in priority, so that their timing stays as it is without the build.
  setsid nice -n 10 bash -c build_sanitizer_trees >build/sanitizer-build.log 2>&1 &
  sanitizer_build=$!
  trap 'kill -- -"$sanitizer_build" 2>/dev/null || true' EXIT
fi

echo "== tests"
(cd build/ci && \
  "$root/scripts/with-desktop.sh" ctest --output-on-failure --parallel "$jobs" --timeout 300)

echo "== peers (bench/compare.sh --quick against bench/compare-table.md)"
bash bench/compare.sh --quick --build build/ci --check bench/compare-table.md

((sanitizers)) || exit 0

echo "== building the sanitizer trees (log: build/sanitizer-build.log)"
if ! wait "$sanitizer_build"; then
  tail -n 50 build/sanitizer-build.log
  exit 1
fi
trap - EXIT

echo "== every test and fuzz corpus under AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$root/scripts/ubsan-suppressions.txt
export LSAN_OPTIONS=suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0
(cd build/sanitize && \
  "$root/scripts/with-desktop.sh" ctest --output-on-failure --parallel "$jobs" --timeout 600)

echo "== worker-thread tests under ThreadSanitizer"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/tsan-suppressions.txt
(cd build/tsan && ctest -L threads --output-on-failure --parallel "$jobs" --timeout 600)
