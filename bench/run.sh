#!/usr/bin/env bash
# Builds the benchmarks in a Release tree, runs them all and writes bench/results.md (ratios
# against the peers, with the machine's core count and load) and bench/scaling.png.
#   bash bench/run.sh [BUILD_DIR [cmake options...]]     (default BUILD_DIR: build-bench)
# Run it on a quiet machine; `nice -n 10 bash bench/run.sh` when others need the cores.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
shift || true
bash "$root/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DDIAGNOSER_BENCH=ON \
  -DDIAGNOSER_TESTS=OFF "$@"

out="$build/bench-results"
mkdir -p "$out"
cat /proc/loadavg >"$out/load-before"
run() {
  local name=$1
  shift
  echo "== $name" >&2
  "$build/bench/$name" --benchmark_out="$out/$name.json" --benchmark_out_format=json "$@" >&2
}
# First, as it is quick: it fails when the diagnosis does not reach the service (something
# else answering on port 80, where the library's built-in endpoint points, for instance).
echo "== host_memory" >&2
"$build/bench/host_memory" | tee "$out/host_memory.txt" >&2
# Repeated three times; the report takes the medians.
run message_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
run open_properties_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
run exchange_bench
cat /proc/loadavg >"$out/load-after"
nproc >"$out/cores"

# Debian's matplotlib lives with the system's python3, not with one earlier on PATH.
/usr/bin/python3 "$root/bench/report.py" "$out" "$root/bench"
echo "Wrote $root/bench/results.md and $root/bench/scaling.png" >&2
