#!/usr/bin/env bash
# Installs what is missing, builds the application and the game's data (no tests) and runs the game: the player
# loads "Overworld". Without arguments: with a display, the game opens in a window for a person to play with the
# mouse (a click is a touch, a drag a finger's move) until the window closes; without one, journey 1 is played
# headless by the play-through bot (a fresh profile, the tutorial's lessons, the first run to its end and back on
# the boat: build/default/FirstStart.record, its saves under build/default/FirstStart), then the program renders
# the boat the journey ended on, from the profile it saved ("Continue" tapped, Content/Game/FirstStartContinue.json),
# into build/default/Screenshot.png. The terminal shows each step and where it wrote; the build's output goes to
# build/default/Build.log and the game's console to build/default/FirstStart.log. Arguments replace
# all that (e.g. --frames 600 --screenshot shot.png, --headless, --level DungeonRun). The game's bundle is
# build/default/Game/Bundle; a --bundle of the arguments runs another (the built-in data: --bundle
# build/default/Vexil.app).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/default"
bundle="$build/Game/Bundle"
if [ $# -eq 0 ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    "$root/Tools/Build.sh" default Vexil GameData
    exec "$build/Vexil.app/Vexil" --bundle "$bundle"
  fi
  # A few lines on the terminal; what the build and the game print goes to a log each, shown when a step fails.
  mkdir -p "$build"
  run_log_step() {
    local log=$1
    shift
    if ! "$@" >>"$log" 2>&1; then
      echo "Failed; the last lines of $log:" >&2
      tail -n 40 "$log" >&2
      exit 1
    fi
  }
  echo "Building the program, the play-through bot and the game's data (log: $build/Build.log)"
  : >"$build/Build.log"
  run_log_step "$build/Build.log" "$root/Tools/Build.sh" default Vexil PlayThroughTool GameData
  echo "Playing journey 1 headless: the first start's lessons, the first run, back on the boat" \
    "(the game's console: $build/FirstStart.log)"
  rm -rf "$build/FirstStart"
  : >"$build/FirstStart.log"
  run_log_step "$build/FirstStart.log" "$build/Vexil.app/PlayThrough" --bundle "$bundle" --journey first-start \
    --root "$build/FirstStart" --record "$build/FirstStart.record"
  echo "The journey's record: $build/FirstStart.record; its saves: $build/FirstStart"
  echo "Drawing the boat the journey ended on"
  run_log_step "$build/FirstStart.log" env VEXIL_ROOT="$build/FirstStart" "$build/Vexil.app/Vexil" \
    --bundle "$bundle" --headless --seed 1 --virtual-clock --frames 600 \
    --input "$root/Content/Game/FirstStartContinue.json" --screenshot "$build/Screenshot.png"
  echo "The screenshot: $build/Screenshot.png"
  exit 0
fi
"$root/Tools/Build.sh" default Vexil GameData
for argument in "$@"; do
  if [ "$argument" = "--bundle" ]; then
    exec "$build/Vexil.app/Vexil" "$@"
  fi
done
exec "$build/Vexil.app/Vexil" --bundle "$bundle" "$@"
