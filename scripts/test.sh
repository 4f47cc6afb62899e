#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the release build, an address and
# undefined-behaviour sanitizer build, and a thread sanitizer build of the scanner suites.
# Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1
# Window tests start virtual displays of their own: none reaches the desktop this runs in.
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY

# ctest, then how many tests skipped themselves: ctest names them at the end but gives no count.
run_ctest() {
  local log
  log=$(mktemp)
  ctest "$@" | tee "$log"
  echo "-- tests skipped: $(grep -c ' (Skipped)$' "$log" || true)"
  rm -f "$log"
}

echo "== release build"
cmake --preset release
cmake --build build/release -j "$jobs"
run_ctest --test-dir build/release -j "$jobs" --timeout 600

echo "== address and undefined-behaviour sanitizers"
cmake --preset asan
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_ctest --test-dir build/asan -j "$jobs" --timeout 900

echo "== thread sanitizer (scanner and tree)"
cmake --preset tsan
cmake --build build/tsan -j "$jobs"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  run_ctest --test-dir build/tsan -j "$jobs" --timeout 900 -L 'scanner|tree'

if [ -x scripts/fuzz.sh ]; then
  echo "== fuzzers (bounded time)"
  bash scripts/fuzz.sh
fi
echo "== all tests passed"
