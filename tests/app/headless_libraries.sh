#!/usr/bin/env bash
# The headless program and the headless tests start without SDL and its companion libraries and without
# OpenSSL's libcrypto: `shiftstack` has none of them among the libraries it is linked with (ldd: the whole
# closure), and a running `sim`, waiting for its first command, has none mapped (which would catch a
# library opened at run time too). The window program is checked to link SDL, so the check is shown to
# see what it looks for.
# usage: headless_libraries.sh PROGRAM WINDOW_PROGRAM [HEADLESS_BINARY...]
set -uo pipefail
program=$1
window=$2
shift 2
forbidden='lib(SDL2|crypto)'
work=$(mktemp -d)
runner=""
cleanup() {
  [[ -n "$runner" ]] && kill "$runner" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}
pass() { echo "ok: $1"; }

# The names of the shared libraries FILE is linked with, directly or through others.
linked() { ldd "$1" | awk '{print $1}'; }

if linked "$window" | grep -qE "^libSDL2-2\\.0"; then
  pass "the window program links SDL, as the check expects to see"
else
  fail "the window program $window does not link SDL (or ldd cannot read it): the check would see nothing"
fi
for binary in "$program" "$@"; do
  found=$(linked "$binary" | grep -E "$forbidden" | tr '\n' ' ')
  if [[ -z "$found" ]]; then
    pass "$(basename "$binary") links no SDL library and no libcrypto"
  else
    fail "$(basename "$binary") links $found"
  fi
done

# The runner, started with the program's own files and waiting on a pipe for its first command.
mkfifo "$work/commands"
"$program" sim < "$work/commands" > "$work/out" 2> "$work/err" &
runner=$!
exec {commands}> "$work/commands"
mapped=""
for _ in $(seq 500); do
  mapped=$(awk '$6 ~ /\.so/ {print $6}' "/proc/$runner/maps" 2> /dev/null | sort -u)
  grep -q 'libstdc++' <<< "$mapped" && break
  sleep 0.01
done
# What start-up opens comes before the first command is read.
sleep 0.3
mapped=$(awk '$6 ~ /\.so/ {print $6}' "/proc/$runner/maps" 2> /dev/null | sort -u)
echo quit >&"$commands"
exec {commands}>&-
wait "$runner"
status=$?
runner=""
found=$(grep -E "/$forbidden" <<< "$mapped" | tr '\n' ' ')
if [[ $status -ne 0 ]] || ! grep -q 'libstdc++' <<< "$mapped"; then
  fail "sim did not run from a pipe (status $status, stderr $(head -2 "$work/err")) or its maps could not be read"
elif [[ -n "$found" ]]; then
  fail "sim waiting for its first command has mapped $found"
else
  pass "sim waiting for its first command maps $(wc -l <<< "$mapped") libraries, none of them SDL or libcrypto"
fi

if [[ $failures -gt 0 ]]; then
  echo "headless_libraries: $failures failed"
  exit 1
fi
echo "headless_libraries: all passed"
