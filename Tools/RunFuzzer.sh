#!/usr/bin/env bash
# Builds a fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) into build/fuzz (or the build that
# VEXIL_FUZZ_BUILD names), seeds its corpus and runs it for the given number of seconds.
#   Tools/RunFuzzer.sh [target] [seconds]      target: one of the names in "targets" below (the default:
#                                              SerializedFileFuzzer); seconds: 300
#   Tools/RunFuzzer.sh all [seconds]           every target (CI: 10 seconds each), built at once, each from its
#                                              seeds alone (a fresh corpus in build/fuzz/corpus-all/<target>),
#                                              one per core at a time (VEXIL_FUZZ_JOBS: how many);
#                                              fails when any target fails to build or finds a fault.
#   VEXIL_FUZZ_BUILD=asan Tools/RunFuzzer.sh all 10
#                                              the same in build/asan, which the asan preset makes with the
#                                              targets (RunSanitizerTests.sh configures it): nothing is
#                                              configured, only the targets are built (CI, after the sanitizer
#                                              tests). Without it the script builds in build/fuzz at -O1, which
#                                              runs faster for long fuzzing.
# Crashing or hanging inputs land in <build>/artifacts/<target>/, the corpus in <build>/corpus/<target>/.
# A new target (cmake's vexil_fuzz_target) adds its name below, its executable path to the case of
# describe_target and its seeds to the case of seed_target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-SerializedFileFuzzer}
seconds=${2:-300}
build="$root/build/${VEXIL_FUZZ_BUILD:-fuzz}"
cd "$root"

targets=(SerializedFileFuzzer MainDataFuzzer LevelFileFuzzer ShaderParserFuzzer ShaderBuildFuzzer JsonReaderFuzzer
         TextureDecompressFuzzer ImageDecodeFuzzer TextureKitFuzzer NodeFileFuzzer URLResponseFuzzer FontFaceFuzzer
         FontDataFuzzer WebArchiveFuzzer MovieDecodeFuzzer AudioDecodeFuzzer MixerConstantFuzzer
         SerializedFileDumpFuzzer SdfFontGenerationFuzzer SdfFontAssetFuzzer SheetDescriptionFuzzer BitmapTextFuzzer
         TouchScriptFuzzer CofferReaderFuzzer CookedMeshFuzzer SaveRecordFuzzer ImportTextFuzzer ContentListFuzzer
         LightingObjectsFuzzer KinetraBlobFuzzer MeadowSystemFieldsFuzzer MeadowSnapshotFuzzer UIFieldsFuzzer TerrainDataFuzzer
         GIDataFileFuzzer ScriptFieldsFuzzer)

