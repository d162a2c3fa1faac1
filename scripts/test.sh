#!/usr/bin/env bash
# The whole suite: a normal build and an AddressSanitizer+UBSan build, each run through ctest,
# and the threaded suites in a ThreadSanitizer build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

run_suite() {
  local build=$1
  shift
  "$root/scripts/setup.sh" "$build" "$@"
  ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$jobs"
}

# ThreadSanitizer: only the suites labelled "thread" (the library as hosts drive it, the reference
# host) and what they need, built and run in build-tsan. At exit TSan waits atexit_sleep_ms while
# other threads run, to catch them racing the exit handlers; the exit tests start many hosts, so
# the wait is short.
# The install tests package the whole build, which this build does not make, and run no threads
# of their own.
not_threaded='^InstallTest\.'
run_thread_suite() {
  local build=$1
  shift
  cmake -S "$root" -B "$build" -DDIAGNOSER_TSAN=ON "$@" >&2
  cmake --build "$build" -j "$jobs" --target thread_suite >&2
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:atexit_sleep_ms=50 \
    ctest --test-dir "$build" -L thread -E "$not_threaded" --output-on-failure --timeout 300 -j "$jobs"
}

run_suite "$root/build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$root/build-asan" -DDIAGNOSER_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
run_thread_suite "$root/build-tsan"
echo "All tests passed in the three builds."
