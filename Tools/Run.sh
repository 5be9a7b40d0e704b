#!/usr/bin/env bash
# Installs what is missing, builds the application and its built-in data (no tests) and runs the application
# on the built-in data: in a window when a display can be opened, else headless. Without arguments it runs 300
# frames and writes the last one to build/default/Screenshot.png; arguments replace those
# (e.g. --frames 600 --screenshot shot.png, --headless, or none of them by giving --bundle alone).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/Tools/Build.sh" default Vexil BuiltinData
if [ $# -eq 0 ]; then
  set -- --frames 300 --screenshot "$root/build/default/Screenshot.png"
fi
exec "$root/build/default/Vexil.app/Vexil" "$@"
