#!/usr/bin/env bash
# The layer check. Configures the project without tests into build/layers, which writes the layer table from
# the build's dependency lists (cmake/Layers.cmake), then fails when
#   - the table in docs/Layers.md (between its "layers:begin" and "layers:end" marks) differs from it, or
#   - a library's own code (the files of its folders and their Internal/ folders, not its tests) includes a
#     header of another library that it does not link itself: every library names what it includes.
# `Tools/CheckLayers.sh --write` writes the table into docs/Layers.md instead of comparing it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/layers
# On a fresh clone build/ is not there yet: the configure log goes beside the build folder.
mkdir -p "$(dirname "$build")"
cmake -S . -B "$build" -DVEXIL_BUILD_TESTS=OFF -DVEXIL_BUILD_BENCHMARKS=OFF -DCMAKE_C_COMPILER_LAUNCHER= \
    -DCMAKE_CXX_COMPILER_LAUNCHER= > "$build.log" 2>&1 || { cat "$build.log"; exit 1; }

doc=docs/Layers.md
status=0
current=$(sed -n '/<!-- layers:begin -->/,/<!-- layers:end -->/p' "$doc" | sed '1d;$d')
if [ "${1:-}" = "--write" ]; then
  awk -v table="$build/Layers.md" '
    /<!-- layers:begin -->/ { print; while ((getline line < table) > 0) print line; skip = 1; next }
    /<!-- layers:end -->/ { skip = 0 }
    !skip { print }' "$doc" > "$doc.new"
  mv "$doc.new" "$doc"
elif [ "$current" != "$(cat "$build/Layers.md")" ]; then
  echo "docs/Layers.md: the layer table is stale (Tools/CheckLayers.sh --write mends it):"
  diff <(echo "$current") "$build/Layers.md" || true
  status=1
fi

# Includes against links. Layers.txt: one line per library: name, code folders, the libraries it links.
{ git grep --untracked -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(Runtime|Platform|Classes|Tools)/' -- \
    '*.cpp' '*.h' '*.c' || true; } |
  awk -v layers="$build/Layers.txt" '
    BEGIN {
      while ((getline line < layers) > 0) {
        n = split(line, f, " ")
        k = split(f[2], code, ",")
        for (i = 1; i <= k; ++i) { name[code[i]] = f[1]; name[code[i] "/Internal"] = f[1] }
        for (i = 3; i <= n; ++i) links[f[1], f[i]] = 1
      }
    }
    # The library whose code a file is: the one whose folder (or its Internal/) holds the file itself.
    function owner(path,    dir) {
      dir = path; sub(/\/[^\/]*$/, "", dir)
      return (dir in name) ? name[dir] : ""
    }
    {
      file = $0; sub(/:.*/, "", file)
      if (file ~ /Tests\.cpp$/ || file ~ /\/main\.cpp$/) next
      from = owner(file)
      if (from == "") next
      rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
      header = substr(rest, length(line) + 2); sub(/^[^"]*"/, "", header); sub(/".*$/, "", header)
      to = owner(header)
      if (to == "" || to == from || (from, to) in links) next
      printf "%s:%s: %s includes %s of %s, which it does not link\n", file, line, from, header, to
      bad = 1
    }
    END { exit bad }' || status=1
exit $status
