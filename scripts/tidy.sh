#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over the project's own sources and the headers beside them,
# from the compile commands of a configured (not built) folder, build-tidy/. Fails on any finding.
#
#   bash scripts/tidy.sh [JOBS]       JOBS parallel clang-tidy runs (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
jobs="${1:-$(nproc)}"

bash scripts/install-deps.sh lint
command -v run-clang-tidy >/dev/null || { echo "tidy: run-clang-tidy is missing (package clang-tidy)"; exit 2; }
cmake -S . -B build-tidy -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
# The tests are left out: on two cores the sources alone take about five minutes.
folders="platform|toolkit|ads|analytics|data|game|boosters|ui|app|bench"
# Only the findings are printed: not each file's command line, nor the counts of what was suppressed.
status=0
run-clang-tidy -p build-tidy -j "$jobs" -quiet -header-filter="^$root/($folders)/" "^$root/($folders)/" 2>&1 |
  sed -e '/^clang-tidy-[0-9]* .*-p=build-tidy -quiet /d' -e '/^[0-9]* warnings\? generated\.$/d' \
    -e '/^Suppressed [0-9]* warnings/d' -e '/^Use -header-filter=/d' || status=$?
if [[ $status -ne 0 ]]; then
  echo "tidy: findings above"
  exit 1
fi
echo "tidy: no findings"
