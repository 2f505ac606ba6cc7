#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (leak checks on) and runs the
# whole suite, the fuzz corpus replays included.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# In CI a warning fails the build, as in scripts/test.sh.
werror=()
if [[ -n "${CI:-}" ]]; then werror=(-DSHIFTSTACK_WERROR=ON); fi
cmake --preset asan-ubsan "${werror[@]}"
cmake --build --preset asan-ubsan -j"$(nproc)"
ctest --preset asan-ubsan -j"$(nproc)"
