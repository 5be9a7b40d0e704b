#!/usr/bin/env bash
# Refuses an include of another library's Internal/ header. A library is a folder with its own CMakeLists.txt
# (Runtime/GraphicsDevice/GLES is not one, it belongs to Runtime/GraphicsDevice; Classes/UI belongs to Classes); every
# file belongs to the nearest such folder above it, so tests, TestSupport/ and Internal/ files belong to the
# library they sit in. Prints each offending include as file:line and exits 1. Checks the committed files and
# those not yet committed.
set -euo pipefail
cd "$(dirname "$0")/.."
roots=$(git ls-files --cached --others --exclude-standard -- '*CMakeLists.txt' | sed -n 's|/CMakeLists.txt$||p')
{ git grep --untracked -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*Internal/' -- '*.cpp' '*.h' '*.c' ||
    true; } |
  awk -v roots="$roots" '
    BEGIN { n = split(roots, r, "\n") }
    # The library of a path: the longest library folder that holds it ("" for files at the top).
    function owner(path,    i, best) {
      best = ""
      for (i = 1; i <= n; ++i)
        if (index(path, r[i] "/") == 1 && length(r[i]) > length(best)) best = r[i]
      return best
    }
    # A path that is not written from the top of the tree is relative to the including file.
    function resolve(file, path,    dir, parts, out, k, m, i) {
      if (path ~ /^(Runtime|Platform|Classes|Tools|Benchmarks|TestSupport)\//) return path
      dir = file; sub(/[^\/]*$/, "", dir)
      m = split(dir path, parts, "/"); k = 0
      for (i = 1; i <= m; ++i) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == ".." && k > 0) { --k; continue }
        out[++k] = parts[i]
      }
      path = out[1]; for (i = 2; i <= k; ++i) path = path "/" out[i]
      return path
    }
    {
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
      text = substr(rest, length(line) + 2)
      header = text; sub(/^[^"<]*["<]/, "", header); sub(/[">].*$/, "", header)
      header = resolve(file, header)
      library = header; sub(/\/Internal\/.*$/, "", library)
      internal = owner(library "/x")
      if (owner(file) != internal) {
        printf "%s:%s: includes %s, internal to %s\n", file, line, header, internal != "" ? internal : library
        bad = 1
      }
    }
    END {
      if (bad) { print "Internal/ headers are for their own library; include a public header instead." > "/dev/stderr"; exit 1 }
    }'
