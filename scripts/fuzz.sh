#!/usr/bin/env bash
# Builds the libFuzzer targets of the three file readers and of the font path with clang (address
# and undefined-behaviour sanitizers on) and runs each for a bounded time, starting from the seed
# files in fuzz/corpus/. Exits non-zero when a target finds a crash, a leak, a hang or a memory
# blow-up.
# MOSS_FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${MOSS_FUZZ_SECONDS:-60}
build=build-fuzz
targets=(config_reader history_index saved_scan font_face)

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMOSS_BUILD_FUZZ=ON -DMOSS_BUILD_GUI=OFF -DMOSS_BUILD_TESTS=OFF -DMOSS_BUILD_BENCH=OFF \
  -DMOSS_SANITIZE='address;undefined' >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

mkdir -p "$build/artifacts"
failed=()
for target in "${targets[@]}"; do
  # The corpus grows in a scratch folder; the seeds in the repository stay as they are.
  corpus=$(mktemp -d)
  cp fuzz/corpus/"$target"/* "$corpus"/
  echo "== fuzz_$target for ${seconds}s"
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$build/fuzz/fuzz_$target" "$corpus" -max_total_time="$seconds" -timeout=10 \
       -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
       -artifact_prefix="$build/artifacts/$target-" 2>"$build/fuzz_$target.log"; then
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' \
      "$build/fuzz_$target.log" || true
  else
    tail -40 "$build/fuzz_$target.log"
    failed+=("$target")
  fi
  rm -rf "$corpus"
done

if ((${#failed[@]})); then
  echo "fuzzing found problems in: ${failed[*]} (inputs in $build/artifacts/)" >&2
  exit 1
fi
echo "== fuzzing found nothing"
