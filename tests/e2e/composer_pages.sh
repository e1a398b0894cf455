#!/usr/bin/env bash
# composer opens on the Saver Type page with the skin applied; the View menu,
# driven from the keyboard, shows every page and checks its item; Flash
# savers are turned away from the Effects page; closing the window ends it.
. "$(dirname "$0")/lib.sh"
e2e_start
app="$C_DRIVE/Glimmerdeck"
program_folder "$app"
wine_start "$E2E_DIR/composer.txt" 'C:\Glimmerdeck\composer.exe'
id=$(wait_window '^Glimmerdeck' 20) || fail "composer showed no window"
wait_focus "$id" || fail "composer has no keyboard"
settle
shot "$E2E_OUT/0-saver-type.png"

# The skinned frame: the caption band is the skin's blue, not the system's.
eval "$(xdotool getwindowgeometry --shell "$id")"
cap=$(pixel "$E2E_OUT/0-saver-type.png" $((X + 200)) $((Y + 12)))
bluish() { IFS=, read -r r g b <<<"$1"; [ "$b" -gt 150 ] && [ "$r" -lt 110 ] && [ "$g" -lt 160 ]; }
bluish "$cap" || fail "caption colour $cap: the skin is not applied"

view_page() { # access key, screenshot name
  open_menu alt+v
  menu_item "$1"
  settle
  shot "$E2E_OUT/$2.png"
}
view_page f 1-select-files
view_page s 2-sounds
view_page o 3-options
view_page e 4-effects
view_page d 5-decorate
view_page b 6-build
# The View menu open, with the Build item checked.
open_menu alt+v
settle
shot "$E2E_OUT/7-view-menu.png"
xdotool key Escape
wait_until 60 no_popup composer.exe || fail "the View menu stayed open"

# Alt+N is the Next button's access key: Saver Type -> Select Files.
view_page t 8-back-to-type
xdotool key alt+n
settle
shot "$E2E_OUT/9-next.png"

# A picture with a name outside the ANSI code page, through the open dialog.
mkdir -p "$C_DRIVE/pics"
convert -size 160x120 gradient:'#f0a030-#3050c0' "BMP3:$C_DRIVE/pics/Закат 夕日.bmp"
# "Add a new item" at (16, 16) on the page: frame 4 + 24, page control at
# (16, 40), sheet at (4, 24) inside it, then the middle of the 41 x 41 button.
id=$(wait_window '^Glimmerdeck' 5)
eval "$(xdotool getwindowgeometry --shell "$id")"
xdotool mousemove $((X + 4 + 16 + 4 + 16 + 20)) $((Y + 28 + 40 + 24 + 16 + 20)) click 1
open_file_dialog 'C:\pics\Закат 夕日.bmp'
wait_focus "$id" || fail "composer did not get the keyboard back"
settle
shot "$E2E_OUT/10-picture-added.png"

# A damaged picture: listed, and its preview shows the standard error box.
printf 'not a jpeg' >"$C_DRIVE/pics/broken.jpg"
xdotool mousemove $((X + 60)) $((Y + 128)) click 1
open_file_dialog 'C:\pics\broken.jpg'
wait_focus "$id" || fail "composer did not get the keyboard back"
settle
# The second list item, (16, 72) on the page plus one row.
xdotool mousemove $((X + 4 + 16 + 4 + 16 + 60)) $((Y + 28 + 40 + 24 + 72 + 22)) click 1
wait_log "$E2E_DIR/composer.txt" 'MSGBOX_OnInit L"The picture' ||
  fail "no error box for the damaged picture"
grep -aF 'MSGBOX_OnInit L"The picture' "$E2E_DIR/composer.txt" | grep -q 'broken.jpg' ||
  fail "the error box does not name the damaged picture"
# The box carries the program's title: two windows of that name until OK.
wait_until 60 count_is '^Glimmerdeck' 2 || fail "the error box is not on the screen"
settle
shot "$E2E_OUT/10b-error-box.png"
xdotool key Return
wait_until 60 count_is '^Glimmerdeck' 1 || fail "the error box stayed"
wait_focus "$id" || fail "composer did not get the keyboard back"

# Flash: the kind switch (the second radio button, (48, 100) on the page),
# then the View menu's Effects item is turned away to Decorate.
view_page t 11-type
xdotool mousemove $((X + 4 + 16 + 4 + 48 + 40)) $((Y + 28 + 40 + 24 + 100 + 10)) click 1
settle
shot "$E2E_OUT/11-flash-chosen.png"
open_menu alt+v
xdotool key e
wait_msgbox "$E2E_DIR/composer.txt" "Flash animations can not set effects." ||
  fail "no 'Flash animations can not set effects.' message"
wait_until 60 count_is '^Glimmerdeck' 2 || fail "the message is not on the screen"
settle
shot "$E2E_OUT/12-flash-effects.png"
xdotool key Return
wait_until 60 count_is '^Glimmerdeck' 1 || fail "the message stayed"
wait_focus "$id" || fail "composer did not get the keyboard back"
open_menu alt+v
settle
shot "$E2E_OUT/13-decorate-checked.png"
xdotool key Escape
wait_until 60 no_popup composer.exe || fail "the View menu stayed open"

# Closing the window ends the program, after the question every project
# that was never saved gets.
close_unsaved() {
  xdotool key alt+F4
  wait_window '^Save\?$' 10 >/dev/null || fail "no question about saving the project"
  xdotool key n
  wine_wait 10
}
close_unsaved
[ "$WINE_RC" = 0 ] || fail "composer ended with $WINE_RC"
gone_window '^Glimmerdeck' 10 || fail "the window stayed after closing"

# Without the skin file: the plain system look, and the program still works.
rm "$app/swing.mskn"
wine_start "$E2E_DIR/plain.txt" 'C:\Glimmerdeck\composer.exe'
id=$(wait_window '^Glimmerdeck' 20) || fail "composer without a skin showed no window"
wait_focus "$id" || fail "composer without a skin has no keyboard"
view_page o 14-plain-options
close_unsaved
[ "$WINE_RC" = 0 ] || fail "plain composer ended with $WINE_RC"
echo ok
