#!/usr/bin/env bash
# Installs what is missing, builds into build/ and opens the game window; on a machine without a display
# it says so and plays the first-launch example headless instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j"$(nproc)"
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec build/shiftstack play "$@"
fi
echo "run: no display (DISPLAY and WAYLAND_DISPLAY are not set): playing examples/first_launch.sim headless instead"
build/shiftstack sim --seed 3 --script examples/first_launch.sim
