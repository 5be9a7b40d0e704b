#!/usr/bin/env bash
# The documents check's test (CTest: Tools.CheckDocs). On a scratch copy of the tree, Tools/CheckDocs.py passes as
# the tree is; then each planted case below, alone, makes it fail with the line it names.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The tracked files and those not yet committed, as the check reads them.
(cd "$root" && git ls-files --cached --others --exclude-standard -z | xargs -0 cp --parents -t "$scratch" 2>/dev/null || true)
git -C "$scratch" init -q
git -C "$scratch" add -A >/dev/null
if ! out=$(python3 "$scratch/Tools/CheckDocs.py" "$scratch"); then
  echo "FAILED: the tree as it is: $out"
  exit 1
fi
failures=0
# plant <file> <text to append> <output the check must print>
plant() {
  local file=$1 text=$2 want=$3 out
  cp "$scratch/$file" "$scratch/$file.keep"
  printf '%s\n' "$text" >>"$scratch/$file"
  if out=$(python3 "$scratch/Tools/CheckDocs.py" "$scratch") || ! grep -qF -- "$want" <<<"$out"; then
    echo "FAILED: planted in $file: wanted \"$want\", got: $out"
    failures=$((failures + 1))
  fi
  mv "$scratch/$file.keep" "$scratch/$file"
}
# A document names a path that is not in the tree, and a function the code does not hold.
plant docs/Frame.md 'See `Runtime/Player/NoSuchFile.cpp`.' "docs/Frame.md:$(($(wc -l <"$scratch/docs/Frame.md") + 1)): no path Runtime/Player/NoSuchFile.cpp"
plant docs/Frame.md 'Then `RunNoSuchSteps()` runs.' "no code name RunNoSuchSteps (in \`RunNoSuchSteps()\`)"
plant Runtime/Lighting/README.md 'The `LightRegistry::NoSuchMember` call.' "no code name NoSuchMember"
# A production file its library's README does not name (a test file beside it is not production).
printf '// planted\n' >"$scratch/Runtime/Lighting/PlantedUnnamed.h"
printf '// planted\n' >"$scratch/Runtime/Lighting/PlantedUnnamedTests.cpp"
git -C "$scratch" add -A >/dev/null
if out=$(python3 "$scratch/Tools/CheckDocs.py" "$scratch") ||
   ! grep -qF "Runtime/Lighting/README.md:1: PlantedUnnamed.h is not named" <<<"$out" ||
   grep -qF "PlantedUnnamedTests.cpp" <<<"$out"; then
  echo "FAILED: an unnamed production file: $out"
  failures=$((failures + 1))
fi
[ $failures -eq 0 ] || exit 1
echo "CheckDocs: every planted case fails as expected"
