#!/usr/bin/env bash
# Fails, listing the places, when a C++ file of the repository is not formatted as .clang-format says.
# `clang-format -i FILE` formats one; a table aligned by hand keeps its columns between
# `// clang-format off` and `// clang-format on`.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh lint
command -v clang-format >/dev/null || { echo "check-format: clang-format is missing (package clang-format)"; exit 2; }
if ! git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror; then
  echo "check-format: the files above are not formatted (clang-format -i FILE)"
  exit 1
fi
echo "check-format: every C++ file is formatted"
