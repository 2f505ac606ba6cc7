#!/usr/bin/env bash
# Every command prints its usage with its options on standard output for --help and -h and exits 0, with
# neither the program's files nor a display at hand; a command line it cannot run still exits 2 with the
# usage on standard error and nothing on standard output.
# usage: command_help.sh PROGRAM
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}
pass() { echo "ok: $1"; }

# From /, with no assets folder and no display, so help cannot lean on either.
run() { (cd / && env -u DISPLAY -u WAYLAND_DISPLAY SHIFTSTACK_ASSETS="$work/none" "$program" "$@") > "$work/out" 2> "$work/err"; }
# With the program's own files, which it looks for before it reads the command line.
run_with_assets() { (cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u SHIFTSTACK_ASSETS "$program" "$@") > "$work/out" 2> "$work/err"; }

declare -A options=(
  [sim]="--seed --prefs --date --script --trace"
  [autoplay]="--games --board --seed --policy --boosters --second-chance --jobs --report"
  [play]="--board --seed --prefs --size --fullscreen --script --screenshot --after"
)
run --help
commands="sim autoplay"
# A build without the window has no play.
grep -q '^usage: shiftstack play' "$work/out" && commands+=" play"

for command in $commands; do
  for flag in --help -h; do
    run "$command" "$flag"
    status=$?
    missing=""
    for option in ${options[$command]}; do grep -q -- "^ *$option " "$work/out" || missing+=" $option"; done
    if [[ $status -eq 0 && ! -s "$work/err" ]] && head -1 "$work/out" | grep -q "^usage: shiftstack $command " &&
      [[ -z "$missing" ]]; then
      pass "$command $flag prints its usage and every option"
    else
      fail "$command $flag: status $status, options not described:${missing:- none}, stderr: $(head -2 "$work/err")"
    fi
  done
  run_with_assets "$command" --no-such-option 1
  status=$?
  if [[ $status -eq 2 && ! -s "$work/out" ]] && grep -q "unknown option '--no-such-option'" "$work/err" &&
    grep -q "^usage: shiftstack $command " "$work/err"; then
    pass "$command with an unknown option exits 2 with the usage on stderr"
  else
    fail "$command --no-such-option 1: status $status, stdout $(wc -c < "$work/out") bytes, stderr: $(head -2 "$work/err")"
  fi
done

run --help
status=$?
listed=$(grep -c '^usage: shiftstack ' "$work/out")
if [[ $status -eq 0 && $listed -eq $(wc -w <<< "$commands") ]]; then pass "--help lists the $listed commands"; else
  fail "--help: status $status, $listed usages"; fi
run
status=$?
if [[ $status -eq 2 && ! -s "$work/out" ]] && grep -q '^usage: shiftstack sim ' "$work/err"; then
  pass "no command exits 2 with the usages on stderr"
else
  fail "no command: status $status"
fi

if [[ $failures -gt 0 ]]; then
  echo "command_help: $failures failed"
  exit 1
fi
echo "command_help: all passed"
