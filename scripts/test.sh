#!/usr/bin/env bash
# The whole suite: a normal build and an AddressSanitizer+UBSan build, each run through ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

run_suite() {
  local build=$1
  shift
  "$root/scripts/setup.sh" "$build" "$@"
  ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$jobs"
}

run_suite "$root/build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$root/build-asan" -DDIAGNOSER_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
echo "All tests passed in both builds."
