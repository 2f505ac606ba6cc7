#!/usr/bin/env bash
# Fails when an include crosses the layering: the system's folders reach SDL, SQLite, Box2D, emscripten
# and the backends or simulators only through the platform's interfaces, the platform never knows the
# system built on it, and the engine core picks no backend (only the backends include their headers).
# The program (app/), tests and benchmarks may wire backends and simulators.
#
#   include_rules.sh [ROOT]              checks the tree at ROOT (default: this checkout)
#   include_rules.sh --self-test [ROOT]  plants one crossing of each rule in a copy of ROOT's sources and
#                                        checks that each is caught, naming the planted file
set -uo pipefail

system_folders=(game boosters ui toolkit ads analytics data)
backends='platform/(headless|sdl|web|sim)/'

# Prints one line per crossing under the current folder; the status is 1 when there is any.
check_tree() {
  local status=0 hit
  report() {
    echo "include_rules: $1"
    status=1
  }

  local backend_includes="#[[:space:]]*include[[:space:]]*[<\"](SDL|sqlite3\\.h|box2d/|emscripten|$backends)"
  while IFS= read -r hit; do
    report "$hit: the system's code reaches a library or backend directly"
  done < <(grep -rnE "$backend_includes" "${system_folders[@]}" --include='*.h' --include='*.cpp' 2>/dev/null)

  local system_includes='#[[:space:]]*include[[:space:]]*"(game|boosters|ui|toolkit|ads|analytics|data|app|tests|bench)/'
  while IFS= read -r hit; do
    report "$hit: the platform includes the system built on it"
  done < <(grep -rnE "$system_includes" platform --include='*.h' --include='*.cpp' 2>/dev/null)

  # Only the backends themselves may include SDL or emscripten inside the platform.
  while IFS= read -r hit; do
    report "$hit: SDL or emscripten outside the sdl/ and web/ backends"
  done < <(grep -rnE '#[[:space:]]*include[[:space:]]*[<"](SDL|emscripten)' platform --include='*.h' --include='*.cpp' 2>/dev/null |
    grep -vE '^platform/(sdl|web)/')

  # The engine core and the interfaces leave the choice of backend to the program's wiring.
  while IFS= read -r hit; do
    report "$hit: a backend or simulator header outside the backends"
  done < <(grep -rnE "#[[:space:]]*include[[:space:]]*[<\"]$backends" platform --include='*.h' --include='*.cpp' 2>/dev/null |
    grep -vE "^$backends")

  return $status
}

# Plants each crossing in a fresh copy of the sources at $1, made in the empty folder $2.
self_test() {
  local source="$1" copy="$2" failures=0
  local file include expected
  # One planted include a row: the file it goes into, the include, and the rule that must catch it.
  local plants=(
    'platform/scene/planted.h|#include "platform/sim/android_device.h"|a backend or simulator header outside the backends'
    'platform/device/planted.cpp|#include "platform/headless/headless_engine.h"|a backend or simulator header outside the backends'
    'platform/gui/planted.h|#include <SDL.h>|SDL or emscripten outside the sdl/ and web/ backends'
    'platform/core/planted.h|#include "game/board.h"|the platform includes the system built on it'
    'toolkit/planted.cpp|#include "platform/sim/android_device.h"|the system'"'"'s code reaches a library or backend directly'
  )
  for plant in "${plants[@]}"; do
    IFS='|' read -r file include expected <<<"$plant"
    rm -rf "${copy:?}"/*
    cp -r "$source/platform" "$copy/"
    for folder in "${system_folders[@]}"; do cp -r "$source/$folder" "$copy/"; done
    if ! (cd "$copy" && check_tree >/dev/null); then
      echo "include_rules self-test: the copy of $source fails before anything is planted"
      return 1
    fi
    echo "$include" >"$copy/$file"
    local output
    output=$(cd "$copy" && check_tree)
    if [[ $? -ne 1 || "$output" != "include_rules: $file:1:$include: $expected" ]]; then
      echo "include_rules self-test: '$include' in $file was not caught as '$expected'; the check said:"
      echo "${output:-(nothing)}"
      failures=$((failures + 1))
    fi
  done
  if [[ $failures -eq 0 ]]; then
    echo "include_rules self-test: each of ${#plants[@]} planted crossings was caught, naming its file"
    return 0
  fi
  return 1
}

if [[ "${1:-}" == "--self-test" ]]; then
  source=$(cd "${2:-$(dirname "$0")/../..}" && pwd) || exit 2
  copy=$(mktemp -d) || exit 2
  trap 'rm -rf "$copy"' EXIT
  self_test "$source" "$copy"
  exit $?
fi

cd "${1:-$(dirname "$0")/../..}" || exit 2
check_tree
status=$?
if [[ $status -eq 0 ]]; then
  echo "include_rules: every include keeps to the layering"
fi
exit $status
