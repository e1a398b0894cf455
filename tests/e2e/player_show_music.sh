#!/usr/bin/env bash
# Music the media layer cannot open or play never interrupts the show: no
# box over it, the keys stay the show's, and the play list goes on with the
# next file that plays.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tools/show_helpers.bash"
e2e_start

for c in "firstbad|0" "secondbad|1" "allbad|0,1"; do
  name=${c%%|*} bad=${c#*|}
  show_saver "$name.scr" pictures=1 quit=3 music=2 badmusic="$bad"
  wine_start "$E2E_DIR/$name.txt" "C:\\$name.scr" /s
  wait_colour 60 640 300 200 30 30 || fail "$name: the show shows no picture"
  folder=$(wait_unpacked 30 fscreen0.wav fscreen1.wav) || fail "$name: no music unpacked"
  # Long enough for the first file (a second) to end and the next to be due.
  still_running 3 "$name: music errors"
  shot "$E2E_OUT/$name.png"
  expect_colour "$E2E_OUT/$name.png" 640 300 200 30 30 "$name: the show under the music errors"
  if grep -a MSGBOX_OnInit "$E2E_DIR/$name.txt"; then fail "$name: a box showed over the show"; fi
  xdotool key q
  wine_wait 60
  [ "$WINE_RC" = 0 ] || fail "$name: the show did not end on its key ($WINE_RC)"
done
echo "ok"
