#!/usr/bin/env bash
# Installs what is missing, builds the application and the game's data (no tests) and runs the game: the player
# loads "Overworld", in a window when a display can be opened, else headless. Without arguments it runs 300
# frames and writes the last one to build/default/Screenshot.png; arguments replace those (e.g. --frames 600
# --screenshot shot.png, --headless, --level DungeonRun). The game's bundle is build/default/Game/Bundle; a
# --bundle of the arguments runs another (the built-in data: --bundle build/default/Vexil.app).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/Tools/Build.sh" default Vexil GameData
if [ $# -eq 0 ]; then
  set -- --frames 300 --screenshot "$root/build/default/Screenshot.png"
fi
for argument in "$@"; do
  if [ "$argument" = "--bundle" ]; then
    exec "$root/build/default/Vexil.app/Vexil" "$@"
  fi
done
exec "$root/build/default/Vexil.app/Vexil" --bundle "$root/build/default/Game/Bundle" "$@"
