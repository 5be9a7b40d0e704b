#!/usr/bin/env bash
# Installs what is missing, builds and runs the main program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/Tools/Build.sh" default
exec "$root/build/default/Tools/EngineInfo/EngineInfo" "$@"
