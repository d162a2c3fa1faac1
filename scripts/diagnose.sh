#!/usr/bin/env bash
# The main job: set up, build, and run one real diagnosis with the reference host.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
"$root/scripts/setup.sh" "$build"
exec "$build/tools/diagnoser" run --timeout 120
