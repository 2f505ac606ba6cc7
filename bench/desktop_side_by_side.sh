#!/usr/bin/env bash
# Side by side in one virtual display: the game window against the bare SDL2 reference program (a
# 540x960 window cleared and presented at 60 fps), both on the same renderer path. Prints, for each, the
# time from exec to the first presented frame, process CPU over 15 s on the idle menu and over 15 s of
# play (scripted drags; the reference draws 80 rectangles a frame meanwhile), peak RSS (VmHWM), and the
# game's ratio to the reference.
# usage: bench/desktop_side_by_side.sh [PROGRAM] [REFERENCE_SOURCE]
#   RENDERER=software (default: SDL's software renderer, the lowest memory under Xvfb) or RENDERER=opengl.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program=${1:-$root/build/shiftstack}
reference_source=${2:-$root/../shared/perf/sdlmin.cpp}
seconds=${SECONDS_PER_PHASE:-15}
for tool in Xvfb xdotool g++ sdl2-config; do
  command -v "$tool" > /dev/null || { echo "bench: $tool is missing (bash scripts/install-deps.sh)"; exit 2; }
done
[[ -x "$program" ]] || { echo "bench: build the program first (cmake --build build): $program"; exit 2; }
[[ -f "$reference_source" ]] || { echo "bench: the reference program's source is not at $reference_source"; exit 2; }

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

g++ -std=c++20 -O2 "$reference_source" -o "$work/sdlmin" $(sdl2-config --cflags --libs)
exec {displayfd}> "$work/display"
Xvfb -displayfd "$displayfd" -screen 0 1280x1280x24 -nolisten tcp > /dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$work/display")"
export SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data"
if [[ ${RENDERER:-software} == software ]]; then
  export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
else
  export SDL_RENDER_DRIVER=${RENDERER}
fi

hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
cpu_pct() { awk -v a="$1" -v b="$2" -v hz="$hz" -v t="$seconds" 'BEGIN { printf "%.2f", 100 * (b - a) / hz / t }'; }
hwm_kb() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }

# Starts CMD with its standard error in a file; waits for MARKER there. Sets pid and first_ms.
launch() {
  local marker=$1 log=$2
  shift 2
  local t0
  t0=$(now_ms)
  "$@" 2> "$log" > /dev/null &
  pid=$!
  pids+=("$pid")
  for _ in $(seq 2000); do grep -q "$marker" "$log" 2> /dev/null && break; sleep 0.005; done
  first_ms=$(($(now_ms) - t0))
}
# CPU % of PID over the phase.
measure() {
  local a b
  a=$(ticks "$1")
  sleep "$seconds"
  b=$(ticks "$1")
  cpu_pct "$a" "$b"
}
# Drags blocks of the board's bottom rows back and forth for the length of a phase.
drag_for_a_phase() {
  local window=$1 end=$(($(date +%s) + seconds)) column=0
  while [[ $(date +%s) -lt $end ]]; do
    local x=$((65 + column * 58)) y=$((743 - (column % 2) * 58))
    xdotool mousemove --window "$window" $x $y mousedown 1 mousemove --window "$window" $((x + 40)) $y \
      sleep 0.05 mousemove --window "$window" $((x + 117)) $y sleep 0.05 mouseup 1
    sleep 0.3
    column=$(((column + 1) % 6))
  done
}

# The game: the lesson done beforehand, so the board takes every drag.
"$program" sim --seed 3 --prefs "$work/prefs.db" --script "$root/examples/first_launch.sim" > /dev/null
launch "first frame presented" "$work/game.log" "$program" play --prefs "$work/prefs.db"
game_first=$first_ms
game_pid=$pid
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" | head -1)
sleep 2
game_idle=$(measure "$game_pid")
xdotool mousemove --window "$window" 270 730 click 1
sleep 2
drag_for_a_phase "$window" &
game_play=$(measure "$game_pid")
wait %drag_for_a_phase 2> /dev/null || true
game_hwm=$(hwm_kb "$game_pid")
renderer=$(grep -o 'drawn with the [a-z0-9_]* renderer' "$work/game.log" | head -1)
kill "$game_pid"

launch "first_frame_ms" "$work/idle.log" "$work/sdlmin" $((seconds + 10)) 0
ref_first=$first_ms
sleep 2
ref_idle=$(measure "$pid")
ref_idle_hwm=$(hwm_kb "$pid")
kill "$pid"
launch "first_frame_ms" "$work/play.log" "$work/sdlmin" $((seconds + 10)) 80
sleep 2
ref_play=$(measure "$pid")
ref_hwm=$(hwm_kb "$pid")
[[ $ref_idle_hwm -gt $ref_hwm ]] && ref_hwm=$ref_idle_hwm
kill "$pid"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "n/a" }'; }
echo "renderer: game $renderer; reference $(grep -o 'renderer=[a-z0-9_]*' "$work/idle.log")"
printf '%-28s %12s %12s %8s\n' figure game reference ratio
printf '%-28s %12s %12s %8s\n' "first frame (ms from exec)" "$game_first" "$ref_first" "$(ratio "$game_first" "$ref_first")"
printf '%-28s %12s %12s %8s\n' "idle menu CPU %" "$game_idle" "$ref_idle" "$(ratio "$game_idle" "$ref_idle")"
printf '%-28s %12s %12s %8s\n' "play CPU %" "$game_play" "$ref_play" "$(ratio "$game_play" "$ref_play")"
printf '%-28s %12s %12s %8s\n' "peak RSS (VmHWM, kB)" "$game_hwm" "$ref_hwm" "$(ratio "$game_hwm" "$ref_hwm")"
