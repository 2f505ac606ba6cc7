#!/usr/bin/env bash
# End-to-end tests of the desktop game in a virtual X display: the window opens, the menu shows, real
# mouse input (xdotool) starts a game and moves a block, a resize refits the board, preferences outlive
# the program, a script plays in the window as in the headless runner, SIGTERM ends the program cleanly.
# A game closed with the window is offered again on the next launch and comes back as it was left.
# Escape on the menu asks whether to quit and its quit button ends the program; a game without --seed logs
# the seed it drew. An idle menu presents no new frames and, its pictures cached, never loads the image
# library; the installed program finds its own assets.
# usage: desktop_e2e.sh PROGRAM SOURCE_DIR BUILD_DIR. Exits 77 (skipped) without Xvfb, xdotool, ImageMagick
# or python3 (which closes the window as a window manager would).
set -uo pipefail
program=$1
source_dir=$2
build_dir=$3
for tool in Xvfb xdotool convert compare import python3; do
  command -v "$tool" > /dev/null || { echo "desktop_e2e: $tool is missing: skipped"; exit 77; }
done
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2> /dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}
pass() { echo "ok: $1"; }

# Xvfb picks a free display and writes its number.
exec {displayfd}> "$work/display"
Xvfb -displayfd "$displayfd" -screen 0 1280x1280x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$work/display")"
export SDL_AUDIODRIVER=dummy
# Under AddressSanitizer: the X11, D-Bus and GL libraries SDL loads keep memory past exit, some in modules
# already unloaded then, which no suppression can name; the unit tests check the backend's own leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache"

# Starts the program in the background; waits for its window and sets window.
start() {
  "$program" play "$@" > "$work/out.txt" 2> "$work/err.txt" &
  app_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" 2> /dev/null | head -1)
}
# Ends the program with SIGTERM; sets status to its exit status.
stop() {
  kill -TERM "$app_pid"
  wait "$app_pid"
  status=$?
  app_pid=""
}
shot() { import -window "$window" "$1"; }
# Mean colour of a square of side 2R around (X, Y) in window pixels, as "r g b" in 0..255.
mean_colour() {
  local file=$1 x=$2 y=$3 r=$4
  convert "$file" -crop "$((2 * r))x$((2 * r))+$((x - r))+$((y - r))" +repage -resize 1x1! -depth 8 \
    -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" info:
}
# Whether two "r g b" colours differ by more than 40 on some channel.
differ() {
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, p); split(b, q); for (i = 1; i <= 3; ++i) { d = p[i] - q[i];
    if (d > 40 || d < -40) exit 0 } exit 1 }'
}
changed_pixels() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
# Waits (up to 15 s) until two pictures of the window half a second apart are the same: the turn is over
# however slowly a loaded machine plays it.
wait_still() {
  shot "$work/still_a.png"
  for _ in $(seq 30); do
    sleep 0.5
    shot "$work/still_b.png"
    [[ $(changed_pixels "$work/still_a.png" "$work/still_b.png") == 0 ]] && return
    mv "$work/still_b.png" "$work/still_a.png"
  done
}

# Where the layout puts things in the default 540x960 window (interface reference 1080x1920 at half
# scale): the start button 240 pixels below the centre, continue 90 above it (shown while a game is
# kept); the small board's cell (column, row) centre. The board fills the room between the top bar (170
# pixels) and the booster bar over the banner's room (its top 184 pixels above the bottom): 51.37 pixels a
# cell, the board's frame and preview row centred in that room.
start_x=270
start_y=720
continue_x=270
continue_y=630
# The quit question's quit button, right of the centre and a little below it.
quit_x=355
quit_y=510
cell_x() { echo $((90 + $1 * 5137 / 100)); }
cell_y() { echo $((670 - $1 * 5137 / 100)); }

# --- without a display: one line, status 2
env -u DISPLAY -u WAYLAND_DISPLAY "$program" play > "$work/nodisplay.out" 2> "$work/nodisplay.err"
nodisplay=$?
if [[ $nodisplay -eq 2 && $(wc -l < "$work/nodisplay.err") -eq 1 ]]; then
  pass "without a display: $(cat "$work/nodisplay.err")"
else
  fail "without a display the program exited $nodisplay with: $(cat "$work/nodisplay.err")"
fi

