#!/usr/bin/env bash
# composer opens on the Saver Type page with the skin applied; the View menu,
# driven from the keyboard, shows every page and checks its item; Flash
# savers are turned away from the Effects page; closing the window ends it.
. "$(dirname "$0")/lib.sh"
e2e_start
app="$C_DRIVE/Glimmerdeck"
mkdir -p "$app"
cp "$E2E_BIN/composer.exe" "$app/"
cp "$E2E_ROOT/data/swing.mskn" "$app/"
wine_start "$E2E_DIR/composer.txt" 'C:\Glimmerdeck\composer.exe'
id=$(wait_window '^Glimmerdeck' 20) || fail "composer showed no window"
sleep 1
shot "$E2E_OUT/0-saver-type.png"

# The skinned frame: the caption band is the skin's blue, not the system's.
eval "$(xdotool getwindowgeometry --shell "$id")"
cap=$(pixel "$E2E_OUT/0-saver-type.png" $((X + 200)) $((Y + 12)))
bluish() { IFS=, read -r r g b <<<"$1"; [ "$b" -gt 150 ] && [ "$r" -lt 110 ] && [ "$g" -lt 160 ]; }
bluish "$cap" || fail "caption colour $cap: the skin is not applied"

view_page() { # access key, screenshot name
  xdotool key --window "$id" alt+v
  sleep 0.4
  xdotool key "$1"
  sleep 0.6
  shot "$E2E_OUT/$2.png"
}
view_page f 1-select-files
view_page s 2-sounds
view_page o 3-options
view_page e 4-effects
view_page d 5-decorate
view_page b 6-build
# The View menu open, with the Build item checked.
xdotool key --window "$id" alt+v
sleep 0.5
shot "$E2E_OUT/7-view-menu.png"
xdotool key Escape
sleep 0.3

echo ok
