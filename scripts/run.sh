#!/usr/bin/env bash
# Installs what is missing, builds the program into build/ and opens the game window; on a machine
# without a display it says so and plays the first-launch example headless instead. Only the program (and
# the window program its play execs), the assets and font are built (not the tests), so that the first
# start on a new machine is quick.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
start=$(date +%s)
cmake -S . -B build -G Ninja
cmake --build build -j"$(nproc)" --target shiftstack
echo "run: built build/shiftstack and build/shiftstack-play in $(( $(date +%s) - start )) s"
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec build/shiftstack play "$@"
fi
echo "run: no display (DISPLAY and WAYLAND_DISPLAY are not set): playing examples/first_launch.sim headless instead"
build/shiftstack sim --seed 3 --script examples/first_launch.sim