# --- the menu, a game started and a block moved with the mouse, a resize, SIGTERM
prefs="$work/prefs.db"
start --prefs "$prefs" --screenshot "$work/menu_own.png" --after 1
if [[ -n "$window" ]]; then pass "the window opens"; else fail "no window within 20 s"; fi
sleep 2
shot "$work/menu.png"
colours=$(convert "$work/menu.png" -format %k info:)
size=$(convert "$work/menu.png" -format %wx%h info:)
if [[ $size == 540x960 && $colours -gt 50 ]]; then pass "the menu is drawn ($size, $colours colours)"; else
  fail "the menu screenshot is $size with $colours colours"; fi
if [[ -s "$work/menu_own.png" ]] && [[ $(changed_pixels "$work/menu_own.png" "$work/menu.png") -lt 2000 ]]; then
  pass "--screenshot writes what the window shows"
else
  fail "--screenshot did not write the window's picture"
fi
button=$(mean_colour "$work/menu.png" $start_x $start_y 20)
beside=$(mean_colour "$work/menu.png" $((start_x + 180)) $start_y 20)
if differ "$button" "$beside"; then pass "the start button stands where the layout puts it ($button against $beside)"; else
  fail "no start button at ($start_x, $start_y): $button against $beside beside it"; fi

xdotool mousemove --window "$window" $start_x $start_y click 1
sleep 2
shot "$work/game.png"
if [[ $(changed_pixels "$work/menu.png" "$work/game.png") -gt 20000 ]]; then pass "pressing start leaves the menu"; else
  fail "pressing start changed nothing"; fi

# The lesson's block: the 3-cell block of row 1 (columns 2 to 4) goes to the right end.
drag() {
  xdotool mousemove --window "$window" "$1" "$2" mousedown 1
  local steps=6
  for i in $(seq $steps); do
    sleep 0.03
    xdotool mousemove --window "$window" $(($1 + ($3 - $1) * i / steps)) $(($2 + ($4 - $2) * i / steps))
  done
  sleep 0.05
  xdotool mouseup 1
}
drag "$(cell_x 3)" "$(cell_y 1)" "$(cell_x 4)" "$(cell_y 1)"
sleep 0.2
drag "$(cell_x 3)" "$(cell_y 1)" "$(cell_x 5)" "$(cell_y 1)"
sleep 4
shot "$work/moved.png"
board_before=$(convert "$work/game.png" -crop 500x620+20+170 +repage png:- | md5sum)
board_after=$(convert "$work/moved.png" -crop 500x620+20+170 +repage png:- | md5sum)
score_before=$(convert "$work/game.png" -crop 120x50+85+105 +repage png:- | md5sum)
score_after=$(convert "$work/moved.png" -crop 120x50+85+105 +repage png:- | md5sum)
if [[ $board_before != "$board_after" ]]; then pass "dragging a block changes the board"; else fail "the drag left the board as it was"; fi
if [[ $score_before != "$score_after" ]]; then pass "the cleared row changes the score label"; else fail "the score label did not change"; fi

xdotool windowsize "$window" 720 960
sleep 2
shot "$work/wide.png"
wide=$(convert "$work/wide.png" -format %wx%h info:)
# The board stays centred: its frame's colour at the same distance left and right of the middle.
left=$(mean_colour "$work/wide.png" $((360 - 243)) 480 3)
right=$(mean_colour "$work/wide.png" $((360 + 243)) 480 3)
old_edge=$(mean_colour "$work/moved.png" $((270 - 243)) 480 3)
if [[ $wide == 720x960 ]] && ! differ "$left" "$right" && ! differ "$left" "$old_edge"; then
  pass "a resize refits the board (centred in $wide)"
else
  fail "after the resize the picture is $wide, the board's edges read $left and $right (was $old_edge)"
fi

stop
if [[ $status -eq 0 ]]; then pass "SIGTERM ends the program with status 0"; else fail "SIGTERM: status $status"; fi
# Without --seed the game's seed comes from the clock, and the log names it for --seed.
drawn_seed=$(sed -nE 's/.*Game seed: ([0-9]+) \(shiftstack play --seed \1 opens with this game\)$/\1/p' "$work/err.txt")
if [[ $(wc -w <<< "$drawn_seed") -eq 1 && $drawn_seed != 1 ]]; then pass "the game's seed ($drawn_seed) is drawn and logged"; else
  fail "the game without --seed logged the seeds '${drawn_seed}'"; fi

