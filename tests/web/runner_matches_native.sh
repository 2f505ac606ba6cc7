#!/usr/bin/env bash
# The headless runner built for the browser (WebAssembly under node) prints byte for byte what the native
# runner prints for every example script, traces included: the same game, whatever the compiler and
# standard library. Skips (77) when the web build is not there, unless SHIFTSTACK_WEB_REQUIRED is set.
set -uo pipefail
native="$1"
web="$2"
root="$3"
if [[ ! -f "$web" ]]; then
  echo "no browser build at $web: bash scripts/web.sh makes it"
  [[ -n "${SHIFTSTACK_WEB_REQUIRED:-}" ]] && exit 1
  exit 77
fi
if ! command -v node >/dev/null; then
  echo "skipped: node is not installed (bash scripts/web.sh installs it with the browser build)"
  [[ -n "${SHIFTSTACK_WEB_REQUIRED:-}" ]] && exit 1
  exit 77
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
status=0
for script in "$root"/examples/*.sim; do
  name="$(basename "$script" .sim)"
  # Each example says how it is run: "shiftstack sim --seed N --script ...".
  seed="$(grep -o -m1 -- '--seed [0-9]*' "$script" | cut -d' ' -f2)"
  "$native" sim --seed "${seed:-1}" --script "$script" --trace >"$out/$name.native" 2>&1
  NODE_PATH=/usr/share/nodejs node --no-experimental-fetch "$web" sim --seed "${seed:-1}" --script "$script" --trace \
    >"$out/$name.web" 2>&1
  if cmp -s "$out/$name.native" "$out/$name.web"; then
    echo "$name: $(wc -l <"$out/$name.native") lines, the same"
  else
    echo "$name: the browser build prints otherwise"
    diff "$out/$name.native" "$out/$name.web" | head -n 20
    status=1
  fi
done
exit $status
