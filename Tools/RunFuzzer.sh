#!/usr/bin/env bash
# Builds a fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) into build/fuzz and runs it for the
# given number of seconds (default 300). Crashing or hanging inputs land in build/fuzz/artifacts/.
#   Tools/RunFuzzer.sh [seconds]       the serialized-file reader, its corpus seeded with files the writer makes
#                                      (several format versions, both byte orders, with and without type trees)
#   Tools/RunFuzzer.sh [seconds] json  the JSON reader, seeded from Platform/Transil/Fuzz/JsonSeeds
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-300}
target=${2:-serialized-file}
build="$root/build/fuzz"
cd "$root"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVEXIL_SANITIZE=address -DVEXIL_MALLOC_PASSTHROUGH=ON \
    -DVEXIL_BUILD_FUZZERS=ON -DVEXIL_BUILD_TESTS=OFF -DVEXIL_BUILD_BENCHMARKS=OFF \
    "-DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link" "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link" \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" >/dev/null
fi

if [ "$target" = json ]; then
  cmake --build "$build" -j 3 --target JsonReaderFuzzer
  corpus="$build/json-corpus"
  mkdir -p "$corpus" "$build/artifacts"
  cp "$root"/Platform/Transil/Fuzz/JsonSeeds/* "$corpus"/
  ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/Platform/Transil/JsonReaderFuzzer" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -artifact_prefix="$build/artifacts/json-" "$corpus"
  exit 0
fi
cmake --build "$build" -j 3 --target SerializedFileFuzzer SerializedFileTool

corpus="$build/corpus"
mkdir -p "$corpus" "$build/artifacts"
tool="$build/Tools/SerializedFileTool/SerializedFileTool"
for version in 0 2 5 6 7 8 9 10 11 12 13 14 15; do
  for order in "" "--big-endian"; do
    for trees in "" "--no-type-trees"; do
      name="v${version}${order:+-big}${trees:+-bare}.assets"
      "$tool" write "$corpus/$name" --version "$version" $order $trees --objects 3 >/dev/null 2>&1 || true
    done
  done
done
# Inputs kept from earlier runs seed the corpus too.
cp "$root"/Runtime/Serialization/Persistence/TestData/* "$corpus"/ 2>/dev/null || true

# Undefined behaviour stops the run like a crash, so its input is kept as well.
ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$build/Runtime/Serialization/Persistence/SerializedFileFuzzer" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix="$build/artifacts/" "$corpus"
