#!/usr/bin/env bash
# Builds the engine's test executables under AddressSanitizer and ThreadSanitizer (allocations routed to
# malloc) and runs them; under AddressSanitizer, with its leak checker, the packages' and the game's tests too. The
# script runtime's own tests are left out: its collector does not run under the sanitizers.
# Usage: Tools/RunSanitizerTests.sh [asan] [tsan]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/Tools/InstallDependencies.sh"
# The leak checker's list of system-library leaks (children the tests start inherit it).
export LSAN_OPTIONS="suppressions=$root/Tools/LeakSuppressions.txt:print_suppressions=0"
# The leak checker's own record of dynamic TLS blocks, taken from __tls_get_addr, misreads this glibc's blocks of
# the GL driver's TLS and crashes its tracer at exit (often enough to fail a run); glibc's thread vectors are
# plain heap blocks reached from each thread's static TLS, which it still scans, so nothing goes unseen.
export ASAN_OPTIONS="intercept_tls_get_addr=0"
# The thread sanitizer's reports inside the GL driver (Mesa's own threads), and only those.
export TSAN_OPTIONS="suppressions=$root/Tools/ThreadSuppressions.txt"
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(asan tsan)
for preset in "${presets[@]}"; do
  # Also picks up folders added since the last configure; VEXIL_WERROR=ON (CI) makes warnings errors.
  cmake --preset "$preset" ${VEXIL_WERROR:+-DVEXIL_WERROR=$VEXIL_WERROR} >/dev/null
  targets=()
  candidates=(FoundationTests SerializationTests ObjectsTests PersistenceTests PlayerTests PlatformTests ShellTests
              TexturesTests TextureObjectsTests MeshTests RenderingTests GraphicsDeviceTests GraphicsDeviceThreadedTests ShadersTests
              TessaryTests RenderersTests ProceduralTests ShaderAssetsTests PlatformTextureKitTests PlatformiOSTests
              PlatformMetalTests SerializedFileToolTests AudioTests PlatformAudioKitTests PhysicsTests
              PlatformPhysicsKitTests KinetraTests AnimationTests AnimatorTests Physics2DTests PlatformTessKitTests
              ParticlesTests PackagesMeadowTests)
  labels="^(Foundation|Serialization|Objects|Player|Platform|Shell|Textures|Meshes|GraphicsDevice|Shaders|Rendering|PlatformTextureKit|PlatformiOS|PlatformMetal|Audio|PlatformAudioKit|Physics|PlatformPhysicsKit|Kinetra|Animation|Animator|Physics2D|PlatformTessKit|Particles|PackagesMeadow)$"
  exclude='^$'
  # Tests run without the leak checker (only their memory errors count), each listed with its reason: by
  # executable and label, or by test name.
  unleaked=()
  unleaked_labels='^$'
  unleaked_tests='^$'
  if [ "$preset" = asan ]; then
    # The whole player on the built-in data, from start-up to shutdown, under the leak checker too; and the game
    # played by its bot on the game's data (one journey of three round trips from the hub).
    candidates+=(VexilPlayer BuiltinData PlayThroughTests TextTests CanvasTests PlatformGIKitTests PlatformTreeKitTests
                 LightingTests TerrainTests GITests ImmediateGUITests)
    labels="${labels%')$'}|GamePlayThroughLeaks|Text|Canvas|PlatformGIKit|PlatformTreeKit|Lighting|Terrain|GI|ImmediateGUI)\$"
    # The script layer whole: every package's tests and the game's own, on the script runtime as the Meadow
    # package's are (their fixtures tear down what the tests and the code under them made).
    candidates+=(PackagesUITests PackagesImageEffectsTests PackagesSpriteToolkitTests PackagesTweenTests
                 PackagesChainedTweensTests PackagesContainersTests PackagesPoolsTests PackagesGesturesTests
                 PackagesSaveFilesTests PackagesDistanceFieldTextTests GameFrameworkTests GameRunTests
                 GameProfileTests GameHubTests SaveFilesTestData)
    labels="${labels%')$'}|PackagesUI|PackagesImageEffects|PackagesSpriteToolkit|PackagesTween|PackagesGestures"
    labels+="|PackagesSaveFiles|PackagesDistanceFieldText|GameFramework|GameRun|GameProfile|GameHub)\$"
    # The stand-in's window tests leave blocks of the X libraries SDL unloads before the leak report, which
    # then can't name (or suppress) them.
    exclude='\.WindowTest$'
    # Left out for CI's time, their code covered here by the others: the whole-game scene tests (the game's
    # program for hundreds of frames each, some sixty of them, with programs of their own; the game's program runs
    # here in the journeys above) and the board bot's ten thousand random drags (some 90 s; the board's other
    # tests run).
    exclude+='|^Game\.WholeGame|^GameRunTests\.BoardBotTest$'
  else
    # Journey 2 played by the bot under the race checker, and the terrain's asynchronous level load (the
    # preset builds only that test file of the terrain's).
    candidates+=(PlayThroughTests TerrainTests)
    labels="${labels%')$'}|GamePlayThroughThreads|Terrain)\$"
    exclude='^VexilPlayer\.'
  fi
  # The list is read whole first: grep -q stopping early would kill ninja with SIGPIPE and, under pipefail,
  # drop targets at random.
  known=$(ninja -C "build/$preset" -t targets all 2>/dev/null)
  for t in "${candidates[@]}" ${unleaked[@]+"${unleaked[@]}"}; do
    grep -q "^$t:" <<<"$known" && targets+=("$t")
  done
  cmake --build "build/$preset" -j "$(nproc)" --target "${targets[@]}"
  ctest --test-dir "build/$preset" -j "$(nproc)" --output-on-failure -L "$labels" -E "$exclude"
  if [ ${#unleaked[@]} -gt 0 ]; then
    ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" \
      ctest --test-dir "build/$preset" -j "$(nproc)" --output-on-failure -L "$unleaked_labels"
  fi
  if [ "$unleaked_tests" != '^$' ]; then
    ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" \
      ctest --test-dir "build/$preset" -j "$(nproc)" --output-on-failure -R "$unleaked_tests"
  fi
done
