#!/usr/bin/env bash
# The composer's Flash preview: with the kind Flash, an animation added on
# the Select Files page plays in the 167 x 136 preview at (225, 73) through
# the sound wrapper beside composer (its dark blue stage with the red square
# moving across it); a right click on it opens no menu.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tools/show_helpers.bash"
e2e_start
MOVIES="$GLIMMER_NATIVE_DIR/tests/e2e/make_test_movies"
[ -x "$MOVIES" ] || fail "no $MOVIES: build the native tree"
app="$C_DRIVE/Glimmerdeck"
program_folder "$app"
[ -f "$app/nofile.swf" ] || fail "no sound wrapper beside composer"
mkdir -p "$C_DRIVE/movies"
"$MOVIES" "$C_DRIVE/movies" || fail "cannot write the animations"

wine_start "$E2E_DIR/composer.txt" 'C:\Glimmerdeck\composer.exe'
id=$(wait_window '^Glimmerdeck' 30) || fail "composer showed no window"
window_settled "$id" 120 || fail "composer's window did not settle"
wait_focus "$id" || fail "composer has no keyboard"
eval "$(xdotool getwindowgeometry --shell "$id")"
# The page's origin on the screen: frame (4, 28), page control (16, 40),
# sheet (4, 24).
px=$((X + 24)) py=$((Y + 92))
# The kind Flash: the second radio button at (48, 100) on the Saver Type page.
before=$(window_hash "$id")
xdotool mousemove --sync $((px + 48 + 40)) $((py + 100 + 10)) click 1
window_changed "$id" "$before" 120 || fail "the kind Flash was not chosen"
before=$(window_hash "$id")
open_menu alt+v
menu_item f
window_changed "$id" "$before" 120 || fail "the Select Files page did not show"
# "Add a new item" at (16, 16), then the animation through the open dialog.
xdotool mousemove $((px + 16 + 20)) $((py + 16 + 20)) click 1
open_file_dialog 'C:\movies\first.swf'

# The preview's middle shows the stage's blue.
cx=$((px + 225 + 83)) cy=$((py + 73 + 68))
wait_colour 30 $cx $cy 0 0 128 || fail "the preview does not show the movie ($(pixel "$E2E_DIR/poll.png" $cx $cy))"
cp "$E2E_DIR/poll.png" "$E2E_OUT/preview-a.png"
convert "$E2E_OUT/preview-a.png" -crop "167x136+$((px + 225))+$((py + 73))" +repage "$E2E_OUT/preview-a-crop.png"
# The square moves: the preview's pixels change within a few seconds.
moved() {
  shot "$E2E_OUT/preview-b.png"
  local ae
  ae=$(compare -metric AE -crop "167x136+$((px + 225))+$((py + 73))" \
    "$E2E_OUT/preview-a.png" "$E2E_OUT/preview-b.png" null: 2>&1 || true)
  [ "${ae%% *}" != 0 ]
}
wait_until 120 moved || fail "the preview does not animate"
red=$(convert "$E2E_OUT/preview-b.png" -crop "167x136+$((px + 225))+$((py + 73))" +repage txt:- |
  grep -c '#FF0000' || true)
[ "$red" -ge 100 ] || fail "no red square in the preview ($red red pixels)"
# A right click on the preview opens no menu.
xdotool mousemove $cx $cy click 3
# Nothing shows when all is well: give a menu the time it takes to open.
sleep 1
[ -z "$(xdotool search --onlyvisible --class '#32768' 2>/dev/null)" ] || fail "a menu opened over the Flash preview"
kill "$WINE_PID" 2>/dev/null || true
echo "composer flash preview: ok"
