#!/usr/bin/env bash
# The installed program finds its own files in every mode, wherever its install tree is moved, with the
# checkout out of its reach: `sim` plays a script and `autoplay` (in two jobs) plays games exactly as the
# build's program does, and `play` hands over to the window program installed beside it; with no assets
# folder every mode prints one line naming the places it looked and exits 2 before any engine starts. No
# path of the checkout is compiled into the program.
# usage: installed_program.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build_dir=$(cd "$1" && pwd) || exit 2
source_dir=$(cd "$2" && pwd) || exit 2
program="$build_dir/shiftstack"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}
pass() { echo "ok: $1"; }

# Runs a program from / with $SHIFTSTACK_ASSETS as given ("-" for unset), so neither the checkout, the
# build folder nor the working folder can lend it files.
run() {
  local assets=$1
  shift
  if [[ $assets == - ]]; then
    (cd / && env -u SHIFTSTACK_ASSETS "$@")
  else
    (cd / && SHIFTSTACK_ASSETS=$assets "$@")
  fi
}

if ! cmake --install "$build_dir" --prefix "$work/prefix" > "$work/install.log" 2>&1; then
  echo "FAIL: cmake --install: $(tail -3 "$work/install.log")"
  exit 1
fi
# The install tree alone, somewhere else: the prefix it was installed to is gone.
mv "$work/prefix" "$work/moved"
installed="$work/moved/bin/shiftstack"

# Where user namespaces allow, the installed program runs with the build folder and the checkout hidden
# behind empty folders, as on a machine where the checkout was moved away.
hide=(unshare --map-root-user --mount bash -c \
  'for folder in "$0" "$1"; do mount -t tmpfs tmpfs "$folder" || exit 1; done; shift; exec "$@"' \
  "$build_dir" "$source_dir")
if "${hide[@]}" test ! -e "$source_dir/CMakeLists.txt" 2> /dev/null; then
  pass "the checkout is out of the installed program's reach"
else
  hide=()
  echo "installed_program: no user namespaces here; the checkout stays in place (the check below of the program's data still holds)"
fi

if objcopy -O binary --only-section=.rodata "$installed" "$work/rodata" 2> /dev/null &&
  ! grep -qF "$source_dir/assets" "$work/rodata"; then
  pass "the program holds no path to the checkout's assets"
else
  fail "the program's read-only data names $source_dir/assets (or objcopy could not read it)"
fi

script="$work/first_launch.sim"
cp "$source_dir/examples/first_launch.sim" "$script"
if ! run - "$program" sim --script "$script" > "$work/build_sim.txt" ||
  ! run - "$program" autoplay --games 2 --jobs 2 > "$work/build_autoplay.txt" 2> /dev/null; then
  echo "FAIL: the build's own program does not run from /"
  exit 1
fi
run - "${hide[@]}" "$installed" sim --script "$script" > "$work/installed_sim.txt" 2> "$work/installed_sim.err"
sim_status=$?
events=$(grep -c '^event' "$work/installed_sim.txt")
if [[ $sim_status -eq 0 && $events -gt 0 ]] && cmp -s "$work/build_sim.txt" "$work/installed_sim.txt" &&
  [[ ! -s "$work/installed_sim.err" ]]; then
  pass "the moved install's sim prints what the build's does ($events events), nothing on stderr"
else
  fail "the moved install's sim: status $sim_status, $events events, stderr '$(head -2 "$work/installed_sim.err")'," \
    "differences: $(diff "$work/build_sim.txt" "$work/installed_sim.txt" | head -3)"
fi

run - "${hide[@]}" "$installed" autoplay --games 2 --jobs 2 > "$work/installed_autoplay.txt" 2> "$work/installed_autoplay.err"
autoplay_status=$?
if [[ $autoplay_status -eq 0 && -s "$work/installed_autoplay.txt" ]] &&
  cmp -s "$work/build_autoplay.txt" "$work/installed_autoplay.txt" && [[ ! -s "$work/installed_autoplay.err" ]]; then
  pass "the moved install's autoplay in two jobs gives the build's figures"
