#!/usr/bin/env bash
# The show options on the Options page: "Pan and zoom", "Random order", the
# caption and its position, set with the mouse and the keyboard, saved with
# the project and carried by the built saver in its Options chunk (with each
# picture's file name and the day it was taken: EXIF, else the file's date);
# greyed out for Flash; "composer /build" takes them from the project; the
# page at 96 and 144 DPI.
. "$(dirname "$0")/lib.sh"
e2e_start
app="$C_DRIVE/Glimmerdeck"
mkdir -p "$C_DRIVE/pics" "$C_DRIVE/out" "$C_DRIVE/proj"
program_folder "$app"

# A photo whose camera wrote the day it was taken (a DateTimeOriginal of
# 2019-05-04 in an EXIF APP1 segment), and a bitmap whose file last changed
# on 2010-06-15.
convert -size 1600x1200 gradient:'#d04020-#2040d0' "$E2E_DIR/plain.jpg"
python3 - "$E2E_DIR/plain.jpg" "$C_DRIVE/pics/beach.jpg" <<'PY'
import struct, sys
jpeg = open(sys.argv[1], 'rb').read()
text = b'2019:05:04 13:22:01\0'
exif_ifd = 8 + 2 + 12 + 4
tiff = b'II' + struct.pack('<HI', 42, 8)
tiff += struct.pack('<H', 1) + struct.pack('<HHII', 0x8769, 4, 1, exif_ifd) + struct.pack('<I', 0)
value = exif_ifd + 2 + 12 + 4
tiff += struct.pack('<H', 1) + struct.pack('<HHII', 0x9003, 2, len(text), value)
tiff += struct.pack('<I', 0) + text
body = b'Exif\0\0' + tiff
open(sys.argv[2], 'wb').write(jpeg[:2] + b'\xff\xe1' + struct.pack('>H', len(body) + 2) + body + jpeg[2:])
PY
convert -size 640x480 xc:'#30a050' "BMP3:$C_DRIVE/pics/two.bmp"
touch -d '2010-06-15 12:00 UTC' "$C_DRIVE/pics/two.bmp"
printf '%s\r\n' '[saverType]' 'type=pic' '[dataFiles]' 'filenum=2' 'file0=C:\pics\beach.jpg' \
  'file1=C:\pics\two.bmp' '[myBuild]' 'OutPath=C:\out\' 'OutFileName=show' 'OutType=0' \
  '[Effects]' 'Effects1=1' >"$C_DRIVE/proj/show.gdp"
cp "$C_DRIVE/proj/show.gdp" "$E2E_DIR/show-before.gdp"

log="$E2E_DIR/composer.txt"
wine_start "$log" 'C:\Glimmerdeck\composer.exe'
id=$(wait_window '^Glimmerdeck' 20) || fail "composer showed no window"
wait_focus "$id" || fail "composer has no keyboard"
settle
eval "$(xdotool getwindowgeometry --shell "$id")"

# load_project: "&Load Project", then the question every untouched wizard
# gets about its untitled project.
load_project() {
  xdotool key ctrl+o
  open_file_dialog 'C:\proj\show.gdp'
  local ask
  ask=$(wait_window '^Save\?$' 60) || fail "no question about the untitled project"
  wait_focus "$ask" || fail "the question has no keyboard"
  xdotool key n
  gone_window '^Save\?$' 60 || fail "the question stayed"
  wait_focus "$id" || fail "composer did not get the keyboard back"
}
load_project

# texts: the window's texts with the states of its controls.
texts() { wine "$E2E_BIN/wintext.exe" 'Glimmerdeck ' --states 2>/dev/null | tr -d '\r'; }
has_text() { grep -qxF "$1" <<<"$(texts)"; }
# at X Y: a click at (X, Y) of the Options page's sheet (frame 4 + 24, page
# control at (16, 40), sheet at (4, 24) inside it).
at() { xdotool mousemove $((X + 24 + $1)) $((Y + 92 + $2)) click 1; }

open_menu alt+v
menu_item o
settle
shot "$E2E_OUT/1-options-off-96.png"
has_text 'Pan and zoom' || fail "no unchecked 'Pan and zoom': $(texts)"
has_text 'None' || fail "the caption is not 'None' at first: $(texts)"
has_text 'Bottom left (disabled)' || fail "the position is not greyed out without a caption: $(texts)"

# The " Show " group at (204, 110) on the sheet: the two check boxes, then
# the caption list and the position list, each chosen from the keyboard.
at 240 125
wait_until 60 has_text 'Pan and zoom (checked)' || fail "'Pan and zoom' did not check: $(texts)"
at 240 143
wait_until 60 has_text 'Random order (checked)' || fail "'Random order' did not check: $(texts)"
dropped() { grep -q ' (dropped)$' <<<"$(texts)"; }
pick() { # X Y KEYS...: opens the drop-down list at (X, Y), presses the keys
  local x=$1 y=$2
  shift 2
  at "$x" "$y"
  wait_until 60 dropped || fail "the list at ($x, $y) did not drop down"
  settle
  shot "$E2E_OUT/list-at-$y.png"
  xdotool key "$@"
  wait_until 60 eval '! dropped' || fail "the list at ($x, $y) stayed open"
}
pick 330 174 Down Down Return
wait_until 60 has_text 'Date taken' || fail "the caption is not 'Date taken': $(texts)"
has_text 'Bottom left' || fail "the position is not enabled with a caption: $(texts)"
pick 330 197 Down Return
wait_until 60 has_text 'Bottom right' || fail "the position is not 'Bottom right': $(texts)"
settle
shot "$E2E_OUT/2-options-on-96.png"

