#!/usr/bin/env bash
# Runs the browser build's tail-call probe (build-web/probe/tail_call_probe.js) under node. Skips (77)
# when the web build or node is not there, unless SHIFTSTACK_WEB_REQUIRED is set.
set -uo pipefail
probe="$1"
if [[ ! -f "$probe" ]] || ! command -v node >/dev/null; then
  echo "skipped: no browser build at $probe, or no node: bash scripts/web.sh makes both"
  [[ -n "${SHIFTSTACK_WEB_REQUIRED:-}" ]] && exit 1
  exit 77
fi
exec node --no-experimental-fetch "$probe"