# --- a game closed with the window comes back on the next launch: the menu offers continue, which puts
# back the board and score as they were
resume_prefs="$work/resume.db"
start --prefs "$resume_prefs" --seed 3
sleep 2
shot "$work/resume_menu.png"
xdotool mousemove --window "$window" $start_x $start_y click 1
sleep 2
# Both steps of the lesson, so the game is past it (nothing is kept during the lesson).
drag "$(cell_x 3)" "$(cell_y 1)" "$(cell_x 5)" "$(cell_y 1)"
sleep 4
drag "$(cell_x 6)" "$(cell_y 2)" "$(cell_x 3)" "$(cell_y 2)"
sleep 2
wait_still
shot "$work/resume_before.png"
python3 "$source_dir/tests/e2e/close_window.py" "$window"
closed=""
for _ in $(seq 100); do kill -0 "$app_pid" 2> /dev/null || { closed=yes; break; }; sleep 0.1; done
if [[ -n "$closed" ]]; then
  wait "$app_pid"
  status=$?
  app_pid=""
  if [[ $status -eq 0 ]]; then pass "closing the window ends the program with status 0"; else
    fail "closing the window: status $status"; fi
else
  fail "the window did not close when asked to"
  stop
fi
if grep -q 'Game seed: 3 ' "$work/err.txt"; then pass "--seed 3 gives the game the seed 3"; else
  fail "with --seed 3 the log says: $(grep 'Game seed' "$work/err.txt")"; fi
# What was kept, read by the headless runner from a copy: the state the same moves leave there.
cp "$resume_prefs" "$work/resume_copy.db"
printf 'click continue\ndump\n' > "$work/continue.sim"
kept=$("$program" sim --prefs "$work/resume_copy.db" --script "$work/continue.sim" | grep '^state' | sed -E 's/"t":[0-9.]+,//')
printf 'click board_small\nclick start\nsettle\ndrag 3 1 5 1\nsettle\ndrag 6 2 3 2\nsettle\ndump\n' > "$work/lesson.sim"
left=$("$program" sim --seed 3 --script "$work/lesson.sim" | grep '^state' | tail -1 | sed -E 's/"t":[0-9.]+,//')
# The rows that rise after the moves depend on the window's frame times too (the clear effects draw from
# the game's random numbers), so a slow build's window may raise other rows than the headless runner: the
# score, best and combo must match, and the board must be the window's own (the picture check above).
unraised() { sed -E 's/"board":\[[^]]*\],"preview":"[^"]*",//' <<< "$1"; }
if [[ -n "$kept" && "$(unraised "$kept")" == "$(unraised "$left")" ]]; then
  pass "closing the window keeps the game as the moves left it"
else
  fail "the kept game reads '${kept}', the moves left '${left}'"
fi
start --prefs "$resume_prefs"
sleep 2
shot "$work/resume_offer.png"
offered=$(mean_colour "$work/resume_offer.png" $continue_x $continue_y 15)
fresh=$(mean_colour "$work/resume_menu.png" $continue_x $continue_y 15)
if differ "$offered" "$fresh"; then pass "the next launch's menu shows continue ($offered where a first launch shows $fresh)"; else
  fail "no continue control at ($continue_x, $continue_y) after the relaunch: $offered, as on a first launch"; fi
xdotool mousemove --window "$window" $continue_x $continue_y click 1
sleep 2
shot "$work/resume_after.png"
# The whole window: the board, its preview row, the score and best labels and the boosters' charges.
board_changes=$(changed_pixels "$work/resume_before.png" "$work/resume_after.png")
if [[ $board_changes =~ ^[0-9]+$ && $board_changes -lt 20 ]]; then
  pass "continue puts back the board and score as they were before the close ($board_changes pixels differ)"
else
  fail "after continue $board_changes pixels of the board and score differ from before the close"
fi
stop

# --- Escape on the menu asks "Quit the game?"; its quit button ends the program as closing the window does
start --prefs "$work/quit.db"
sleep 2
shot "$work/quit_menu.png"
xdotool key --window "$window" Escape
sleep 1
shot "$work/quit_asked.png"
asked=$(mean_colour "$work/quit_asked.png" $quit_x $quit_y 15)
menu_there=$(mean_colour "$work/quit_menu.png" $quit_x $quit_y 15)
if differ "$asked" "$menu_there"; then pass "Escape on the menu shows the quit question ($asked where the menu shows $menu_there)"; else
  fail "no quit button at ($quit_x, $quit_y) after Escape: $asked, as on the menu"; fi
