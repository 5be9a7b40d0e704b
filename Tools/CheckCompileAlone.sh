#!/usr/bin/env bash
# Compiles every source file of the default preset on its own with g++, syntax only (Tools/CompileAlone.py): the
# proof that a build file by file, as the README's commands build, compiles, while the other builds compile in
# batches with a shared precompiled header. A file whose inputs (its flags, the compiler and every header it reads)
# are the same as when it last compiled alone, as Tools/CompileAlone.record gives, is not compiled again.
# Usage: Tools/CheckCompileAlone.sh [--write-record]   (--write-record: keep this run's keys in the record, for
# a commit after the whole check passed)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/Tools/InstallDependencies.sh"
# The default preset's own configuration in a folder of its own: no batches, no precompiled header, the system's
# compiler; the front end's warnings are errors here, as in CI's builds, whoever runs it (the flags are part of
# every file's key, so the record holds for CI and a developer alike).
cmake --preset default -B build/alone -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_UNITY_BUILD=OFF -DVEXIL_WERROR=ON \
  >/dev/null
python3 "$root/Tools/CompileAlone.py" build/alone --record "$root/Tools/CompileAlone.record" "$@"
