#!/usr/bin/env bash
# Configures and builds the project into build/<preset> (default preset: "default"); targets after the preset
# build only those (e.g. Tools/Build.sh default Vexil BuiltinData), else everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-default}
shift $(( $# > 0 ? 1 : 0 ))
cd "$root"
"$root/Tools/InstallDependencies.sh"
# VEXIL_WERROR=ON in the environment (CI) makes every warning an error; VEXIL_BATCHES=ON (CI) compiles the
# default preset in the sanitizer presets' batches of 16 files; VEXIL_QUICK_COMPILE=ON (CI) builds the default
# preset with clang at -O1 without debug information, a build only its tests run (the sanitizer presets keep their
# own flags): clang compiles it in three quarters of g++'s time, and g++ stays the developer's default compiler.
quick=()
if [ "${VEXIL_QUICK_COMPILE:-}" = ON ] && [ "$preset" = default ]; then
  quick=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
         -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG")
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
