#!/usr/bin/env bash
# Fuzzes every target of fuzz/ for the given seconds each (default 60) under
# AddressSanitizer + UndefinedBehaviorSanitizer: a clang build with libFuzzer in
# build/fuzz, two targets at a time at the lowest priority. Each target starts from its
# checked-in corpus (fuzz/corpus/<target>) and keeps what it learns in
# build/fuzz/corpus/<target>; crashes, leaks and time-outs go to build/fuzz/findings/<target>/
# (emptied first) and its log to build/fuzz/logs/<target>.log. A target goes on after a
# finding until its time is up. Exits non-zero when any target found something.
#   scripts/fuzz.sh 600                               ten minutes each
#   LUMO_FUZZ_TARGETS="zip_reader settings_text" scripts/fuzz.sh 60   only these
# A finding replays with: build/fuzz/fuzz/fuzz_<target> <file>
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
out=$root/build/fuzz

bash scripts/install-deps.sh

echo "== build (clang, libFuzzer)"
CC=clang CXX=clang++ cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMO_SANITIZE=address -DLUMO_FUZZ=ON -DLUMO_BUILD_TESTS=OFF -DLUMO_BUILD_BENCHMARKS=OFF >/dev/null
nice -n 19 cmake --build "$out" --parallel 2 --target fuzzers

targets=${LUMO_FUZZ_TARGETS:-$(ls fuzz/corpus)}
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0

# Tokens that help a target past its format's syntax.
declare -A dictionaries=([markup_parser]=markup_parser.dict [markup_text]=markup_text.dict
  [image_description]=image_description.dict [catalogue_answer]=json.dict
  [product_message]=json.dict [share_token_answer]=json.dict [skin_builder]=markup_parser.dict)

run_target() {
  local target=$1
  local findings=$out/findings/$target
  rm -rf "$findings"
  mkdir -p "$out/corpus/$target" "$findings" "$out/logs"
  local dictionary=()
  [[ -n ${dictionaries[$target]:-} ]] && dictionary=(-dict="fuzz/${dictionaries[$target]}")
  nice -n 19 "$out/fuzz/fuzz_$target" "${dictionary[@]}" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=2048 -print_final_stats=1 -fork=1 -ignore_crashes=1 -ignore_timeouts=1 \
    -ignore_ooms=1 -artifact_prefix="$findings/" "$out/corpus/$target" "fuzz/corpus/$target" \
    >"$out/logs/$target.log" 2>&1 || true
  # The last progress line: "#<runs>: cov: ... oom/timeout/crash: a/b/c time: <s>s ...".
  local progress
  progress=$(grep -E '^#[0-9]+:' "$out/logs/$target.log" | tail -n 1 || true)
  echo "$target: ${progress:-no progress line}; $(find "$findings" -type f | wc -l) findings"
}

echo "== fuzzing each target for $seconds s"
running=0
for target in $targets; do
  if ((running == 2)); then
    wait -n || true
    running=1
  fi
  run_target "$target" &
  running=$((running + 1))
done
wait

if [[ -n $(find "$out/findings" -type f 2>/dev/null) ]]; then
  echo "findings:"
  find "$out/findings" -type f
  exit 1
fi
