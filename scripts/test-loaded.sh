#!/usr/bin/env bash
# Runs tests on a private desktop while stress-ng keeps every core busy, as a loaded CI
# machine or a build beside them would: tests that wait on conditions pass, tests that
# rely on timing do not.
#   scripts/test-loaded.sh build/dev -L e2e        (ctest arguments after the build folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: test-loaded.sh <build folder> [ctest arguments]}
shift
command -v stress-ng >/dev/null || { echo "test-loaded: stress-ng is missing (scripts/install-deps.sh)" >&2; exit 1; }

stress-ng --cpu "$(nproc)" --quiet >/dev/null 2>&1 &
stress=$!
trap 'kill "$stress" 2>/dev/null || true; wait "$stress" 2>/dev/null || true' EXIT

cd "$build"
"$root/scripts/with-desktop.sh" ctest --output-on-failure --timeout 600 "$@"
