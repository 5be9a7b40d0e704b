#!/usr/bin/env bash
# The layer check. Configures the project without tests into build/layers, which writes the layer table from
# the build's dependency lists (cmake/Layers.cmake), then fails when
#   - the table in docs/Layers.md (between its "layers:begin" and "layers:end" marks) differs from it, or
#   - a library's own code (the files of its folders and their Internal/ folders, not its tests) includes a
#     header of another library that it neither links nor names as used: every library names what it includes.
#     The engine, the platform interfaces, the shell, the tools, the packages and the game alike; or
#   - a file of a library's area (a header or its code, not its tests) includes a header of an area above it,
#     where the library orders its areas (vexil_area_order in cmake/Layers.cmake; the game's Framework, Profile,
#     Run and Hub).
# An include is read as the compiler finds it: `#include "..."` beside the including file first (so
# "../Run/Board/Tile.h" is the header two folders over), else from the root; `#include <...>` from the root when it
# names a project folder (a system header names none).
# `Tools/CheckLayers.sh --write` writes the table into docs/Layers.md instead of comparing it.
# Tools/CheckLayersTests.sh tests this check on a copy of the tree with includes planted that go up.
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

# Includes against links. Layers.txt: one line per library: name, code folders, the libraries it links or uses.
# The files read are those of the libraries' code folders and their Internal/ folders, the build's own list,
# so that the check reads a copy of the tree as it reads a checkout.
mapfile -t folders < <(awk '{
    n = split($2, code, ","); for (i = 1; i <= n; ++i) print code[i] "\n" code[i] "/Internal" }' "$build/Layers.txt" |
    sort -u)
existing=()
for folder in "${folders[@]}"; do
  [ -d "$folder" ] && existing+=("$folder")
done
# Every file of those folders, tests too: a quoted include is resolved beside the including file only where that
# file is there.
files="$build/LayerFiles.txt"
find "${existing[@]}" -maxdepth 1 -type f | sort > "$files"
{ find "${existing[@]}" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) \
    ! -name '*Tests.cpp' ! -name 'main.cpp' -print0 | sort -z |
    xargs -0 grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' || true; } |
  awk -v layers="$build/Layers.txt" -v areas="$build/LayerAreas.txt" -v files="$files" '
    BEGIN {
      while ((getline line < files) > 0) present[line] = 1
      while ((getline line < layers) > 0) {
        n = split(line, f, " ")
        k = split(f[2], code, ",")
        for (i = 1; i <= k; ++i) { name[code[i]] = f[1]; name[code[i] "/Internal"] = f[1] }
        for (i = 3; i <= n; ++i) links[f[1], f[i]] = 1
      }
      # LayerAreas.txt: a library, then its areas (folders) lowest first.
      while ((getline line < areas) > 0) {
        n = split(line, f, " ")
        for (i = 2; i <= n; ++i) { area_count[f[1]] = i - 1; area_folder[f[1], i - 1] = f[i] }
      }
    }
    # The rank of the area of `library` that holds `path` (1 the lowest), 0 outside its areas.
    function area(library, path,    i, folder) {
      for (i = 1; i <= area_count[library]; ++i) {
        folder = area_folder[library, i]
        if (substr(path, 1, length(folder) + 1) == folder "/") return i
      }
      return 0
    }
    # A path with its "." and ".." steps taken; "" when it climbs out of the root.
    function normalize(path,    n, part, i, out, depth, kept) {
      n = split(path, part, "/"); depth = 0
      for (i = 1; i <= n; ++i) {
        if (part[i] == "" || part[i] == ".") continue
        if (part[i] == "..") { if (depth == 0) return ""; --depth; continue }
        kept[++depth] = part[i]
      }
      out = ""
      for (i = 1; i <= depth; ++i) out = out (i > 1 ? "/" : "") kept[i]
      return out
    }
    # The library whose code a file is: the one whose folder (or its Internal/) holds the file itself.
    function owner(path,    dir) {
      dir = path; sub(/\/[^\/]*$/, "", dir)
      return (dir in name) ? name[dir] : ""
    }
    # Whether the code of library `from` in `file` may include `header` of library `to`: a header of its own or
    # of a library it links or uses. Within a library whose areas stand in an order, a file may include no
    # header of an area above its own.
    function may_include(file, from, header, to) {
      if (to != from) return (from, to) in links
      return area(from, header) <= area(from, file)
    }
    {
      file = $0; sub(/:.*/, "", file)
      from = owner(file)
      if (from == "") next
      rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
      written = substr(rest, length(line) + 2); sub(/^[^"<]*/, "", written)
      quoted = substr(written, 1, 1) == "\""
      raw = substr(written, 2)
      if (quoted) sub(/".*$/, "", raw)
      else sub(/>.*$/, "", raw)
      if (quoted) {
        dir = file; sub(/\/[^\/]*$/, "", dir)
        beside = normalize(dir "/" raw)
        header = (beside != "" && beside in present) ? beside : normalize(raw)
      } else {
        header = normalize(raw)
      }
      to = owner(header)
      if (to == "" || may_include(file, from, header, to)) next
      # A header reached otherwise than from the root is named as resolved, with the include as written.
      shown = header
      if (!quoted || raw != header) shown = header " (written " (quoted ? "\"" raw "\"" : "<" raw ">") ")"
      if (to == from)
        printf "%s:%s: a file of %s includes %s of an area above its own\n", file, line, from, shown
      else
        printf "%s:%s: %s includes %s of %s, which it neither links nor uses\n", file, line, from, shown, to
      bad = 1
    }
    END { exit bad }' || status=1
exit $status
