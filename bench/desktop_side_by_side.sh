#!/usr/bin/env bash
# The game window side by side with the bare SDL2 program of bench/reference/ (a 540x960 window cleared
# and presented at 60 fps), on the same renderer path, in one virtual display started with -noreset, so
# that no start waits for the server to reset after the last client left. The two take turns: STARTS
# starts of each, alternating, for the time from exec to the first presented frame; then ROUNDS rounds in
# which each in turn (the first of a round alternating too) shows its idle screen for SECONDS_PER_PHASE
# and then plays as long (the game: drags of blocks with xdotool; the reference: 80 rectangles a frame),
# measuring process CPU in each phase and the peak RSS (VmHWM) at the end. Every start counts for the
# first frame. Prints each figure's median and range for both and the ratio of the medians.
# usage: bench/desktop_side_by_side.sh [PROGRAM [REFERENCE]]
#   PROGRAM defaults to build/shiftstack, REFERENCE to bench/bare_sdl_window of the same build folder.
#   RENDERER=software (default: SDL's software renderer, the lowest memory under Xvfb) or RENDERER=opengl;
#   STARTS (5), ROUNDS (3), SECONDS_PER_PHASE (15); DISPLAY_NUMBER=N takes display :N instead of a free one;
#   SEED (3): the game's first seed, the same every round, so that each round's drags meet the same rows
#   (with a seed drawn from the clock, some rounds ended in the second-chance and game-over popups and
#   some did not, which made most of the spread in play CPU and peak memory).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program=${1:-$root/build/shiftstack}
reference=${2:-$(dirname "$program")/bench/bare_sdl_window}
starts=${STARTS:-5}
rounds=${ROUNDS:-3}
seconds=${SECONDS_PER_PHASE:-15}
seed=${SEED:-3}
for tool in Xvfb xdotool; do
  command -v "$tool" > /dev/null || { echo "bench: $tool is missing (bash scripts/install-deps.sh desktop-tests)"; exit 2; }
done
[[ -x "$program" ]] || { echo "bench: build the program first (cmake --build build): $program"; exit 2; }
[[ -x "$reference" ]] || { echo "bench: build the reference first (cmake --build build --target bare_sdl_window): $reference"; exit 2; }

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

if [[ -n "${DISPLAY_NUMBER:-}" ]]; then
  Xvfb ":$DISPLAY_NUMBER" -noreset -screen 0 1280x1280x24 -nolisten tcp > /dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [[ -S /tmp/.X11-unix/X$DISPLAY_NUMBER ]] && break; sleep 0.05; done
  export DISPLAY=":$DISPLAY_NUMBER"
else
  exec {displayfd}> "$work/display"
  Xvfb -displayfd "$displayfd" -noreset -screen 0 1280x1280x24 -nolisten tcp > /dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
  export DISPLAY=":$(head -1 "$work/display")"
fi
export SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data"
if [[ ${RENDERER:-software} == software ]]; then
  export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
else
  export SDL_RENDER_DRIVER=${RENDERER}
fi

# A sleep of the shell's own (read on a pipe that never has data), so that waiting for a first frame
# forks nothing that would take the processor from the program starting.
mkfifo "$work/never"
exec {never}<> "$work/never"
nap() { read -r -t "$1" -u "$never" || true; }

hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hwm_kb() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }

# Starts CMD with its standard error in LOG and waits until LOG holds "first frame presented"; sets pid
# and appends the milliseconds from exec to FIRST_FILE.
launch() {
  local log=$1 first_file=$2
  shift 2
  local t0 t1 lines
  : > "$log"
  t0=$EPOCHREALTIME
  "$@" 2> "$log" > /dev/null &
  pid=$!
  pids+=("$pid")
  for _ in $(seq 20000); do
    mapfile -t lines < "$log"
    [[ "${lines[*]}" == *"first frame presented"* ]] && break
    kill -0 "$pid" 2> /dev/null || { echo "bench: $1 ended before its first frame: $(head -3 "$log")"; exit 1; }
    nap 0.001
  done
  t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f\n", 1000 * (b - a) }' >> "$first_file"
}
stop() {
  kill "$1" 2> /dev/null || true
  wait "$1" 2> /dev/null || true
}
# CPU % of PID over a phase.
measure() {
  local a b
  a=$(ticks "$1")
  sleep "$seconds"
  b=$(ticks "$1")
  awk -v a="$a" -v b="$b" -v hz="$hz" -v t="$seconds" 'BEGIN { printf "%.2f\n", 100 * (b - a) / hz / t }'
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

# The game starts from the same preferences every time: the lesson done beforehand, so the board takes
# every drag.
"$program" sim --seed 3 --prefs "$work/prepared.db" --script "$root/examples/first_launch.sim" > /dev/null
start_game() {
  rm -f "$work"/prefs.db*
  cp "$work/prepared.db" "$work/prefs.db"
  launch "$work/game.log" "$work/game_first" "$program" play --prefs "$work/prefs.db" --seed "$seed"
}
# The reference's play phase begins a second after the idle one ends.
start_reference() {
  launch "$work/reference.log" "$work/reference_first" "$reference" $((4 * seconds + 10)) 80 $((seconds + 3))
}

for _ in $(seq "$starts"); do
  start_game
  stop "$pid"
  start_reference
  stop "$pid"
done

round_of_game() {
  start_game
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -1)
  sleep 2
  measure "$pid" >> "$work/game_idle"
  xdotool mousemove --window "$window" 270 730 click 1
  sleep 2
  drag_for_a_phase "$window" &
  measure "$pid" >> "$work/game_play"
  wait $! 2> /dev/null || true
  hwm_kb "$pid" >> "$work/game_hwm"
  stop "$pid"
}
round_of_reference() {
  start_reference
  sleep 2
  measure "$pid" >> "$work/reference_idle"
  sleep 2
  measure "$pid" >> "$work/reference_play"
  hwm_kb "$pid" >> "$work/reference_hwm"
  stop "$pid"
}
for round in $(seq "$rounds"); do
  if ((round % 2)); then
    round_of_game
    round_of_reference
  else
    round_of_reference
    round_of_game
  fi
done

median() { sort -g "$1" | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
range() { sort -g "$1" | awk '{v[NR] = $1} END {print v[1] "-" v[NR]}'; }
row() {
  local label=$1 game=$work/game_$2 ref=$work/reference_$2
  local ratio
  ratio=$(awk -v a="$(median "$game")" -v b="$(median "$ref")" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "n/a" }')
  printf '%-28s %10s %-19s %10s %-19s %7s\n' "$label" "$(median "$game")" "($(range "$game"))" \
    "$(median "$ref")" "($(range "$ref"))" "$ratio"
}
echo "renderer: game $(grep -o 'drawn with the [a-z0-9_]* renderer' "$work/game.log" | head -1);" \
  "reference $(grep -o 'renderer=[a-z0-9_]*' "$work/reference.log")"
echo "$((starts + rounds)) starts and $rounds rounds of ${seconds} s phases each, taking turns in one display (-noreset)"
printf '%-28s %10s %-19s %10s %-19s %7s\n' figure game "(range)" reference "(range)" ratio
row "first frame (ms from exec)" first
row "idle CPU %" idle
row "play CPU %" play
row "peak RSS (VmHWM, kB)" hwm
