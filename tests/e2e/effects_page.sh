#!/usr/bin/env bash
# The Effects page: the catalogue's groups in a tri-state tree, the focused
# effect previewed mid-transition on the user's pictures, the group's mixed
# state; and a missing catalogue shows its error while start-up goes on.
. "$(dirname "$0")/lib.sh"
e2e_start
. "$(dirname "$0")/tools/effects_setup.bash"

# No catalogue beside the program: the XML error, then the window all the same.
cd "$C_DRIVE"
mv "$G/effects.xml" "$G/effects.xml.away"
wine_start "$E2E_DIR/nocat.txt" 'C:\Glimmer\composer.exe'
wait_log "$E2E_DIR/nocat.txt" 'MSGBOX_OnInit L"Cannot open file' ||
  fail "no catalogue error box: $(grep -a MSGBOX "$E2E_DIR/nocat.txt")"
# The box has the program's title; the main window's caption ends in a blank.
box=$(wait_window '^Glimmerdeck$' 20) || fail "the error box is not on the screen"
wait_focus "$box" || fail "the error box has no keyboard"
settle
shot "$E2E_OUT/no_catalogue.png"
xdotool key Return
id=$(wait_window '^Glimmerdeck $' 10) || fail "start-up stopped after the catalogue error"
wait_focus "$id" || fail "composer has no keyboard after the catalogue error"
close_composer "$id"
[ "$WINE_RC" = 0 ] || fail "composer ended with $WINE_RC after the catalogue error"
mv "$G/effects.xml.away" "$G/effects.xml"

cd "$G"
wine_start "$E2E_DIR/composer.txt" 'C:\Glimmer\composer.exe'
id=$(wait_window '^Glimmerdeck' 20) || fail "composer showed no window"
wait_focus "$id" || fail "composer has no keyboard"
settle
eval "$(xdotool getwindowgeometry --shell "$id")"
shot "$E2E_OUT/start.png"
echo "window $X,$Y ${WIDTH}x$HEIGHT"
# A click at (x, y) of the window.
at() {
  xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1
}
at 121 74 # "Select Files"
settle
at 58 121 # add pictures
dlg=$(wait_window '^Open$' 10) || fail "no open dialog"
wait_focus "$dlg" || fail "the open dialog has no keyboard"
xdotool type --delay 20 'C:\Glimmer\pics'
xdotool key Return
settle # the dialog shows the folder
xdotool type --delay 20 '"a.jpg" "b.jpg"'
xdotool key Return
gone_window '^Open$' 10 || fail "the open dialog stayed"
wait_focus "$id" || fail "composer did not get the keyboard back"
settle
shot "$E2E_OUT/select.png"

at 285 74 # "Effects"
settle
shot "$E2E_OUT/effects.png"
# The tree at (32, 102) of the window, rows of 17 pixels: open "Wipes" by
# a double click, then focus "Wipe left" and catch its transition midway.
xdotool mousemove --sync $((X + 87)) $((Y + 112)) click --repeat 2 --delay 80 1
settle
at 107 146
# Mid-transition the panel shows part old (black) and part new picture;
# afterwards all of it is the first picture (red at the top), kept at 4:3
# with black rows above and below it. Screenshots are taken until each is
# seen.
mid() {
  shot "$E2E_OUT/effects_mid_transition.png"
  mid_left=$(pixel "$E2E_OUT/effects_mid_transition.png" $((X + 24 + 215)) $((Y + 86 + 100)))
  mid_right=$(pixel "$E2E_OUT/effects_mid_transition.png" $((X + 24 + 385)) $((Y + 86 + 100)))
  [ "$mid_left" != "$mid_right" ]
}
ended() {
  shot "$E2E_OUT/effects_after.png"
  after=$(pixel "$E2E_OUT/effects_after.png" $((X + 24 + 300)) $((Y + 86 + 70)))
  [ "${after%%,*}" -gt 200 ]
}
wait_until 60 mid || fail "no transition under way: $mid_left everywhere"
wait_until 60 ended || fail "the preview does not show the first picture: $after"
echo "mid $mid_left / $mid_right, after $after"

# Check the group (all three), then uncheck "Wipe left": the group is mixed.
at 59 112
settle
at 79 146
settle
shot "$E2E_OUT/effects_mixed.png"
close_composer "$id"
[ "$WINE_RC" = 0 ] || fail "composer ended with $WINE_RC"
echo ok