xdotool mousemove --window "$window" $quit_x $quit_y click 1
quit_status=""
for _ in $(seq 50); do kill -0 "$app_pid" 2> /dev/null || { wait "$app_pid"; quit_status=$?; app_pid=""; break; }; sleep 0.1; done
if [[ $quit_status == 0 ]]; then pass "its quit button ends the program with status 0"; else
  fail "after the quit button the program ${quit_status:+exited $quit_status}${quit_status:-still runs}"
  [[ -n "$app_pid" ]] && stop
fi

# --- an idle menu: frames run, but nothing new is presented; the menu's pictures were cached by the starts
# before, so the image library is never loaded
start --prefs "$work/idle.db"
sleep 3
if grep -q 'libSDL2_image' "/proc/$app_pid/maps"; then
  fail "a start whose pictures are all cached loaded SDL_image"
else
  pass "a start whose pictures are all cached does not load SDL_image"
fi
stop
frames=$(sed -nE 's/.*frames run: ([0-9]+), presented: ([0-9]+).*/\1/p' "$work/err.txt")
presented=$(sed -nE 's/.*frames run: ([0-9]+), presented: ([0-9]+).*/\2/p' "$work/err.txt")
if [[ -n "$frames" && $frames -gt 60 && $presented -le 5 ]]; then
  pass "an idle menu presents $presented of $frames frames"
else
  fail "on the idle menu ${presented:-?} of ${frames:-?} frames were presented"
fi

# --- installed, the program finds its assets and font next to itself
if cmake --install "$build_dir" --prefix "$work/prefix" > "$work/install.log" 2>&1 &&
  [[ -f "$work/prefix/share/applications/shiftstack.desktop" && -f "$work/prefix/share/icons/hicolor/scalable/apps/shiftstack.svg" ]]; then
  (unset SHIFTSTACK_ASSETS; cd /; "$work/prefix/bin/shiftstack" play --prefs "$work/installed.db" \
    --screenshot "$work/installed.png" --after 1 > "$work/installed.out" 2> "$work/installed.err" &
    pid=$!; for _ in $(seq 100); do [[ -s "$work/installed.png" ]] && break; sleep 0.1; done; kill -TERM $pid; wait $pid)
  if [[ -s "$work/installed.png" ]] && ! grep -qE 'no art for|font .* could not be opened|no sound: the recipes' "$work/installed.err"; then
    pass "the installed program draws with its own art and font"
  else
    fail "the installed program: $(grep -E 'no art|font|recipes' "$work/installed.err" | head -3)"
  fi
else
  fail "cmake --install did not install the program, its desktop entry and icon: $(tail -3 "$work/install.log")"
fi

# --- the best score outlives the program: the next run reads it from the same preferences
printf 'click start\nsettle\ndump\n' > "$work/dump.sim"
best=$("$program" sim --prefs "$prefs" --script "$work/dump.sim" | grep '^state' | sed -E 's/.*"best":([0-9]+).*/\1/')
if [[ -n "$best" && $best -gt 0 ]]; then pass "the best score ($best) is kept in --prefs"; else
  fail "the next run with the same preferences has best score '${best}'"; fi
start --prefs "$prefs" --script "$work/dump.sim"
for _ in $(seq 100); do grep -q '^state' "$work/out.txt" && break; sleep 0.1; done
stop
again=$(grep '^state' "$work/out.txt" | sed -E 's/.*"best":([0-9]+).*/\1/')
if [[ "$again" == "$best" ]]; then pass "a second window with the same preferences shows that best score"; else
  fail "the second window's best score is '$again', not '$best'"; fi

# --- a script plays in the window exactly as in the headless runner, and quit closes the window
{ cat "$source_dir/examples/first_launch.sim"; echo quit; } > "$work/first.sim"
timeout 60 "$program" play --seed 3 --script "$work/first.sim" > "$work/window.txt" 2> "$work/window.err"
played=$?
"$program" sim --seed 3 --script "$work/first.sim" > "$work/headless.txt"
if [[ $played -eq 0 ]] && grep -q '^state' "$work/window.txt" &&
  cmp -s <(grep '^state' "$work/window.txt") <(grep '^state' "$work/headless.txt"); then
  pass "the script's state lines in the window are those of the headless runner"
else
  fail "play --script exited $played; state lines differ: $(diff <(grep '^state' "$work/window.txt") <(grep '^state' "$work/headless.txt") | head -4)"
fi

if [[ $failures -gt 0 ]]; then
  echo "desktop_e2e: $failures failed"
  exit 1
fi
echo "desktop_e2e: all passed"
