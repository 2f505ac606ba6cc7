#!/usr/bin/env bash
# Builds the toolkit's tests with ThreadSanitizer and runs those that take SDK callbacks on other threads.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build-tsan -G Ninja -DSHIFTSTACK_TSAN=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-tsan -j"$(nproc)" --target toolkit_tests
TSAN_OPTIONS="halt_on_error=1" ctest --test-dir build-tsan --output-on-failure -R 'Threaded'
