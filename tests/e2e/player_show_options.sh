#!/usr/bin/env bash
# The show options: with pan-and-zoom the one picture of a saver keeps
# moving inside the PictureArea while no transition runs, and the black
# around it stays; without it the picture stands still. A caption appears
# in the chosen bottom corner of the picture, white over a dark picture,
# and nothing bright in the other corner.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tools/show_helpers.bash"
e2e_start
RED="200 30 30"

# crop FILE OUT W H X Y
crop() { convert "$1" -crop "${3}x${4}+${5}+${6}" +repage "$2"; }
# changed A B: how many pixels differ clearly between two pictures.
changed() { compare -metric AE -fuzz 12% "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
# A 1024 x 768 saver on the 1280 x 1024 screen: the PictureArea is (128, 128)
# to (1152, 896). QuitMode 3: a key ends each show.
area() { crop "$1" "$2" 1024 768 128 128; }

# moving_within SECS FIRST: polls screenshots until the PictureArea differs
# clearly from the one in FIRST; the last one stays in $E2E_DIR/moved.png.
moving_within() {
  local end
  end=$(_deadline "$1")
  while :; do
    shot "$E2E_DIR/moved.png"
    area "$E2E_DIR/moved.png" "$E2E_DIR/moved_area.png"
    [ "$(changed "$2" "$E2E_DIR/moved_area.png")" -gt 2000 ] && return 0
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
  done
}

# 1. Pan and zoom: one striped picture prepared at 1.25 times the
# resolution, a minute's interval, effect 0 (no transition after the first).
show_saver pan.scr pictures=1 quit=3 interval=60 effects=0 panzoom=1 picwidth=1280 picheight=960 stripes=24
wine_start "$E2E_DIR/pan.txt" 'C:\pan.scr' /s
wait_window '^Glimmerdeck$' 60 >/dev/null || fail "pan: no show window"
wait_colour 20 300 760 $RED || fail "pan: no picture ($(pixel "$E2E_DIR/poll.png" 300 760))"
cp "$E2E_DIR/poll.png" "$E2E_OUT/pan_first.png"
area "$E2E_OUT/pan_first.png" "$E2E_DIR/first_area.png"
moving_within 20 "$E2E_DIR/first_area.png" || fail "pan: the picture does not move"
cp "$E2E_DIR/moved.png" "$E2E_OUT/pan_later.png"
f="$E2E_OUT/pan_later.png"
for p in "127 500" "1152 500" "600 127" "600 896" "10 10" "1270 1010"; do
  expect_colour "$f" $p 0 0 0 "pan: outside the PictureArea"
done
# The picture fills its area all the time: its corners stay red.
for p in "130 130" "1149 130" "130 893" "1149 893"; do
  expect_colour "$f" $p $RED "pan: corner of the picture"
done
# And it goes on moving: a later screenshot differs from this one again.
area "$f" "$E2E_DIR/later_area.png"
moving_within 20 "$E2E_DIR/later_area.png" || fail "pan: the picture stopped"
xdotool key a
wine_wait 60
[ "$WINE_RC" = 0 ] || fail "pan: the show ended with $WINE_RC"

# The same saver without the option stands still.
show_saver still.scr pictures=1 quit=3 interval=60 effects=0 picwidth=1280 picheight=960 stripes=24
wine_start "$E2E_DIR/still.txt" 'C:\still.scr' /s
wait_window '^Glimmerdeck$' 60 >/dev/null || fail "still: no show window"
wait_colour 20 300 760 $RED || fail "still: no picture"
area "$E2E_DIR/poll.png" "$E2E_DIR/still_first.png"
start=$SECONDS
# A watch of a few seconds, not the long minimum every wait for a change has.
if E2E_MIN_WAIT=5 moving_within 5 "$E2E_DIR/still_first.png"; then fail "still: the picture moved"; fi
[ $((SECONDS - start)) -ge 5 ] || fail "still: waited less than the watch"
xdotool key a
wine_wait 60

# 2. Captions over a dark picture, bottom left and then bottom right.
# bright FILE X Y W H: pixels brighter than 200 in that part of the screen.
bright() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace Gray -threshold 78% \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}
for position in 0 1; do
  name=caption$position
  show_saver $name.scr pictures=1 quit=3 interval=60 effects=0 shade=30 caption=1 position=$position
  wine_start "$E2E_DIR/$name.txt" "C:\\$name.scr" /s
  wait_window '^Glimmerdeck$' 60 >/dev/null || fail "$name: no show window"
  wait_colour 20 300 300 30 30 30 || fail "$name: no picture"
  # The caption comes with its picture; wait for the bright text itself.
  end=$(_deadline 20)
  corner=$((position == 0 ? 128 : 640))
  other=$((position == 0 ? 640 : 128))
  while :; do
    shot "$E2E_DIR/caption.png"
    [ "$(bright "$E2E_DIR/caption.png" $corner 776 512 120)" -gt 150 ] && break
    [ "$SECONDS" -lt "$end" ] || fail "$name: no caption in its corner"
    sleep 0.2
  done
  cp "$E2E_DIR/caption.png" "$E2E_OUT/$name.png"
  n=$(bright "$E2E_OUT/$name.png" $other 776 512 120)
  [ "$n" = 0 ] || fail "$name: $n bright pixels in the other corner"
  # Nothing bright above the caption's band but the white square.
  n=$(bright "$E2E_OUT/$name.png" 128 128 1024 200)
  [ "$n" = 0 ] || fail "$name: $n bright pixels at the top of the picture"
  xdotool key a
  wine_wait 60
  [ "$WINE_RC" = 0 ] || fail "$name: the show ended with $WINE_RC"
done
echo "ok"