else
  fail "the moved install's autoplay: status $autoplay_status, stderr '$(head -2 "$work/installed_autoplay.err")'," \
    "differences: $(diff "$work/build_autoplay.txt" "$work/installed_autoplay.txt" | head -3)"
fi

# play hands its arguments to the installed window program beside it, which needs no display to refuse them.
run - "${hide[@]}" "$installed" play --no-such-option 1 > "$work/play.out" 2> "$work/play.err" < /dev/null
play_status=$?
if [[ $play_status -eq 2 && ! -s "$work/play.out" ]] && grep -q "^shiftstack play: unknown option '--no-such-option'" "$work/play.err" &&
  grep -q '^usage: shiftstack play ' "$work/play.err"; then
  pass "the moved install's play hands over to its window program"
else
  fail "the moved install's play --no-such-option: status $play_status, stderr '$(head -2 "$work/play.err")'"
fi

# $SHIFTSTACK_ASSETS points a program that has no assets of its own at a folder.
mkdir -p "$work/alone/bin"
cp "$installed" "$work/alone/bin/shiftstack"
alone="$work/alone/bin/shiftstack"
run "$work/moved/share/shiftstack/assets" "$alone" sim --script "$script" > "$work/env_sim.txt" 2> /dev/null
if cmp -s "$work/build_sim.txt" "$work/env_sim.txt"; then
  pass "\$SHIFTSTACK_ASSETS gives a program without assets of its own the build's output"
else
  fail "with \$SHIFTSTACK_ASSETS: $(diff "$work/build_sim.txt" "$work/env_sim.txt" | head -3)"
fi

# A headless program copied without its window program says what play misses, and still plays sim above.
run "$work/moved/share/shiftstack/assets" "$alone" play > "$work/alone_play.out" 2> "$work/alone_play.err" < /dev/null
alone_status=$?
if [[ $alone_status -eq 2 && ! -s "$work/alone_play.out" ]] &&
  [[ "$(cat "$work/alone_play.err")" == "shiftstack play: cannot start the window program $work/alone/bin/shiftstack-play: No such file or directory" ]]; then
  pass "play without the window program beside it: one line naming it, status 2"
else
  fail "play without the window program: status $alone_status, stderr '$(head -2 "$work/alone_play.err")'"
fi

# Without an assets folder: one line, status 2, nothing on stdout, whatever the mode.
prefix="shiftstack: no assets folder found (one holding AppSettings.json); looked in"
nowhere="$prefix \$SHIFTSTACK_ASSETS (not set), $work/alone/bin/assets, $work/alone/share/shiftstack/assets"
# play too: the lookup comes before any window, so no display is needed.
commands=("sim --script $script" "autoplay --games 1" "play")
mkdir -p "$work/empty"
for command in "${commands[@]}"; do
  for assets in - "$work/empty"; do
    expected=$nowhere
    [[ $assets != - ]] && expected="$prefix \$SHIFTSTACK_ASSETS ($work/empty)"
    # shellcheck disable=SC2086 # the command's words
    run "$assets" "$alone" $command > "$work/none.out" 2> "$work/none.err" < /dev/null
    status=$?
    if [[ $status -eq 2 && ! -s "$work/none.out" && "$(cat "$work/none.err")" == "$expected" ]]; then
      pass "'$command' without assets (\$SHIFTSTACK_ASSETS ${assets/#-/unset}): one line, status 2"
    else
      fail "'$command' without assets (\$SHIFTSTACK_ASSETS ${assets/#-/unset}): status $status, stderr:" \
        "$(head -3 "$work/none.err"), stdout: $(head -c 200 "$work/none.out")"
    fi
  done
done

if [[ $failures -gt 0 ]]; then
  echo "installed_program: $failures failed"
  exit 1
fi
echo "installed_program: all passed"
