#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Extra arguments go to ctest (e.g. -L Foundation).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${VEXIL_PRESET:-default}
"$root/Tools/Build.sh" "$preset"
cd "$root"
ctest --preset "$preset" -j "$(nproc)" "$@"
