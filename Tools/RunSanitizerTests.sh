#!/usr/bin/env bash
# Builds the engine's test executables under AddressSanitizer and ThreadSanitizer (allocations routed to
# malloc) and runs them. The script runtime's tests are left out: its collector does not run under the
# sanitizers. Usage: Tools/RunSanitizerTests.sh [asan] [tsan]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/Tools/InstallDependencies.sh"
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(asan tsan)
for preset in "${presets[@]}"; do
  [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" >/dev/null
  targets=()
  for t in FoundationTests SerializationTests ObjectsTests PersistenceTests PlayerTests PlatformTests; do
    ninja -C "build/$preset" -t targets all 2>/dev/null | grep -q "^$t:" && targets+=("$t")
  done
  cmake --build "build/$preset" -j "$(nproc)" --target "${targets[@]}"
  ctest --test-dir "build/$preset" -j "$(nproc)" --output-on-failure -L '^(Foundation|Serialization|Objects|Player|Platform)$'
done
