#!/usr/bin/env bash
# FlashControl plays movies with our engine: in a test window (flashhost.exe,
# a 320 x 240 stage at 100,100 on the screen) a generated animation moves a
# red square across a dark blue stage above a still green bar. Screenshots at
# two times differ where the square moves and nowhere else. Played through
# the sound wrapper as the callers set it up, the control reports the
# animation's 24 frames (not the wrapper's two) as it plays in level 1, and
# the stage is the black the caller asked for.
. "$(dirname "$0")/lib.sh"
e2e_start
cp "$E2E_BIN/flashhost.exe" "$C_DRIVE/"

# The column of the square's left edge on the screen row through it, or
# nothing when no red pixel is on that row.
square_x() {
  convert "$1" -crop 320x1+100+200 +repage txt:- |
    awk -F'[,:]' '/#FF0000/ { print $1 + 100; exit }'
}
# Waits for a screenshot whose square stands elsewhere than at column $2.
moved_shot() {
  local out=$1 from=$2 x i
  for ((i = 0; i < 300; i++)); do
    shot "$out"
    x=$(square_x "$out")
    if [ -n "$x" ] && [ "$x" != "$from" ]; then
      echo "$x"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
same_region() { # file file geometry: identical pixels there
  local ae
  ae=$(compare -metric AE -crop "$3" "$1" "$2" null: 2>&1 || true)
  [ "${ae%% *}" = 0 ]
}

wine_start "$E2E_DIR/host.txt" 'C:\flashhost.exe'
wait_window '^Flash host frame [0-9]+ of 24 ' 60 >/dev/null ||
  fail "the control did not report the movie's 24 frames: $(cat "$E2E_DIR/host.txt")"
x1=$(moved_shot "$E2E_OUT/first.png" none) || fail "no red square on the stage"
[ "$(pixel "$E2E_OUT/first.png" 110 110)" = "0,0,128" ] || fail "the stage is not the movie's blue"
[ "$(pixel "$E2E_OUT/first.png" 260 330)" = "0,200,0" ] || fail "no green bar at the stage's foot"
x2=$(moved_shot "$E2E_OUT/second.png" "$x1") || fail "the square did not move"
echo "square at x=$x1, then x=$x2"
same_region "$E2E_OUT/first.png" "$E2E_OUT/second.png" 320x20+100+320 ||
  fail "the still bar changed between the two screenshots"
same_region "$E2E_OUT/first.png" "$E2E_OUT/second.png" 320x60+100+110 ||
  fail "the stage above the square's path changed"
kill "$WINE_PID" 2>/dev/null || true
wineserver -k >/dev/null 2>&1 || true
gone_window '^Flash host' 20 || fail "the first host did not end"

wine_start "$E2E_DIR/wrapper.txt" 'C:\flashhost.exe' wrapper
wait_window '^Flash host frame [0-9]+ of 24 level1=24$' 60 >/dev/null ||
  fail "the wrapper did not load the animation into level 1: $(xdotool search --name '^Flash host' getwindowname 2>/dev/null)"
w1=$(moved_shot "$E2E_OUT/wrapper-first.png" none) || fail "no red square through the wrapper"
w2=$(moved_shot "$E2E_OUT/wrapper-second.png" "$w1") || fail "the square did not move through the wrapper"
echo "through the wrapper: square at x=$w1, then x=$w2"
[ "$(pixel "$E2E_OUT/wrapper-first.png" 110 110)" = "0,0,0" ] ||
  fail "the stage behind level 1 is not black: $(pixel "$E2E_OUT/wrapper-first.png" 110 110)"
[ "$(pixel "$E2E_OUT/wrapper-first.png" 260 330)" = "0,200,0" ] || fail "no green bar through the wrapper"
echo "flash control: ok"
