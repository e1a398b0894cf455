#!/usr/bin/env bash
# The picture show on a 1280 x 1024 screen: the first picture in the
# PictureArea of a 1024 x 768 saver, the next one not before the interval;
# the QuitMode input ends it and nothing else; the unpacked files stay in the
# temporary folder.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tools/show_helpers.bash"
e2e_start
RED="200 30 30" GREEN="30 170 60" BLACK="0 0 0" WHITE="255 255 255"

# QuitMode 1, interval 2, effect 0 (the picture shows at once).
show_saver move.scr pictures=3 quit=1 interval=2 effects=0
wine_start "$E2E_DIR/out.txt" 'C:\move.scr' /s
wait_window '^Glimmerdeck$' 60 >/dev/null || fail "no show window"
shown=$(now_ms)
wait_colour 2 640 300 $RED || fail "no first picture ($(pixel "$E2E_DIR/poll.png" 640 300))"
first=$(now_ms)
cp "$E2E_DIR/poll.png" "$E2E_OUT/first.png"
f="$E2E_OUT/first.png"
# The PictureArea is (128, 128) to (1152, 896), right and bottom exclusive.
for p in "128 128" "1151 128" "128 895" "1151 895" "300 700"; do
  expect_colour "$f" $p $RED "inside the PictureArea"
done
for p in "127 128" "128 127" "1152 500" "600 896" "10 10" "1270 1010"; do
  expect_colour "$f" $p $BLACK "outside the PictureArea"
done
expect_colour "$f" 640 512 $WHITE "centre of the picture"

wait_colour 5 640 300 $GREEN || fail "no second picture"
second=$(now_ms)
cp "$E2E_DIR/poll.png" "$E2E_OUT/second.png"
# The screenshots see each change late by up to a poll, and on a busy machine
# a poll can take seconds: so the gap is bounded from the window's arrival,
# which comes before the first picture. A show that ignored its interval
# would put the second picture up well inside 1.5 s of that.
gap=$((second - shown))
[ "$gap" -ge 1500 ] || fail "second picture ${gap} ms after the window, before the 2 s interval"
echo "first picture $((first - shown)) ms after the window, the next $((second - first)) ms later"

# The show unpacks into a folder of its own, removed when it ends.
folder=$(wait_unpacked 30 fpics0.jpg fpics1.jpg fpics2.jpg) || fail "the pictures are not unpacked"
for i in 0 1 2; do
  [ "$(head -c 2 "$folder/fpics$i.jpg" | od -An -tx1 | tr -d ' ')" = ffd8 ] ||
    fail "fpics$i.jpg is not a JPEG picture"
done

# Small moves near the corner, however many, do not end the show.
for i in $(seq 15); do xdotool mousemove $((5 + i % 2 * 10)) $((5 + i % 2 * 10)); sleep 0.02; done
xdotool key a
xdotool click 1
still_running 0.5 "by moves near the corner, a key or a click in QuitMode 1"
for i in $(seq 6); do xdotool mousemove $((100 + i * 40)) 300; sleep 0.02; done
wine_wait 60
[ "$WINE_RC" = 0 ] || fail "the QuitMode 1 show ended with $WINE_RC"
[ ! -e "$folder" ] || fail "the show left its files behind: $(ls "$folder")"

# QuitMode 2: a right press ends the show; keys and moves do not.
show_saver click.scr pictures=1 quit=2
wine_start "$E2E_DIR/out2.txt" 'C:\click.scr' /s
wait_window '^Glimmerdeck$' 60 >/dev/null || fail "no QuitMode 2 window"
for i in $(seq 15); do xdotool mousemove $((100 + i * 30)) 400; sleep 0.02; done
xdotool key b
still_running 0.5 "by moves or a key in QuitMode 2"
xdotool click 3
wine_wait 60
[ "$WINE_RC" = 0 ] || fail "the QuitMode 2 show did not end on a right click ($WINE_RC)"

# QuitMode 5: nothing but Alt+F4.
show_saver none.scr pictures=1 quit=5
wine_start "$E2E_DIR/out5.txt" 'C:\none.scr' /s
wait_window "^Glimmerdeck$" 60 >/dev/null || fail "no QuitMode 5 window"
for i in $(seq 15); do xdotool mousemove $((100 + i * 30)) 400; sleep 0.02; done
xdotool key c click 1 click 3
still_running 0.5 "by input in QuitMode 5"
xdotool key alt+F4
wine_wait 60
[ "$WINE_RC" = 0 ] || fail "the QuitMode 5 show did not end on Alt+F4 ($WINE_RC)"
echo "ok"
