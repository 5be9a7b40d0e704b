#!/usr/bin/env bash
# Installs what is missing, builds (the engine, the player and its built-in data) and runs the player on the
# built-in data. Arguments go to the player (e.g. --frames 600).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/Tools/Build.sh" default
exec "$root/build/default/Vexil.app/VexilPlayer" "$@"
