#!/usr/bin/env bash
# Configures and builds the project into build/<preset> (default preset: "default"); targets after the preset
# build only those (e.g. Tools/Build.sh default Vexil BuiltinData), else everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-default}
shift $(( $# > 0 ? 1 : 0 ))
cd "$root"
"$root/Tools/InstallDependencies.sh"
# VEXIL_WERROR=ON in the environment (CI) makes every warning an error. VEXIL_QUICK_COMPILE=ON (CI) builds the
# default preset as a newcomer's build does, with its own compiler and file by file, but at -O0 without debug
# information (the library the stress tests drive, Foundation, at -O1 as in the sanitizer presets): a build only its
# tests run, at two thirds of the compile time of -O2 with debug information. VEXIL_BATCHES=ON compiles the default
# preset in the sanitizer presets' batches of 16 files, a quicker build for a developer that no longer shows a file
# that forgets an include.
quick=()
if [ "${VEXIL_QUICK_COMPILE:-}" = ON ] && [ "$preset" = default ]; then
  quick=(-DVEXIL_QUICK_COMPILE=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -DNDEBUG"
         -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O0 -DNDEBUG")
fi
if [ "${VEXIL_BATCHES:-}" = ON ] && [ "$preset" = default ]; then
  quick+=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16)
fi
if [ ! -f "build/$preset/build.ninja" ] || [ -n "${VEXIL_WERROR:-}" ] || [ ${#quick[@]} -gt 0 ]; then
  cmake --preset "$preset" ${VEXIL_WERROR:+-DVEXIL_WERROR=$VEXIL_WERROR} ${quick[@]+"${quick[@]}"} >/dev/null
fi
if [ $# -gt 0 ]; then
  cmake --build --preset "$preset" -j "$(nproc)" --target "$@"
else
  cmake --build --preset "$preset" -j "$(nproc)"
fi