# The executable of a target, the helper targets its seeds need, whether leaks count, the time one input may
# take and libFuzzer options of its own.
describe_target() {
  leaks=0
  timeout=10
  max_len=65536
  options=()
  case "$1" in
    SerializedFileFuzzer)
      executable="$build/Runtime/Persistence/SerializedFileFuzzer"
      helpers=(SerializedFileTool)
      ;;
    MainDataFuzzer | LevelFileFuzzer)
      executable="$build/Tools/Player/$1"
      helpers=(BuiltinData)
      # The engine's whole life runs per input: what it leaves behind is a fault too.
      leaks=1
      # Each input reaches some seventy thousand edges of start-up and shutdown; the entropic schedule's
      # bookkeeping per edge took nine tenths of a run (a hundred inputs a minute): the plain schedule.
      options=(-entropic=0)
      # The level file target's seeds include the built-in shared assets (some 330 KB): a shorter cap would cut
      # every one of them, and the whole file would never be read.
      if [ "$1" = LevelFileFuzzer ]; then
        max_len=524288
      fi
      ;;
    ShaderParserFuzzer | ShaderBuildFuzzer)
      executable="$build/Runtime/Tessary/$1"
      helpers=()
      ;;
    JsonReaderFuzzer)
      executable="$build/Platform/Transil/JsonReaderFuzzer"
      helpers=()
      ;;
    TextureDecompressFuzzer)
      executable="$build/Runtime/Textures/TextureDecompressFuzzer"
      helpers=()
      ;;
    ImageDecodeFuzzer)
      executable="$build/Runtime/TextureObjects/ImageDecodeFuzzer"
      helpers=()
      # A file of a few hundred bytes may declare an image up to the decode cap (256 MiB): decoding it and building
      # its mipmaps takes some twenty seconds with coverage instrumentation, which is work, not a hang.
      timeout=60
      ;;
    TextureKitFuzzer)
      executable="$build/Platform/TextureKit/TextureKitFuzzer"
      helpers=()
      ;;
    NodeFileFuzzer)
      executable="$build/Packages/Tween/ChainedTweens/NodeFileFuzzer"
      helpers=()
      ;;
    URLResponseFuzzer)
      executable="$build/Platform/iOS/URLResponseFuzzer"
      helpers=()
      ;;
    FontFaceFuzzer)
      executable="$build/Platform/iOS/FontFaceFuzzer"
      helpers=()
      ;;
    FontDataFuzzer)
      executable="$build/Runtime/Text/FontDataFuzzer"
      helpers=()
      ;;
    WebArchiveFuzzer)
      executable="$build/Runtime/Persistence/WebArchiveFuzzer"
      helpers=()
      ;;
    MovieDecodeFuzzer)
      executable="$build/Platform/iOS/MovieDecodeFuzzer"
      helpers=()
      ;;
    AudioDecodeFuzzer)
      executable="$build/Platform/AudioKit/AudioDecodeFuzzer"
      helpers=()
      ;;
    MixerConstantFuzzer)
      executable="$build/Runtime/Audio/MixerConstantFuzzer"
      helpers=()
      ;;
    KinetraBlobFuzzer)
      executable="$build/Runtime/Kinetra/KinetraBlobFuzzer"
      helpers=()
      ;;
    SerializedFileDumpFuzzer)
      executable="$build/Tools/SerializedFileTool/SerializedFileDumpFuzzer"
      helpers=(SerializedFileTool)
      ;;
    SdfFontGenerationFuzzer)
      executable="$build/Tools/SdfFontGenerator/SdfFontGenerationFuzzer"
      helpers=()
      ;;
    SdfFontAssetFuzzer)
      executable="$build/Packages/DistanceFieldText/SdfFontAssetFuzzer"
      helpers=()
      ;;
    SheetDescriptionFuzzer)
      executable="$build/Packages/SpriteToolkit/SheetDescriptionFuzzer"
      helpers=()
      ;;
    BitmapTextFuzzer)
      executable="$build/Packages/SpriteToolkit/BitmapTextFuzzer"
      helpers=()
      ;;
    TouchScriptFuzzer)
      executable="$build/Runtime/Platform/iOS/TouchScriptFuzzer"
      helpers=()
      ;;
    CofferReaderFuzzer)
      executable="$build/Packages/SaveFiles/CofferReaderFuzzer"
      helpers=()
      ;;
    MeadowSystemFieldsFuzzer)
      executable="$build/Packages/Meadow/MeadowSystemFieldsFuzzer"
      helpers=()
      ;;
    MeadowSnapshotFuzzer)
      executable="$build/Packages/Meadow/MeadowSnapshotFuzzer"
      helpers=()
      ;;
    UIFieldsFuzzer)
      executable="$build/Packages/UI/UIFieldsFuzzer"
      helpers=()
      ;;
    LightingObjectsFuzzer)
      executable="$build/Runtime/Lighting/LightingObjectsFuzzer"
      helpers=()
      ;;
    TerrainDataFuzzer)
      executable="$build/Runtime/Terrain/TerrainDataFuzzer"
      helpers=()
      ;;
    CookedMeshFuzzer)
      executable="$build/Platform/PhysicsKit/CookedMeshFuzzer"
      helpers=()
      ;;
    GIDataFileFuzzer)
      executable="$build/Runtime/GI/GIDataFileFuzzer"
      helpers=()
      ;;
    ScriptFieldsFuzzer)
      executable="$build/Runtime/Transil/ScriptFieldsFuzzer"
      helpers=()
      ;;
    SaveRecordFuzzer | ImportTextFuzzer | ContentListFuzzer)
      executable="$build/Game/$1"
      helpers=()
      ;;
    *)
      echo "RunFuzzer.sh: no fuzz target \"$1\" (known: ${targets[*]})" >&2
      echo "usage: Tools/RunFuzzer.sh [target|all] [seconds]" >&2
      exit 2
      ;;
  esac
}

