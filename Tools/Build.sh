#!/usr/bin/env bash
# Configures and builds the project into build/<preset> (default preset: "default").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-default}
cd "$root"
"$root/Tools/InstallDependencies.sh"
# VEXIL_WERROR=ON in the environment (CI) makes every warning an error.
if [ ! -f "build/$preset/build.ninja" ] || [ -n "${VEXIL_WERROR:-}" ]; then
  cmake --preset "$preset" ${VEXIL_WERROR:+-DVEXIL_WERROR=$VEXIL_WERROR} >/dev/null
fi
cmake --build --preset "$preset" -j "$(nproc)"
