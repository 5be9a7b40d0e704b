#!/usr/bin/env bash
# The compile-alone check's test (CTest: Tools.CompileAlone), on a scratch tree of three sources and a record:
# a file that compiles on its own passes and is kept in the record; run again, nothing is compiled; a file that
# uses std::sqrt with only <vector> included fails with its file and line, and so does one that compiles only
# after a neighbour's include; when a header a recorded file reads changes, or the compiler's flags do, the file is
# compiled again, and fails if the change broke it; a record that names a key the file no longer has keeps nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/CompileAloneTests.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/Tools" "$scratch/Lib" "$scratch/build"
cp "$root/Tools/CompileAlone.py" "$scratch/Tools/"
cd "$scratch"
cat > Lib/Shape.h <<'H'
#pragma once
#include <vector>
struct Shape { std::vector<float> sides; };
H
cat > Lib/Shape.cpp <<'S'
#include "Lib/Shape.h"
float Perimeter(const Shape& shape) { float sum = 0; for (float side : shape.sides) sum += side; return sum; }
S
cat > Lib/Length.cpp <<'S'
#include "Lib/Shape.h"
#include <cmath>
float Length(float x, float y) { return std::sqrt(x * x + y * y); }
S
write_commands() {  # the flags every file gets
  python3 - "$scratch" "$@" <<'P'
import json, sys
root, flags = sys.argv[1], sys.argv[2:]
files = ["Lib/Shape.cpp", "Lib/Length.cpp"] + (["Lib/Area.cpp"] if __import__("os").path.exists(root + "/Lib/Area.cpp") else [])
json.dump([{"directory": root + "/build", "file": root + "/" + f,
            "command": " ".join(["g++", "-std=c++20", "-I" + root] + flags + ["-o", f + ".o", "-c", root + "/" + f])}
           for f in files], open(root + "/build/compile_commands.json", "w"))
P
}
fail() { echo "CompileAloneTests: $*" >&2; exit 1; }
check() {  # check EXPECTED_STATUS OUTPUT_FILE
  local status=0
  python3 Tools/CompileAlone.py build --record record --write-record --jobs 2 >"$2" 2>&1 || status=$?
  [ "$status" = "$1" ] || { cat "$2" >&2; fail "exit status $status, expected $1"; }
}

write_commands
check 0 out1
grep -q "2 files, 2 compiled on their own" out1 || fail "first run: $(cat out1)"
[ "$(wc -l <record)" = 2 ] || fail "the record keeps $(wc -l <record) files, expected 2"
check 0 out2
grep -q "2 files, 0 compiled on their own" out2 || fail "unchanged files compiled again: $(cat out2)"

# A use of std::sqrt that only a neighbour's <cmath> would bring, in a file of its own.
cat > Lib/Area.cpp <<'S'
#include "Lib/Shape.h"
float Diagonal(float x) { return std::sqrt(2.0f) * x; }
S
write_commands
check 1 out3
grep -q "Lib/Area.cpp: does not compile on its own" out3 || fail "the planted file is not named: $(cat out3)"
grep -q "Lib/Area.cpp:2:.*sqrt" out3 || fail "the planted use's line is not given: $(cat out3)"
grep -q "Lib/Area.cpp" record && fail "a file that failed is in the record"
rm Lib/Area.cpp
write_commands

# The header the recorded files read changes: both compile again; a change that breaks one fails it.
echo 'inline int Corners() { return 4; }' >> Lib/Shape.h
check 0 out4
grep -q "2 files, 2 compiled on their own" out4 || fail "a changed header did not recompile: $(cat out4)"
echo 'inline float Half(float x) { return std::floor(x / 2); }' >> Lib/Shape.h
check 1 out5
grep -q "Lib/Shape.cpp: does not compile on its own" out5 || fail "a broken header passed: $(cat out5)"
grep -q "Lib/Shape.h:5:.*floor" out5 || fail "the header's line is not given: $(cat out5)"
sed -i '$d' Lib/Shape.h

# New flags are a new key; a record of other keys skips nothing.
write_commands -DNDEBUG
check 0 out6
grep -q "2 files, 2 compiled on their own" out6 || fail "new flags did not recompile: $(cat out6)"
sed -i 's/ [0-9a-f]*$/ 0000/' record
check 0 out7
grep -q "2 files, 2 compiled on their own" out7 || fail "a record of other keys skipped files: $(cat out7)"
echo "CompileAloneTests: passed"
