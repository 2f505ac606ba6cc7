#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j"$(nproc)"
build/shiftstack sim --seed 3 --script examples/first_launch.sim
