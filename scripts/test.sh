#!/usr/bin/env bash
# Builds and runs every test: a release build with all tests, an
# AddressSanitizer + UndefinedBehaviorSanitizer build of the tests labelled
# "asan", and a ThreadSanitizer build of the tests labelled "tsan".
# Installs missing Debian packages first; safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

jobs=$(nproc)
passed=0
failed=0

run_ctest() {
  local dir=$1
  shift
  local log
  log=$(mktemp)
  if ctest --test-dir "$dir" --output-on-failure -j"$jobs" "$@" 2>&1 | tee "$log"; then :; fi
  local p f
  p=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2 \1/p' "$log" | tail -n1)
  if [ -z "$p" ]; then
    echo "ctest in $dir reported no summary" >&2
    failed=$((failed + 1))
  else
    set -- $p
    passed=$((passed + $1 - $2))
    failed=$((failed + $2))
  fi
  rm -f "$log"
}

echo "== Release build =="
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$jobs"
run_ctest build/release

echo "== AddressSanitizer + UndefinedBehaviorSanitizer =="
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQ_SANITIZER=address \
  -DTQ_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/asan -j"$jobs" --target asan-tests
# Leaks are reported too: every leak of ours fails its test.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_ctest build/asan -L asan

echo "== ThreadSanitizer =="
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQ_SANITIZER=thread \
  -DTQ_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/tsan -j"$jobs" --target tsan-tests
run_ctest build/tsan -L tsan

echo "All test runs: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
