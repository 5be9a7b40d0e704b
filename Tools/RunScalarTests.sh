#!/usr/bin/env bash
# The scalar twins' run: the libraries with hand-tuned vector kernels (the files that include
# Runtime/Foundation/Simd.h and keep a scalar twin under #if !VEXIL_SIMD_SSE2) built with VEXIL_SIMD_SCALAR into
# build/scalar, and the tests of those kernels run on the scalar paths, so that every twin runs somewhere (the
# other builds take the SSE2 paths). Only the kernels' test files are built (VEXIL_TEST_SOURCES_REGEX), in
# batches, with clang at -O0 (the tests check results, not speed: half the compile time of -O1); extra arguments go
# to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=build/scalar
# The kernels' libraries and the test files that run their kernels (each twin's vector path is checked against
# plain arithmetic or the scalar twin there). Kinetra's lanes take the scalar forms' operations in their order, so
# all of its tests run on the twins.
libraries=(Foundation Textures GraphicsDevice Renderers Mesh Rendering Kinetra)
tests='^(Matrix4x4|Intersection|VertexTransforms|GfxDeviceBatching|Mesh|Skinning|LODGroupManager|ForwardRenderLoop'
tests+='|PixelBlitter|RotationKernels|Kinetra)[A-Za-z]*Tests\.cpp$'
mkdir -p "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O0 -DNDEBUG" -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 \
    -DVEXIL_SIMD_SCALAR=ON -DVEXIL_BUILD_BENCHMARKS=OFF "-DVEXIL_TEST_SOURCES_REGEX=$tests" \
    ${VEXIL_WERROR:+-DVEXIL_WERROR=$VEXIL_WERROR} > "$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
targets=()
for library in "${libraries[@]}"; do
  targets+=("${library}Tests")
done
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
names=$(IFS='|'; echo "${targets[*]}")
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure -R "^($names)\\." "$@"
