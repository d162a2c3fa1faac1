#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then configures and builds.
#   scripts/setup.sh BUILD_DIR [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?build directory}
shift

packages=(build-essential cmake pkg-config gsoap libgsoap-dev libssl-dev openssl
          libpoco-dev libboost-dev libgtest-dev libgmock-dev libbenchmark-dev tinyproxy
          procps python3-zeep dpkg-dev)
# The benchmarks' peers and the plot of their results, only for a benchmark build.
for option in "$@"; do
  if [[ $option =~ ^-DDIAGNOSER_BENCH(:BOOL)?=(ON|on|1|TRUE|true|YES|yes)$ ]]; then
    packages+=(libpugixml-dev nlohmann-json3-dev python3-matplotlib)
  fi
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Node.js and npm for the interop tests' `soap` service: Debian's, unless the machine has them.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >&2
  apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

# The npm package `soap`, at the version the lock file pins, for the interop tests.
interop=$build/interop
mkdir -p "$interop"
cp "$root/tests/interop/package.json" "$root/tests/interop/package-lock.json" "$interop/"
if ! cmp -s "$interop/package-lock.json" "$interop/installed-lock.json"; then
  (cd "$interop" && npm ci --no-audit --no-fund >&2)
  cp "$interop/package-lock.json" "$interop/installed-lock.json"
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$build" "$@" >&2
cmake --build "$build" -j "$jobs" >&2
