#!/usr/bin/env bash
# What the headless runner costs before it plays anything, and how fast it plays an idle game: the shared
# libraries `shiftstack sim` has mapped while it waits for its first command, the time and peak RSS of a
# run whose only command is `quit` (medians and ranges of RUNS runs), and the 600 s idle script (`wait 600`,
# start-up included) as times real time.
# usage: bench/headless_startup.sh [PROGRAM]      RUNS=N (default 41) runs of each; CORE=N runs them all on
#   that processor (taskset), since on a loaded machine the figures follow the core more than the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program=${1:-$root/build/shiftstack}
runs=${RUNS:-41}
if [[ -n "${CORE:-}" && -z "${HEADLESS_STARTUP_PINNED:-}" ]]; then
  HEADLESS_STARTUP_PINNED=1 exec taskset -c "$CORE" bash "$0" "$@"
fi
[[ -x "$program" ]] || { echo "bench: build the program first (cmake --build build): $program"; exit 2; }
[[ -x /usr/bin/time ]] || { echo "bench: /usr/bin/time is missing (Debian's time package)"; exit 2; }

work=$(mktemp -d)
runner=""
cleanup() {
  [[ -n "$runner" ]] && kill "$runner" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
echo quit > "$work/quit.sim"
echo "wait 600" > "$work/idle.sim"

# The runner waiting for its first command on a pipe: what it has mapped by then.
mkfifo "$work/commands"
"$program" sim < "$work/commands" > /dev/null &
runner=$!
exec {commands}> "$work/commands"
for _ in $(seq 200); do
  grep -q 'libstdc++' "/proc/$runner/maps" 2> /dev/null && break
  sleep 0.01
done
sleep 0.2
libraries=$(awk '$6 ~ /\.so/ {print $6}' "/proc/$runner/maps" | sort -u)
echo quit >&"$commands"
exec {commands}>&-
wait "$runner" || true
runner=""

# Median, lowest and highest of the numbers on standard input, one a line.
stats() { sort -g | awk '{v[NR] = $1} END {printf "%s (%s to %s)", v[int((NR + 1) / 2)], v[1], v[NR]}'; }
elapsed_ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f\n", 1000 * (b - a) }'; }

: > "$work/start_ms"
: > "$work/start_kb"
: > "$work/idle_x"
for _ in $(seq "$runs"); do
  a=$EPOCHREALTIME
  "$program" sim --script "$work/quit.sim" > /dev/null
  b=$EPOCHREALTIME
  elapsed_ms "$a" "$b" >> "$work/start_ms"
  /usr/bin/time -f '%M' -o "$work/kb" "$program" sim --script "$work/quit.sim" > /dev/null
  cat "$work/kb" >> "$work/start_kb"
  a=$EPOCHREALTIME
  "$program" sim --script "$work/idle.sim" > /dev/null
  b=$EPOCHREALTIME
  awk -v a="$a" -v b="$b" 'BEGIN { printf "%.0f\n", 600 / (b - a) }' >> "$work/idle_x"
done

sdl_like=$(grep -cE 'libSDL2|libcrypto' <<< "$libraries" || true)
echo "program: $program"
echo "shared libraries mapped while waiting for the first command: $(wc -l <<< "$libraries")," \
  "of them SDL or libcrypto: $sdl_like"
echo "start-up to quit, ms (median, range of $runs): $(stats < "$work/start_ms")"
echo "start-up to quit, peak RSS kB:              $(stats < "$work/start_kb")"
echo "600 s idle script, times real time:         $(stats < "$work/idle_x")"