# Saved with the project, in a section of their own after the others.
xdotool key ctrl+s
want=$'[showOptions]\nPanZoom=1\nShuffle=1\nCaption=2\nCaptionPosition=1'
saved() { [ "$(tr -d '\r' <"$C_DRIVE/proj/show.gdp" | tail -n 5)" = "$want" ]; }
wait_until 60 saved || fail "the project keeps no options: $(cat "$C_DRIVE/proj/show.gdp")"

# Built: the Options chunk between the effects and the end, with the
# captions' strings: the file names and the days in the user's format.
xdotool key F5
wait_msgbox "$log" 'Process succeed!' 120 || fail "the build did not succeed: $(grep -a MSGBOX "$log")"
box=$(wait_window '^Information$' 60) || fail "the message is not on the screen"
# Its OK button, in the middle of its bottom row: a click needs no focus.
(
  eval "$(xdotool getwindowgeometry --shell "$box")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 22)) click 1
)
gone_window '^Information$' 60 || fail "the message stayed"
walk() { # SAVER: the chunk lines of a saver, through the package reader
  local head
  head=$(stat -c %s "$E2E_BIN/player.exe")
  cp "$E2E_BIN/walkself.exe" "$C_DRIVE/walk.exe"
  tail -c +$((head + 1)) "$1" >>"$C_DRIVE/walk.exe"
  wine_run 20 'C:\walk.exe' | tr -d '\r'
}
lines=$(walk "$C_DRIVE/out/show.scr")
tags=$(cut -d' ' -f1 <<<"$lines" | tr '\n' ' ')
[ "$tags" = "0 1 1 4 7 6 end " ] || fail "chunks of the built saver: $tags ($lines)"
options=$(grep '^7 ' <<<"$lines")
# The user's short date, whatever its order: the numbers of the day.
date_of() { grep -oE "\[$1\|[^]]*\]" <<<"$options" | grep -oE '[0-9]+' | sort -n | tr '\n' ' '; }
grep -q ' panzoom=1 shuffle=1 caption=2 position=1 \[beach.jpg|' <<<"$options" ||
  fail "the options of the built saver: $options"
[ "$(date_of beach.jpg)" = "4 5 2019 " ] || fail "the photo's day is not the one it was taken: $options"
[ "$(date_of two.bmp)" = "6 15 2010 " ] || fail "the bitmap's day is not its file's: $options"

# Flash: the group is greyed out, its choices kept.
open_menu alt+v
menu_item t
settle
xdotool mousemove $((X + 4 + 16 + 4 + 48 + 40)) $((Y + 28 + 40 + 24 + 100 + 10)) click 1
wait_until 60 has_text 'Flash animations (.swf) (checked)' || fail "Flash was not chosen: $(texts)"
open_menu alt+v
menu_item o
wait_until 60 has_text 'Pan and zoom (checked) (disabled)' ||
  fail "the show options are not greyed out for Flash: $(texts)"
has_text 'Bottom right (disabled)' || fail "the position is not greyed out for Flash: $(texts)"
settle
shot "$E2E_OUT/3-options-flash-96.png"
xdotool key alt+F4
q=$(wait_window '^Save\?$' 60) || fail "no question about the changed project"
wait_focus "$q" || fail "the question has no keyboard"
xdotool key n
wine_wait 60
[ "$WINE_RC" = 0 ] || fail "composer ended with $WINE_RC"

# "composer /build": the same saver from the saved project.
cp "$C_DRIVE/out/show.scr" "$E2E_DIR/wizard.scr"
set +e
timeout 120 wine 'C:\Glimmerdeck\composer.exe' /build 'C:\proj\show.gdp' >"$E2E_DIR/out" 2>"$E2E_DIR/err"
rc=$?
set -e
[ "$rc" = 0 ] || fail "composer /build ended with $rc: $(cat "$E2E_DIR/err")"
cmp "$C_DRIVE/out/show.scr" "$E2E_DIR/wizard.scr" || fail "composer /build wrote another saver"

# At 144 DPI, the project loaded: every control of the group in its place.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
wine_start "$E2E_DIR/composer144.txt" 'C:\Glimmerdeck\composer.exe'
id=$(wait_window '^Glimmerdeck' 20) || fail "composer showed no window at 144 DPI"
wait_focus "$id" || fail "composer has no keyboard at 144 DPI"
load_project
open_menu alt+v
menu_item o
wait_until 60 has_text 'Date taken' || fail "the loaded project shows no caption: $(texts)"
settle
shot "$E2E_OUT/4-options-on-144.png"
echo "ok"
