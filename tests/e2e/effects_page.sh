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
box=$(wait_window '^Glimmerdeck' 20) || fail "no error box and no window"
sleep 1
shot "$E2E_OUT/no_catalogue.png"
grep -aq 'MSGBOX_OnInit L"Cannot open file' "$E2E_DIR/nocat.txt" ||
  fail "no catalogue error box: $(grep -a MSGBOX "$E2E_DIR/nocat.txt")"
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
sleep 1.5
id=$(wait_window '^Glimmerdeck' 10) || fail "start-up stopped after the catalogue error"
close_composer "$id"
[ "$WINE_RC" = 0 ] || fail "composer ended with $WINE_RC after the catalogue error"
mv "$G/effects.xml.away" "$G/effects.xml"

cd "$G"
wine_start "$E2E_DIR/composer.txt" 'C:\Glimmer\composer.exe'
id=$(wait_window '^Glimmerdeck' 20) || fail "composer showed no window"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$id")"
shot "$E2E_OUT/start.png"
echo "window $X,$Y ${WIDTH}x$HEIGHT"
xdotool windowactivate --sync "$id" 2>/dev/null || true
# A click at (x, y) of the window.
at() {
  xdotool mousemove $((X + $1)) $((Y + $2))
  sleep 0.2
  xdotool click 1
}
at 121 74 # "Select Files"
sleep 0.5
at 58 121 # add pictures
dlg=$(wait_window '^Open$' 10) || fail "no open dialog"
sleep 0.5
xdotool type --delay 20 'C:\Glimmer\pics'
xdotool key Return
sleep 0.5
xdotool type --delay 20 '"a.jpg" "b.jpg"'
xdotool key Return
gone_window '^Open$' 10 || fail "the open dialog stayed"
sleep 0.5
shot "$E2E_OUT/select.png"

at 285 74 # "Effects"
sleep 0.5
shot "$E2E_OUT/effects.png"
# The tree at (32, 102) of the window, rows of 17 pixels: open "Wipes" by
# a double click, then focus "Wipe left" and catch its transition midway.
xdotool mousemove $((X + 87)) $((Y + 112))
sleep 0.2
xdotool click --repeat 2 --delay 80 1
sleep 0.5
at 107 146
sleep 0.35
shot "$E2E_OUT/effects_mid_transition.png"
sleep 1.5
shot "$E2E_OUT/effects_after.png"
# Mid-transition the panel shows part old (black) and part new picture;
# afterwards all of it is the first picture (red at the top), kept at 4:3
# with black rows above and below it.
mid_left=$(pixel "$E2E_OUT/effects_mid_transition.png" $((X + 24 + 215)) $((Y + 86 + 100)))
mid_right=$(pixel "$E2E_OUT/effects_mid_transition.png" $((X + 24 + 385)) $((Y + 86 + 100)))
after=$(pixel "$E2E_OUT/effects_after.png" $((X + 24 + 300)) $((Y + 86 + 70)))
echo "mid $mid_left / $mid_right, after $after"
[ "$mid_left" != "$mid_right" ] || fail "no transition under way: $mid_left everywhere"
r=${after%%,*}
[ "$r" -gt 200 ] || fail "the preview does not show the first picture: $after"

# Check the group (all three), then uncheck "Wipe left": the group is mixed.
at 59 112
sleep 0.3
at 79 146
sleep 0.4
shot "$E2E_OUT/effects_mixed.png"
close_composer "$id"
[ "$WINE_RC" = 0 ] || fail "composer ended with $WINE_RC"
echo ok
