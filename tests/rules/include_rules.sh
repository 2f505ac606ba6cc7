#!/usr/bin/env bash
# Fails when an include crosses the layering: the system's folders reach SDL, SQLite, Box2D, emscripten
# and the backends or simulators only through the platform's interfaces, and the platform never knows
# the system built on it. The program (app/), tests and benchmarks may wire backends and simulators.
set -uo pipefail
root="${1:-$(dirname "$0")/../..}"
cd "$root" || exit 2

status=0
report() {
  echo "include_rules: $1"
  status=1
}

system_folders=(game boosters ui toolkit ads analytics data)
backend_includes='#[[:space:]]*include[[:space:]]*[<"](SDL|sqlite3\.h|box2d/|emscripten|platform/(sim|headless|sdl|web)/)'
while IFS= read -r hit; do
  report "$hit: the system's code reaches a library or backend directly"
done < <(grep -rnE "$backend_includes" "${system_folders[@]}" --include='*.h' --include='*.cpp' 2>/dev/null)

system_includes='#[[:space:]]*include[[:space:]]*"(game|boosters|ui|toolkit|ads|analytics|data|app|tests|bench)/'
while IFS= read -r hit; do
  report "$hit: the platform includes the system built on it"
done < <(grep -rnE "$system_includes" platform --include='*.h' --include='*.cpp' 2>/dev/null)

# Only the backends themselves may include SDL or emscripten inside the platform.
while IFS= read -r hit; do
  report "$hit: SDL or emscripten outside the sdl/ and web/ backends"
done < <(grep -rnE '#[[:space:]]*include[[:space:]]*[<"](SDL|emscripten)' platform --include='*.h' --include='*.cpp' 2>/dev/null |
  grep -vE '^platform/(sdl|web)/')

if [[ $status -eq 0 ]]; then
  echo "include_rules: every include keeps to the layering"
fi
exit $status
