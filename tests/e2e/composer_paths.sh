#!/usr/bin/env bash
# The careful user's paths through composer: files a saver cannot carry are
# refused when they are added, with their names; the output folder can be
# typed, and the build writes there; "Online update" is disabled when the
# product names no update page; the About box shows the version.
. "$(dirname "$0")/lib.sh"
e2e_start
app="$C_DRIVE/Glimmerdeck"
program_folder "$app"
mkdir -p "$C_DRIVE/pics" "$C_DRIVE/music" "$C_DRIVE/proj" "$C_DRIVE/typed"
printf '8BPS' >"$C_DRIVE/pics/layers.psd"
convert -size 640x480 gradient:'#d04020-#2040d0' "$C_DRIVE/pics/one.jpg"
printf 'RIFF' >"$C_DRIVE/music/tune"
# A project with a picture and two effects, and no output folder of its own.
printf '%s\r\n' '[saverType]' 'type=pic' '[dataFiles]' 'filenum=1' 'file0=C:\pics\one.jpg' \
  '[myBuild]' 'OutFileName=typed' 'OutType=0' '[Effects]' 'Effects1=1' 'Effects83=1' \
  >"$C_DRIVE/proj/typed.gdp"
printf 'C:\\proj\\typed.gdp\r\n' >"$app/RecentProjList.ini"

log="$E2E_DIR/composer.txt"
wine_start "$log" 'C:\Glimmerdeck\composer.exe'
id=$(wait_window '^Glimmerdeck' 20) || fail "composer showed no window"
wait_focus "$id" || fail "composer has no keyboard"
eval "$(xdotool getwindowgeometry --shell "$id")"
# The wizard page's corner in the window: frame 4 + 24, page control at
# (16, 40), sheet at (4, 24) inside it.
PX=$((X + 4 + 16 + 4)) PY=$((Y + 28 + 40 + 24))

# refused_when_added MENUKEY FILE TEXT SHOT: adds FILE through the page's
# add button (at (16, 16) on both list pages) and expects a box that names it.
refused_when_added() {
  open_menu alt+v
  menu_item "$1"
  settle
  xdotool mousemove $((PX + 36)) $((PY + 36)) click 1
  open_file_dialog "$2"
  wait_log "$log" "MSGBOX_OnInit L\".*$3" || fail "no message refusing $2: $(grep -a MSGBOX "$log")"
  # Wine's trace doubles each backslash.
  grep -a "MSGBOX_OnInit" "$log" | grep -F "$3" | grep -qF "${2//\\/\\\\}" ||
    fail "the message does not name $2: $(grep -a MSGBOX "$log")"
  wait_until 60 count_is '^Glimmerdeck' 2 || fail "the message is not on the screen"
  settle
  shot "$E2E_OUT/$4.png"
  xdotool key Return
  wait_until 60 count_is '^Glimmerdeck' 1 || fail "the message stayed"
  wait_focus "$id" || fail "composer did not get the keyboard back"
}
refused_when_added f 'C:\pics\layers.psd' 'was not added: a screen saver can show only JPEG, BMP, GIF, PNG' \
  1-psd-refused
refused_when_added s 'C:\music\tune' 'was not added: its extension must be a dot and 1 to 7' \
  2-music-refused

# The recent project (after the never-saved project's question), then a
# folder typed into the output path, without its backslash.
xdotool mousemove $((X + 30)) $((Y + 38)) click 1
wait_until 60 has_popup composer.exe || fail "the Project menu did not open"
xdotool mousemove $((X + 80)) $((Y + 164)) click 1
ask=$(wait_window '^Save\?$' 60) || fail "the untitled project was not questioned"
wait_focus "$ask" || fail "the question has no keyboard"
xdotool key n
gone_window '^Save\?$' 60 || fail "the question stayed"
wait_focus "$id" || fail "composer did not get the keyboard back"
open_menu alt+v
menu_item b
settle
xdotool mousemove $((PX + 8 + 150)) $((PY + 32 + 11)) click 1
xdotool key End shift+Home BackSpace
xdotool type --delay 20 'C:\typed'
settle
shot "$E2E_OUT/3-typed-folder.png"
xdotool mousemove $((PX + 318 + 36)) $((PY + 188 + 25)) click 1
wait_msgbox "$log" 'Process succeed!' 120 || fail "the build did not succeed: $(grep -a MSGBOX "$log")"
[ -f "$C_DRIVE/typed/typed.scr" ] || fail "no saver in the typed folder: $(ls "$C_DRIVE/typed" "$app")"
box=$(wait_window '^Information$' 60) || fail "the message is not on the screen"
wait_focus "$box" || fail "the message has no keyboard"
xdotool key Return
gone_window '^Information$' 60 || fail "the message stayed"
wait_focus "$id" || fail "composer did not get the keyboard back"

# Help: "Online update" drawn disabled (grey text, the other items dark).
open_menu alt+h
settle
shot "$E2E_OUT/4-help-menu.png"
menu=$(for w in $(xdotool search --onlyvisible --class composer.exe); do
  [ -z "$(xdotool getwindowname "$w")" ] && echo "$w"
done | head -1)
eval "$(xdotool getwindowgeometry --shell "$menu")"
darkest() { # ROW: the darkest grey level of the text in the menu's item row ROW
  local h=$((HEIGHT / 3))
  convert "$E2E_OUT/4-help-menu.png" -crop $((WIDTH - 40))x$((h - 4))+$((X + 30))+$((Y + $1 * h + 2)) \
    +repage -colorspace Gray -format '%[fx:int(255*minima)]' info:
}
update=$(darkest 0) about=$(darkest 1)
echo "darkest text: Online update $update, About $about"
[ "$update" -gt $((about + 40)) ] || fail "Online update is not drawn disabled ($update against $about)"
menu_item a
about_id=$(wait_window '^Glimmerdeck$' 60) || fail "no About box"
wait_focus "$about_id" || fail "the About box has no keyboard"
settle
shot "$E2E_OUT/5-about.png"
# The version line under the product's description: light text on the band.
eval "$(xdotool getwindowgeometry --shell "$about_id")"
light=$(convert "$E2E_OUT/5-about.png" -crop 200x20+$((X + 4 + 126))+$((Y + 28 + 122)) +repage \
  -colorspace Gray -threshold 85% -format '%[fx:int(mean*1000)]' info:)
echo "version line: $light per mille light"
[ "$light" -gt 20 ] || fail "no version line in the About box"
xdotool key Return
gone_window '^Glimmerdeck$' 60 || fail "Continue did not close the About box"

xdotool key alt+F4
ask=$(wait_window '^Save\?$' 60) || fail "no question about saving the project"
wait_focus "$ask" || true
xdotool key n
wine_wait 30
[ "$WINE_RC" = 0 ] || fail "composer ended with $WINE_RC"
echo ok
