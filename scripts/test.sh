#!/usr/bin/env bash
# Installs what is missing, builds everything into build/ and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

# The desktop tests (label xvfb) play the game window in a virtual display with real input and screenshots.
bash scripts/install-deps.sh desktop-tests
# Tests build without optimisation and with assertions on, in a folder of their own. CI debugs nothing,
# so there the debug information is line tables only, which build in a fifth less time.
# A warning fails the build there (SHIFTSTACK_WERROR).
debug_flags=()
if [[ -n "${CI:-}" ]]; then debug_flags=(-DCMAKE_CXX_FLAGS_DEBUG=-g1 -DSHIFTSTACK_WERROR=ON); fi
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug "${debug_flags[@]}"
cmake --build build-test -j"$(nproc)"
ctest --test-dir build-test --output-on-failure -j"$(nproc)" --output-junit "$PWD/build-test/ctest-results.xml"
# A test that cannot run here (no browser build, no display tools) skips: each is named with its reason.
bash scripts/skipped-tests.sh build-test/ctest-results.xml
