#!/usr/bin/env bash
# The Decorate page and the frame chooser: hover colour of the links, a tile
# chosen in the chooser switches the frame on, the preview-only look, and a
# mask chosen through "More mask ...".
. "$(dirname "$0")/lib.sh"
e2e_start
. "$(dirname "$0")/tools/effects_setup.bash"

cd "$G"
wine_start "$E2E_DIR/composer.txt" 'C:\Glimmer\composer.exe'
id=$(wait_window '^Glimmerdeck' 20) || fail "composer showed no window"
wait_focus "$id" || fail "composer has no keyboard"
settle
eval "$(xdotool getwindowgeometry --shell "$id")"
at() {
  xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1
}
at 338 74 # "Decorate"
settle
shot "$E2E_OUT/decorate.png"
# The page's corner is at (24, 86) of the window; "Frames" at (16, 11) in it.
# Blue text in the link's box while the mouse is over it, none before.
blue() {
  convert "$1" -crop 90x18+$((X + 24 + 16 + 88 - 4))+$((Y + 86 + 11 + 54 - 4)) +repage \
    -fill black +opaque '#0000ff' -fill white -opaque '#0000ff' -format '%[fx:int(mean*1000)]' info:
}
hover_blue() {
  shot "$E2E_OUT/decorate_hover.png"
  [ "$(blue "$E2E_OUT/decorate_hover.png")" -gt 20 ]
}
xdotool mousemove $((X + 148)) $((Y + 157)) # over "More frames ..."
wait_until 60 hover_blue || true
echo "blue in the link: $(blue "$E2E_OUT/decorate.png") before, $(blue "$E2E_OUT/decorate_hover.png") under the mouse"
[ "$(blue "$E2E_OUT/decorate.png")" = 0 ] || fail "the link is blue before the mouse came"
[ "$(blue "$E2E_OUT/decorate_hover.png")" -gt 20 ] || fail "the link is not blue under the mouse"

xdotool click 1
cid=$(wait_window '^Preview frames$' 10) || fail "no frame chooser"
wait_focus "$cid" || fail "the frame chooser has no keyboard"
settle
shot "$E2E_OUT/chooser.png"
eval "$(xdotool getwindowgeometry --shell "$cid")"
wide=$WIDTH
xdotool mousemove --sync $((X + 55)) $((Y + 30 + 2 * 94 + 30)) click 1
settle
shot "$E2E_OUT/chooser_third.png"
xdotool key Return
gone_window '^Preview frames$' 10 || fail "OK did not close the chooser"
wait_focus "$id" || fail "composer did not get the keyboard back"
settle
eval "$(xdotool getwindowgeometry --shell "$id")"
shot "$E2E_OUT/decorate_chosen.png"

at 143 183 # "Preview "
pid=$(wait_window '^Preview frames$' 10) || fail "no preview window"
wait_focus "$pid" || fail "the preview window has no keyboard"
settle
shot "$E2E_OUT/chooser_preview_only.png"
eval "$(xdotool getwindowgeometry --shell "$pid")"
echo "chooser $wide wide, preview-only $WIDTH wide"
[ "$WIDTH" -lt "$wide" ] && [ "$WIDTH" -ge 500 ] && [ "$WIDTH" -le 520 ] ||
  fail "the preview-only window is $WIDTH wide"
xdotool key Return
gone_window '^Preview frames$' 10 || fail "OK did not close the preview"
wait_focus "$id" || fail "composer did not get the keyboard back"
eval "$(xdotool getwindowgeometry --shell "$id")"

at 148 300 # "More mask ..."
open_file_dialog 'heart.jpg'
wait_focus "$id" || fail "composer did not get the keyboard back"
settle
shot "$E2E_OUT/decorate_mask.png"

close_composer "$id"
[ "$WINE_RC" = 0 ] || fail "composer ended with $WINE_RC"
echo ok
