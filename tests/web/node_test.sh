#!/usr/bin/env bash
# Runs one of the browser tests under node: node_test.sh SCRIPT ARGS... Where node is not installed (a
# machine that never built the browser version) the test skips (77) with its reason, unless
# SHIFTSTACK_WEB_REQUIRED is set (CI), where a missing node is a failure.
set -uo pipefail
if ! command -v node >/dev/null; then
  echo "skipped: node is not installed (bash scripts/web.sh installs it with the browser build)"
  [[ -n "${SHIFTSTACK_WEB_REQUIRED:-}" ]] && exit 1
  exit 77
fi
exec node "$@"
