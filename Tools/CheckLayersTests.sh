#!/usr/bin/env bash
# The layer check's test (CTest: Tools.CheckLayers). On a scratch copy of the tree, Tools/CheckLayers.sh passes
# as the tree is; then, with the includes below planted (each in a new file of the folder), it fails naming each
# planted include and nothing else, not even the allowed ones planted beside them. A new rule of the check adds its case here: the file to plant in and the
# header it includes, which must exist.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

planted=(
  # The engine includes a package.
  "Runtime/Foundation/PlantedInclude.cpp|Packages/SaveFiles/Coffer.h"
  # An engine header includes the game.
  "Runtime/ScriptingAPI/PlantedInclude.h|Game/Framework/Helpers.h"
  # A package includes the game above it.
  "Packages/SaveFiles/PlantedInclude.cpp|Game/Framework/Helpers.h"
  # A package includes another package that it does not use.
  "Packages/Tween/Pools/Internal/PlantedInclude.cpp|Packages/SaveFiles/Coffer.h"
  # The game includes the play bot, which stands above it beside the play-through driver.
  "Game/Run/Board/PlantedInclude.cpp|Tools/PlayThrough/Bot/PlayBot.h"
  # Headers of the game's areas include one above their own: the framework the profile, the profile the run
  # (from a sub-folder's Internal/), the run the hub.
  "Game/Framework/PlantedInclude.h|Game/Profile/ThePlayer.h"
  "Game/Profile/Screens/Internal/PlantedInclude.h|Game/Run/Locator.h"
  "Game/Run/Lane/PlantedInclude.h|Game/Hub/Boat/Ark.h"
  # So does their code: the framework's calls the hub, a profile sub-folder's the run.
  "Game/Framework/PlantedCall.cpp|Game/Hub/Boat/Ark.h"
  "Game/Profile/Tutorial/PlantedCall.cpp|Game/Run/Board/Tile.h"
  # The framework reaches the run beside it by a relative path, and the hub by angle brackets from the root: a
  # third field is the include as written, when it is not the header quoted from the root.
  "Game/Framework/PlantedRelative.cpp|Game/Run/Board/Tile.h|\"../Run/Board/Tile.h\""
  "Game/Framework/PlantedAngle.h|Game/Hub/Boat/Ark.h|<Game/Hub/Boat/Ark.h>"
)
# Includes the check lets through, planted beside the others: a header and code include one of their own area and
# one of an area below, and an area's tests include an area above (they link the whole game). A relative include
# of a header beside it, and a system header in angle brackets, are read as the compiler reads them.
allowed=(
  "Game/Hub/Boat/PlantedHeader.h|Game/Run/Locator.h"
  "Game/Run/Lane/PlantedHeader.h|Game/Run/Board/Tile.h"
  "Game/Hub/Boat/PlantedCode.cpp|Game/Framework/Helpers.h"
  "Game/Framework/PlantedCallTests.cpp|Game/Hub/Boat/Ark.h"
  "Game/Hub/Boat/PlantedBeside.cpp|Game/Hub/Boat/Ark.h|\"Ark.h\""
  "Game/Run/Lane/PlantedBelow.cpp|Game/Framework/Helpers.h|\"../../Framework/Helpers.h\""
  "Game/Framework/PlantedSystem.cpp||<vector>"
)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/CheckLayersTests.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$root"
# The tree as git sees it (tracked and new files, not the build folders), or all but build/ outside a checkout.
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    xargs -0 cp --parents -t "$scratch"
else
  tar --exclude=./build --exclude=./.git -cf - . | tar -C "$scratch" -xf -
fi

failed=0
if ! "$scratch/Tools/CheckLayers.sh" > "$scratch/clean.log" 2>&1; then
  echo "FAILED: the check fails on the unchanged tree:"
  cat "$scratch/clean.log"
  exit 1
fi

# A case is "file|header" or "file|header|include as written"; it writes the include into the file.
plant() {
  local file header written
  IFS='|' read -r file header written <<< "$1"
  mkdir -p "$(dirname "$scratch/$file")"
  printf '#include %s\n' "${written:-\"$header\"}" > "$scratch/$file"
}
for case in "${planted[@]}"; do
  IFS='|' read -r _ header _ <<< "$case"
  if [ ! -f "$scratch/$header" ]; then
    echo "FAILED: the planted header $header is not in the tree (mend the case)"
    failed=1
  fi
  plant "$case"
done
for case in "${allowed[@]}"; do
  plant "$case"
done
status=0
"$scratch/Tools/CheckLayers.sh" > "$scratch/planted.log" 2>&1 || status=$?
if [ "$status" -eq 0 ]; then
  echo "FAILED: the check passes with includes planted that go up"
  failed=1
fi
for case in "${planted[@]}"; do
  IFS='|' read -r file header _ <<< "$case"
  if ! grep -F "$file:1: " "$scratch/planted.log" | grep -qF " $header "; then
    echo "FAILED: the check does not name $file including $header"
    failed=1
  fi
done
reported=$(grep -cE 'which it neither links nor uses|of an area above its own' "$scratch/planted.log" || true)
if [ "$reported" -ne "${#planted[@]}" ]; then
  echo "FAILED: the check reports $reported includes, not the ${#planted[@]} planted"
  failed=1
fi
if [ "$failed" -ne 0 ]; then
  echo "The check's report on the planted tree:"
  cat "$scratch/planted.log"
  exit 1
fi
echo "The check passes the tree and fails each of the ${#planted[@]} planted includes."
