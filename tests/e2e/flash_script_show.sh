#!/usr/bin/env bash
# Flash savers whose movies live in their scripts, both made by our SWF
# writer and built by "composer /build" on a 1280 x 1024 screen:
# - snow.swf: 120 flakes made by duplicateMovieClip fall by onEnterFrame and
#   Math.random; two screenshots a moment apart differ on the stage, and
#   both show flakes;
# - clock.swf: a face drawn with the drawing methods and hands that Date
#   turns through onEnterFrame; the face, the dark hands and the red second
#   hand are on the screen, and the second hand moves.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tools/show_helpers.bash"
e2e_start
MOVIES="$GLIMMER_NATIVE_DIR/tests/e2e/make_test_movies"
[ -x "$MOVIES" ] || fail "no $MOVIES: build the native tree"

prog="$C_DRIVE/Glimmer"
program_folder "$prog"
mkdir -p "$C_DRIVE/movies" "$C_DRIVE/out"
"$MOVIES" "$C_DRIVE/movies" || fail "cannot write the movies"

# saver NAME MOVIE: a Flash saver C:\out\NAME.scr of one movie that a key ends.
saver() {
  printf '[saverType]\r\ntype=fla\r\n[dataFiles]\r\nfilenum=1\r\nfile0=%s\r\n' "$2" >"$C_DRIVE/$1.gdp"
  printf '[myOptions]\r\nquitMode=2\r\nDelayTime=4\r\n[myBuild]\r\nOutPath=C:\\out\\\r\n' >>"$C_DRIVE/$1.gdp"
  printf 'OutFileName=%s\r\nOutType=0\r\n' "$1" >>"$C_DRIVE/$1.gdp"
  set +e
  timeout 120 wine 'C:\Glimmer\composer.exe' /build "C:\\$1.gdp" >"$E2E_DIR/out" 2>"$E2E_DIR/err"
  WINE_RC=$?
  set -e
  [ "$WINE_RC" = 0 ] || fail "composer /build $1 ended with $WINE_RC: $(cat "$E2E_DIR/err")"
  [ -f "$C_DRIVE/out/$1.scr" ] || fail "no $1.scr: $(ls "$C_DRIVE/out")"
}
# colours FILE: how many pixels of each colour, "#RRGGBB N" lines.
colours() {
  convert "$1" -format %c histogram:info:- | sed -E 's/^ *([0-9]+):.*(#[0-9A-F]{6}).*/\2 \1/'
}
# pixels_of FILE REGEX: the pixels whose colour matches.
pixels_of() {
  colours "$1" | awk -v re="$2" '$1 ~ re { n += $2 } END { print n + 0 }'
}
# pixels_besides FILE COLOUR: the pixels of any other colour.
pixels_besides() {
  colours "$1" | awk -v c="$2" '$1 != c { n += $2 } END { print n + 0 }'
}
stop_show() {
  xdotool key "$1"
  wine_wait 60
  [ "$WINE_RC" = 0 ] || fail "the $2 show did not end on a key ($WINE_RC)"
  grep -aq 'MSGBOX_OnInit' "$E2E_DIR/$2.txt" && fail "a message box showed: $(grep -a MSGBOX_OnInit "$E2E_DIR/$2.txt")"
  return 0
}

# Snow. The stage (640 x 480 "show all") fills the width: 1280 x 960 at y 32.
saver snow 'C:\movies\snow.swf'
wine_start "$E2E_DIR/snow.txt" 'C:\out\snow.scr' /s
wait_window '^Glimmerdeck$' 60 >/dev/null || fail "no show window for the snow"
wait_colour 30 5 512 10 20 60 || fail "the snow's dark blue is not on the screen ($(pixel "$E2E_DIR/poll.png" 5 512))"
# Flakes: 120 discs of 8 to 40 px across at this scale, white at 40 to 100 %.
end=$(_deadline 30)
until [ "$(pixels_besides "$E2E_DIR/poll.png" '#0A143C')" -ge 5000 ]; do
  [ "$SECONDS" -lt "$end" ] || fail "no flakes: $(pixels_besides "$E2E_DIR/poll.png" '#0A143C') pixels besides the sky"
  sleep 0.2
  shot "$E2E_DIR/poll.png"
done
cp "$E2E_DIR/poll.png" "$E2E_OUT/snow-a.png"
end=$(_deadline 30)
while :; do
  sleep 0.2
  shot "$E2E_OUT/snow-b.png"
  ae=$(compare -metric AE -crop 1280x960+0+32 "$E2E_OUT/snow-a.png" "$E2E_OUT/snow-b.png" null: 2>&1 || true)
  [ "${ae%% *}" -ge 2000 ] 2>/dev/null && break
  [ "$SECONDS" -lt "$end" ] || fail "the snow does not fall: $ae pixels changed"
done
flakes=$(pixels_besides "$E2E_OUT/snow-b.png" '#0A143C')
echo "snow: $ae pixels changed between two screenshots, $flakes pixels of flakes"
[ "$flakes" -ge 5000 ] || fail "the flakes went away: $flakes pixels"
stop_show a snow

# The clock: its 400 x 400 stage at 2.56 x, 1024 px square in the middle.
saver clock 'C:\movies\clock.swf'
wine_start "$E2E_DIR/clock.txt" 'C:\out\clock.scr' /s
wait_window '^Glimmerdeck$' 60 >/dev/null || fail "no show window for the clock"
wait_colour 30 5 512 230 230 230 || fail "the clock's grey is not on the screen ($(pixel "$E2E_DIR/poll.png" 5 512))"
end=$(_deadline 30)
until [ "$(pixels_of "$E2E_DIR/poll.png" '^#FFFFFF')" -ge 300000 ]; do
  [ "$SECONDS" -lt "$end" ] || fail "no clock face: $(pixels_of "$E2E_DIR/poll.png" '^#FFFFFF') white pixels"
  sleep 0.2
  shot "$E2E_DIR/poll.png"
done
cp "$E2E_DIR/poll.png" "$E2E_OUT/clock-a.png"
dark=$(pixels_of "$E2E_OUT/clock-a.png" '^#141414')
red=$(pixels_of "$E2E_OUT/clock-a.png" '^#DC0000')
echo "clock: $dark pixels of the hour and minute hands, $red of the second hand"
# The hands: 0.6 + 0.4 of 2.56 x (1800 + 2800) / 20 px long, 12 and 8 px
# wide at this scale, and the second hand 3 px by 410.
[ "$dark" -ge 8000 ] || fail "the hour and minute hands are not drawn ($dark pixels)"
[ "$red" -ge 600 ] || fail "the second hand is not drawn ($red pixels)"
# The second hand turns 6 degrees a second.
end=$(_deadline 30)
while :; do
  sleep 0.3
  shot "$E2E_OUT/clock-b.png"
  ae=$(compare -metric AE "$E2E_OUT/clock-a.png" "$E2E_OUT/clock-b.png" null: 2>&1 || true)
  [ "${ae%% *}" -ge 300 ] 2>/dev/null && break
  [ "$SECONDS" -lt "$end" ] || fail "the clock's hands do not move: $ae pixels changed"
done
echo "clock: $ae pixels changed as the second hand moved"
stop_show b clock
echo "flash script show: ok"