seed_serialized_files() {
  local tool="$build/Tools/SerializedFileTool/SerializedFileTool"
  # Small files in every format version, both byte orders, with and without type trees.
  for version in 0 2 5 6 7 8 9 10 11 12 13 14 15; do
    for order in "" "--big-endian"; do
      for trees in "" "--no-type-trees"; do
        name="v${version}${order:+-big}${trees:+-bare}.assets"
        "$tool" write "$corpus/$name" --version "$version" $order $trees --objects 3 >/dev/null 2>&1 || true
      done
    done
  done
  # Files of many objects, larger than one block of the persistent manager's cache (7,168 bytes): about 8 KB
  # and 19 KB.
  for version in 9 14 15; do
    for order in "" "--big-endian"; do
      for objects in 40 100; do
        name="v${version}${order:+-big}-many${objects}.assets"
        "$tool" write "$corpus/$name" --version "$version" $order --objects "$objects" >/dev/null 2>&1 || true
      done
    done
  done
  "$tool" write "$corpus/v15-bare-many100.assets" --version 15 --no-type-trees --objects 100 >/dev/null 2>&1 || true
  # Inputs kept from earlier runs seed the corpus too.
  cp "$root"/Runtime/Persistence/TestData/* "$corpus"/ 2>/dev/null || true
  # Files of 2D textures, and of render textures, cube maps and volume textures (both byte orders, with and
  # without type trees), whose reads check their headers.
  cp "$root"/Runtime/TextureObjects/Fuzz/Seeds/* "$corpus"/
  # Files of meshes (plain, skinned with blend shapes, compressed; both byte orders, with and without type
  # trees; sub-meshes sharing, overlapping or leaving their index and vertex ranges, bone weights that are not
  # numbers), whose reads check their layouts, ranges and packed vectors.
  cp "$root"/Runtime/Mesh/Fuzz/Seeds/* "$root"/Runtime/Mesh/TestData/* "$corpus"/
  # Files of shaders, a script mapper and a program text (both byte orders, with and without type trees).
  cp "$root"/Runtime/ShaderAssets/Fuzz/Seeds/* "$corpus"/
  # Files of a procedural material with its outputs and package (both byte orders, with and without type trees).
  cp "$root"/Runtime/Procedural/Fuzz/Seeds/* "$corpus"/
  # Files of clips (plain and compressed, with events, bindings and a muscle constant; both byte orders, with
  # and without type trees).
  cp "$root"/Runtime/Animation/Fuzz/Seeds/* "$corpus"/
  # Files of animator controllers and avatars, each with a damaged copy (both byte orders, with and without type
  # trees), whose reads validate their constants.
  cp "$root"/Runtime/Animator/Fuzz/Seeds/* "$corpus"/
}

# The main data target starts from the built-in data's file, and the files kept in Tools/Player/TestData/<target>/.
seed_player_data() {
  cp "$build/Vexil.app/Data/$1" "$corpus/builtin-$1"
  cp "$root"/Tools/Player/TestData/"$fuzzing"/* "$corpus"/ 2>/dev/null || true
}

# The level file target's input is a byte that picks the file the rest replaces (even: the first level's shared
# assets, odd: level0), then the file: the built-in files each as itself, and the levels kept in
# Tools/Player/TestData/LevelFileFuzzer/ (a level of lights of every type and render settings, sound and damaged,
# written by the lighting tests with VEXIL_LEVEL_FUZZ_SEEDS) as both.
seed_level_files() {
  { printf '\x00'; cat "$build/Vexil.app/Data/sharedassets0.assets"; } >"$corpus/builtin-sharedassets0.assets"
  { printf '\x01'; cat "$build/Vexil.app/Data/level0"; } >"$corpus/builtin-level0"
  local level
  for level in "$root"/Tools/Player/TestData/LevelFileFuzzer/*; do
    { printf '\x00'; cat "$level"; } >"$corpus/shared-$(basename "$level")"
    { printf '\x01'; cat "$level"; } >"$corpus/level-$(basename "$level")"
  done
}

# Fills "$corpus" with the target's seeds.
seed_target() {
  case "$1" in
    SerializedFileFuzzer | SerializedFileDumpFuzzer) seed_serialized_files ;;
    MainDataFuzzer) seed_player_data mainData ;;
    LevelFileFuzzer) seed_level_files ;;
    # The kept inputs, and the shader tests' sources (the build rig's inputs start with its control byte).
    ShaderParserFuzzer)
      cp "$root"/Runtime/Tessary/Fuzz/Seeds/* "$corpus"/
      /usr/bin/python3 "$root/Tools/MakeFuzzSeeds.py" shaders "$corpus"
      ;;
    ShaderBuildFuzzer)
      cp "$root"/Runtime/Tessary/Fuzz/BuildSeeds/* "$corpus"/
      /usr/bin/python3 "$root/Tools/MakeFuzzSeeds.py" shaders "$corpus" --control
      ;;
    JsonReaderFuzzer) cp "$root"/Platform/Transil/Fuzz/JsonSeeds/* "$corpus"/ ;;
    TextureDecompressFuzzer) cp "$root"/Runtime/Textures/Fuzz/Seeds/* "$corpus"/ ;;
    ImageDecodeFuzzer) cp "$root"/Runtime/TextureObjects/Fuzz/ImageSeeds/* "$corpus"/ ;;
    TextureKitFuzzer) cp "$root"/Platform/TextureKit/Fuzz/Seeds/* "$corpus"/ ;;
    CookedMeshFuzzer) cp "$root"/Platform/PhysicsKit/Fuzz/Seeds/* "$corpus"/ ;;
    # One file of each kind of GI data, from the fixture writer, behind its kind byte.
    GIDataFileFuzzer) cp "$root"/Runtime/GI/Fuzz/Seeds/* "$corpus"/ ;;
    # The eight script behaviours of the game's shared assets (the font asset and the Meadow behaviours), each behind
    # the selector of its class and of each read (native, byte-swapped, checked), and the font asset with its glyph
    # list's count at 2^31-1.
    ScriptFieldsFuzzer) cp "$root"/Runtime/Transil/Fuzz/Seeds/* "$corpus"/ ;;
    # Files of a light of each type and a render settings (both byte orders, with and without type trees).
    LightingObjectsFuzzer) cp "$root"/Runtime/Lighting/Fuzz/Seeds/* "$corpus"/ ;;
    # Files of the 17 x 17 terrain fixture (both byte orders, with and without type trees), and one whose tree stands
    # at a coordinate that is not a number.
    TerrainDataFuzzer) cp "$root"/Runtime/Terrain/Fuzz/Seeds/* "$corpus"/ ;;
    # Node files of every solver's count, with repeated, infinite and not-a-number nodes and a short tail.
    NodeFileFuzzer) cp "$root"/Packages/Tween/ChainedTweens/Fuzz/Seeds/* "$corpus"/ ;;
    URLResponseFuzzer) cp "$root"/Platform/iOS/Fuzz/Seeds/* "$corpus"/ ;;
    # Whole faces within the input length: the installed fonts cut to their ASCII glyphs, and a collection.
    FontFaceFuzzer) /usr/bin/python3 "$root/Tools/MakeFuzzSeeds.py" fonts "$corpus" ;;
    # The same faces cut to a score of glyphs (two shelves of fields, a kern pair, two of the extra characters):
    # FreeType's distance fields take nine tenths of a run, and a whole ASCII face makes ten inputs a second.
    SdfFontGenerationFuzzer)
      /usr/bin/python3 "$root/Tools/MakeFuzzSeeds.py" fonts "$corpus" --glyphs 'AVTWYo.,:;gjpqy{}@€Ω'
      ;;
    # The same small faces behind the byte that makes them a font (0), and rich texts behind the byte that makes
    # them a text (1), a size and a wrap width.
    FontDataFuzzer)
      faces=$(mktemp -d)
      /usr/bin/python3 "$root/Tools/MakeFuzzSeeds.py" fonts "$faces"
      for face in "$faces"/*; do
        { printf '\x00'; cat "$face"; } >"$corpus/font-$(basename "$face")"
      done
      rm -rf "$faces"
      printf '\x01\x10\x20Plain <color=#f00>red</color> <b>x</i> <size=100000000>W</size> <material=-1>m</material>' \
        >"$corpus/text-tags"
      printf '\x01\x00\x08a\tb c d e f <quad material=1 size=20 x=0.5 y=0 width=0.5 height=1> \xe4\xb8\xad' \
        >"$corpus/text-wrap"
      ;;
    # Small archives of both kinds and every stream version, and inputs kept from earlier runs.
    WebArchiveFuzzer) cp "$root"/Runtime/Persistence/Fuzz/WebArchiveSeeds/* "$corpus"/ ;;
    MovieDecodeFuzzer) cp "$root"/Platform/iOS/Fuzz/MovieSeeds/* "$corpus"/ ;;
    AudioDecodeFuzzer) cp "$root"/Platform/AudioKit/Fuzz/Seeds/* "$corpus"/ ;;
    MixerConstantFuzzer) cp "$root"/Runtime/Audio/Fuzz/Seeds/* "$corpus"/ ;;
    # Controller constants (valid, and one damaged copy per validated index), a skeleton with a self-parent and
    # a clip muscle constant, in both byte orders.
    KinetraBlobFuzzer) cp "$root"/Runtime/Kinetra/Fuzz/Seeds/* "$corpus"/ ;;
    # Font records and text options: whole faces with small numbers and texts with tags.
    SdfFontAssetFuzzer) cp "$root"/Packages/DistanceFieldText/Fuzz/Seeds/* "$corpus"/ ;;
    SheetDescriptionFuzzer) cp "$root"/Packages/SpriteToolkit/Fuzz/Seeds/* "$corpus"/ ;;
    # Systems of settings alone and systems stored with their particles (fitting, short, absent, not-a-number).
    MeadowSystemFieldsFuzzer) cp "$root"/Packages/Meadow/Fuzz/Seeds/* "$corpus"/ ;;
    # Snapshots stored whole, short, absent or not-a-number, loaded into a system born on a state.
    MeadowSnapshotFuzzer) cp "$root"/Packages/Meadow/Fuzz/SnapshotSeeds/* "$corpus"/ ;;
    # A plain input of the three runs, and a copy of it per field and extreme (0, -1, the ends of its range, a
    # float's not-a-number, infinities and largest values), written by the target itself.
    UIFieldsFuzzer)
      ASAN_OPTIONS=detect_leaks=0:intercept_tls_get_addr=0 VEXIL_UI_FUZZ_SEEDS="$corpus" "$executable" >/dev/null 2>&1 ||
        echo "RunFuzzer.sh: UIFieldsFuzzer could not write its seeds" >&2
      ;;
    BitmapTextFuzzer) cp "$root"/Packages/SpriteToolkit/Fuzz/BitmapTextSeeds/* "$corpus"/ ;;
    # Touches, keys and keyboard entries (typed text with escapes, done, cancel with none shown, a refused text).
    TouchScriptFuzzer) cp "$root"/Runtime/Platform/iOS/Fuzz/TouchScriptSeeds/* "$corpus"/ ;;
    # Save files of every collection shape, an obfuscated record, an older-form header and a zero terminator.
    CofferReaderFuzzer) cp "$root"/Packages/SaveFiles/Fuzz/Seeds/* "$corpus"/ ;;
    SaveRecordFuzzer) cp "$root"/Game/Profile/Saves/Fuzz/Seeds/*.sav "$root"/Game/Profile/Saves/Fuzz/Seeds/*.dat "$corpus"/ ;;
    ImportTextFuzzer) cp "$root"/Game/Profile/Saves/Fuzz/Seeds/*.txt "$corpus"/ ;;
    # One list each (the first byte picks it): the game's own, and a few with nulls, wrong kinds and unknown names.
    ContentListFuzzer) cp "$root"/Game/Framework/Fuzz/Seeds/* "$corpus"/ ;;
  esac
}

# Runs one target for the seconds on "$corpus" (seeded first); its status is libFuzzer's.
run_target() {
  fuzzing=$1
  describe_target "$1"
  mkdir -p "$corpus" "$artifacts"
  seed_target "$1"
  # Undefined behaviour stops the run like a crash, so its input is kept as well.
  ASAN_OPTIONS=detect_leaks=$leaks:allocator_may_return_null=0:intercept_tls_get_addr=0 LSAN_OPTIONS=suppressions=$root/Tools/LeakSuppressions.txt UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$executable" \
    -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -max_len="$max_len" \
    -artifact_prefix="$artifacts/" ${options[@]+"${options[@]}"} "$corpus"
}

if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "RunFuzzer.sh: seconds must be a whole number of 1 or more, not \"$seconds\"" >&2
  exit 2
fi
# An unknown name stops here, before any build.
[ "$target" = all ] || describe_target "$target"

if [ -n "${VEXIL_FUZZ_BUILD:-}" ]; then
  # A build made elsewhere: it must exist and build the fuzz targets.
  if [ ! -f "$build/build.ninja" ]; then
    echo "RunFuzzer.sh: no build in $build (configure it first: cmake --preset $VEXIL_FUZZ_BUILD)" >&2
    exit 2
  fi
  if ! grep -q '^VEXIL_BUILD_FUZZERS:BOOL=ON$' "$build/CMakeCache.txt"; then
    echo "RunFuzzer.sh: $build does not build the fuzz targets (VEXIL_BUILD_FUZZERS is off)" >&2
    exit 2
  fi
elif [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVEXIL_SANITIZE=address -DVEXIL_MALLOC_PASSTHROUGH=ON \
    -DVEXIL_BUILD_FUZZERS=ON -DVEXIL_BUILD_TESTS=OFF -DVEXIL_BUILD_BENCHMARKS=OFF \
    "-DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link" "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link" \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" >/dev/null
fi

if [ "$target" = all ]; then
  # Every target and the helpers of their seeds in one build; then each from its seeds alone.
  cmake --build "$build" -j 3 --target Fuzzers SerializedFileTool
  # One target per core at a time (VEXIL_FUZZ_JOBS overrides), each printing its run to a log of its own, which is
  # shown when the target ends.
  jobs=${VEXIL_FUZZ_JOBS:-$(nproc)}
  logs="$build/fuzz-logs"
  rm -rf "$logs"
  mkdir -p "$logs"
  declare -A running=() started=()
  failed=()
  # Waits for one running target and records how it ended.
  reap_one() {
    local pid each
    wait -n -p pid "${!running[@]}" && status=0 || status=$?
    each=${running[$pid]}
    unset "running[$pid]"
    cat "$logs/$each.log"
    echo "RunFuzzer.sh: $each ended after $((SECONDS - started[$each])) s"
    [ "$status" -eq 0 ] || failed+=("$each")
  }
  for each in "${targets[@]}"; do
    while [ ${#running[@]} -ge "$jobs" ]; do reap_one; done
    echo "RunFuzzer.sh: $each for $seconds s"
    (
      # As the run's own status counts, not a seed that fails to copy.
      set +e
      corpus="$build/corpus-all/$each"
      artifacts="$build/artifacts/$each"
      rm -rf "$corpus"
      run_target "$each"
    ) >"$logs/$each.log" 2>&1 &
    running[$!]=$each
    started[$each]=$SECONDS
  done
  while [ ${#running[@]} -gt 0 ]; do reap_one; done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "RunFuzzer.sh: faults found by ${failed[*]} (inputs in $build/artifacts/<target>/)" >&2
    exit 1
  fi
  exit 0
fi
cmake --build "$build" -j 3 --target "$target" ${helpers[@]+"${helpers[@]}"}
corpus="$build/corpus/$target"
artifacts="$build/artifacts/$target"
run_target "$target"
