#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then configures and builds.
#   scripts/setup.sh BUILD_DIR [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?build directory}
shift

packages=(build-essential cmake pkg-config gsoap libgsoap-dev libssl-dev openssl
          libpoco-dev libboost-dev libgtest-dev libgmock-dev libbenchmark-dev tinyproxy
          procps)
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
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >&2
  apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$build" "$@" >&2
cmake --build "$build" -j "$jobs" >&2
