#!/usr/bin/env bash
# A framed show with music whose stored settings change its QuitMode: the
# frame ring lies where the layout puts it, the picture takes the largest 4:3
# part of the ring's inside, transitions play, mouse moves do not end a QuitMode 3 show and a key
# does; the music files are unpacked and play without an error.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tools/show_helpers.bash"
e2e_start
RED="200 30 30" GREEN="30 170 60" GOLD="210 160 40" DARK="90 50 10" BLACK="0 0 0"

# The package says QuitMode 1; the stored value says 3, keeps the frame on
# and the resolution at 1024 x 768.
show_saver framed.scr pictures=2 quit=1 interval=2 frame=40 effects=40,60 music=2
stored=$(python3 -c '
import struct
print(struct.pack("<5B7i", 1, 1, 0, 0, 0, 0, 0, 0, 3, 2, 1024, 768).hex())')
reg_set 'HKCU\Software\Quillmere' SaverConfig-framed.scr "$stored" REG_BINARY ||
  fail "cannot store the settings"

wine_start "$E2E_DIR/out.txt" 'C:\framed.scr' /s
wait_window '^Glimmerdeck$' 60 >/dev/null || fail "no show window"
# Tile 40, screen 1280 x 1024, area 1024 x 768: ring from (140, 132) to
# (1140, 892), PictureArea 920 x 680 at (180, 172); the 4:3 picture is
# 907 x 680 of it at (186, 172), black in the 6 or 7 columns beside it.
wait_colour 60 300 300 $RED || fail "no first picture inside the frame"
cp "$E2E_DIR/poll.png" "$E2E_OUT/transition.png"
# Past the end of the transition (a second long), before the next one: the
# whole picture shows and the ring is drawn.
f="$E2E_OUT/framed.png"
framed() {
  shot "$f"
  local p
  for p in "186 172" "1092 172" "186 851" "1092 851"; do
    near "$(pixel "$f" $p)" $RED || return 1
  done
  near "$(pixel "$f" 640 150)" $GOLD
}
wait_until 60 framed || true # the checks below say what is missing
expect_colour "$f" 160 500 $GOLD "left edge of the ring"
expect_colour "$f" 1120 500 $GOLD "right edge of the ring"
expect_colour "$f" 640 150 $GOLD "top edge of the ring"
expect_colour "$f" 640 875 $GOLD "bottom edge of the ring"
expect_colour "$f" 640 132 $DARK "outer row of the top edge"
expect_colour "$f" 140 500 $DARK "outer column of the left edge"
expect_colour "$f" 1139 500 $DARK "outer column of the right edge"
expect_colour "$f" 139 500 $BLACK "left of the ring"
expect_colour "$f" 640 131 $BLACK "above the ring"
for p in "186 172" "1092 172" "186 851" "1092 851"; do
  expect_colour "$f" $p $RED "corner of the picture"
done
for p in "180 500" "185 500" "1093 500" "1099 500"; do
  expect_colour "$f" $p $BLACK "beside the picture, inside the ring"
done
for p in "179 500" "1100 500" "640 171" "640 852"; do
  expect_colour "$f" $p $GOLD "just outside the PictureArea"
done

folder=$(wait_unpacked 30 Frame.jpg fscreen0.wav fscreen1.wav) ||
  fail "the frame and the music are not unpacked"
for i in $(seq 15); do xdotool mousemove $((100 + i * 40)) $((200 + i * 20)); sleep 0.02; done
xdotool click 1
still_running 0.5 "by mouse input under the stored QuitMode 3"
wait_colour 6 300 300 $GREEN || fail "no second picture"
xdotool key x
wine_wait 60
[ "$WINE_RC" = 0 ] || fail "the show did not end on a key ($WINE_RC)"
[ ! -e "$folder" ] || fail "the show left its files behind: $(ls "$folder")"
if grep -a MSGBOX "$E2E_DIR/out.txt"; then fail "the show showed a message"; fi
echo "ok"
