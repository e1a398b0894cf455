#!/usr/bin/env bash
# Whole folders on the Select Files page: "Add folder..." adds the pictures
# of a folder tree in name order, and so does a drop of files and folders
# on the list (a real XDND drop, as from a file manager, which Wine turns
# into WM_DROPFILES). The list shows file names; the hint over an item and
# the status bar show the full path, and the project keeps full paths. The
# page at 96 and at 144 DPI.
. "$(dirname "$0")/lib.sh"
: "${GLIMMER_NATIVE_DIR:=$E2E_ROOT/build/native}"
drop_tool="$GLIMMER_NATIVE_DIR/tests/e2e/xdnd_drop"
[ -x "$drop_tool" ] || { echo "no $drop_tool: build the native tree" >&2; exit 1; }
e2e_start
app="$C_DRIVE/Glimmerdeck"
program_folder "$app"

# A folder tree on the desktop, where the folder dialog opens: pictures in
# two subfolders, files of other kinds, a hidden picture and a link back to
# the folder itself.
desk=$(ls -d "$C_DRIVE"/users/*/Desktop | grep -v /Public/ | head -1)
hol="$desk/Holiday"
mkdir -p "$hol/day 2" "$hol/Day 10" "$C_DRIVE/Drop/Sea" "$C_DRIVE/proj"
convert -size 400x300 gradient:'#f0a030-#3050c0' "$hol/b.jpg"
convert -size 240x320 gradient:'#30d050-#c03020' "$hol/A.jpg"
convert -size 200x100 xc:'#2060c0' "BMP3:$hol/day 2/wide.bmp"
convert -size 100x200 xc:'#c02060' "$hol/Day 10/tall.gif"
printf 'FWS' >"$hol/Day 10/intro.swf"
printf 'notes' >"$hol/notes.txt"
convert -size 40x40 xc:red "$hol/.hidden.jpg"
ln -s . "$hol/loop"
for n in 1 10; do convert -size 160x120 xc:'#d0d040' "$C_DRIVE/Drop/Sea/$n.jpg"; done
convert -size 160x120 xc:'#40d0d0' "$C_DRIVE/Drop/Sea/9.gif"
convert -size 64x64 xc:'#8040c0' "BMP3:$C_DRIVE/Drop/loose.bmp"
winhol=$(winpath "$hol")

log="$E2E_DIR/composer.txt"
wine_start "$log" 'C:\Glimmerdeck\composer.exe'
id=$(wait_window '^Glimmerdeck' 20) || fail "composer showed no window"
wait_focus "$id" || fail "composer has no keyboard"
title=$(xdotool getwindowname "$id")
open_menu alt+v
menu_item f
settle

# texts: what the composer's window shows, and the list's items alone.
texts() { wine "$E2E_BIN/wintext.exe" "$title" 2>/dev/null | tr -d '\r'; }
items() { texts | sed -n 's/^item: //p' | paste -sd '|'; }
items_are() { [ "$(items)" = "$1" ]; }
# The page's corner in the window at a scale (frame 4 + 24, page control
# at (16, 40), sheet at (4, 24) inside it).
page_corner() {
  eval "$(xdotool getwindowgeometry --shell "$id")"
  PX=$(python3 -c "print($X + round(24 * $1))") PY=$(python3 -c "print($Y + round(92 * $1))")
}
page_corner 1

# "Add folder..." at (136, 16) on the page; the folder dialog's tree finds
# the folder by its typed name.
xdotool mousemove $((PX + 156)) $((PY + 36)) click 1
dlg=$(wait_window '^Browse for Folder$' 60) || fail "no folder dialog"
wait_focus "$dlg" || fail "the folder dialog has no keyboard"
folder_chosen() { wine "$E2E_BIN/wintext.exe" 'Browse for Folder' 2>/dev/null | tr -d '\r' | grep -qx Holiday; }
xdotool type --delay 60 Holiday
wait_until 60 folder_chosen || fail "the folder dialog did not choose Holiday"
xdotool key Return
gone_window '^Browse for Folder$' 60 || fail "the folder dialog stayed"
want='A.jpg|b.jpg|wide.bmp|tall.gif'
wait_until 60 items_are "$want" || fail "Add folder gave '$(items)', not '$want'"
# The status bar names the selected (first) item with its folders.
texts | grep -qxF "$winhol\\A.jpg" || fail "the status bar does not show $winhol\\A.jpg: $(texts)"
wait_focus "$id" || fail "composer did not get the keyboard back"
settle
shot "$E2E_OUT/1-folder-added.png"

# Cancelling the dialog adds nothing. (It is asked to open on the folder
# chosen last; Wine 8 expands the tree towards it but leaves "My Computer"
# selected, so that is not checked here.)
xdotool mousemove $((PX + 156)) $((PY + 36)) click 1
dlg=$(wait_window '^Browse for Folder$' 60) || fail "no folder dialog the second time"
wait_focus "$dlg" || fail "the folder dialog has no keyboard"
xdotool key Escape
gone_window '^Browse for Folder$' 60 || fail "the folder dialog stayed after Escape"
items_are "$want" || fail "a cancelled folder dialog changed the list to '$(items)'"

# The hint over the third item shows its full path.
hint_shown() {
  local w WINDOW X Y WIDTH HEIGHT SCREEN
  for w in $(xdotool search --onlyvisible --class composer.exe 2>/dev/null); do
    [ -z "$(xdotool getwindowname "$w" 2>/dev/null)" ] || continue
    eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)"
    [ "${HEIGHT:-0}" -lt 40 ] && [ "${WIDTH:-0}" -gt 150 ] && return 0
  done
  return 1
}
wait_focus "$id" || fail "composer did not get the keyboard back"
xdotool mousemove $((PX + 16 + 30)) $((PY + 72 + 4 + 13 * 2))
xdotool mousemove $((PX + 16 + 32)) $((PY + 72 + 5 + 13 * 2))
wait_until 60 hint_shown || fail "no hint over the list item"
settle
shot "$E2E_OUT/2-item-hint.png"

# A drop of a folder and a file, at the middle of the list: the folder's
# pictures in name order (1, 9, 10), then the file. The hint must be gone
# first, or the drop would land on it.
no_hint() { ! hint_shown; }
xdotool mousemove $((PX + 300)) $((PY + 200))
wait_until 60 no_hint || fail "the hint stayed"
"$drop_tool" $((PX + 104)) $((PY + 140)) "$C_DRIVE/Drop/Sea" "$C_DRIVE/Drop/loose.bmp" ||
  fail "the list did not take the drop"
want="$want|1.jpg|9.gif|10.jpg|loose.bmp"
wait_until 60 items_are "$want" || fail "the drop gave '$(items)', not '$want'"
settle
shot "$E2E_OUT/3-dropped.png"
if grep -aq 'MSGBOX_OnInit' "$log"; then fail "unexpected message: $(grep -a MSGBOX_OnInit "$log")"; fi

# The project keeps every full path, in the list's order.
xdotool key ctrl+s
save=$(wait_window '^Save As$' 60) || fail "no save dialog"
wait_focus "$save" || fail "the save dialog has no keyboard"
xdotool key ctrl+a
xdotool type --delay 20 'C:\proj\folders.gdp'
xdotool key Return
gone_window '^Save As$' 60 || fail "the save dialog stayed"
wait_until 60 test -s "$C_DRIVE/proj/folders.gdp" || fail "no project written"
got=$(tr -d '\r' <"$C_DRIVE/proj/folders.gdp" | sed -n 's/^file[0-9]*=//p' | paste -sd '|')
expect=$(printf '%s|' "$winhol\\A.jpg" "$winhol\\b.jpg" "$winhol\\day 2\\wide.bmp" \
  "$winhol\\Day 10\\tall.gif" 'C:\Drop\Sea\1.jpg' 'C:\Drop\Sea\9.gif' 'C:\Drop\Sea\10.jpg' \
  'C:\Drop\loose.bmp')
[ "$got|" = "$expect" ] || fail "the project holds '$got', not '$expect'"

close_composer() {
  wait_focus "$id" || true
  xdotool key alt+F4
  local end=$((SECONDS + 120))
  while kill -0 "$WINE_PID" 2>/dev/null && [ "$SECONDS" -lt "$end" ]; do
    if ask=$(xdotool search --onlyvisible --name '^Save\?$' 2>/dev/null | head -1) && [ -n "$ask" ]; then
      xdotool windowactivate --sync "$ask" 2>/dev/null || true
      xdotool key n
    fi
    sleep 0.2
  done
  wine_wait 60
  [ "$WINE_RC" = 0 ] || fail "composer ended with $WINE_RC"
}
close_composer

# At 144 DPI: the page scaled, and a drop of the whole tree.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
wine_start "$log.144" 'C:\Glimmerdeck\composer.exe'
log="$log.144"
id=$(wait_window '^Glimmerdeck' 120) || fail "composer showed no window at 144 DPI"
wait_focus "$id" || fail "composer has no keyboard at 144 DPI"
title=$(xdotool getwindowname "$id")
open_menu alt+v
menu_item f
settle
page_corner 1.5
xdotool mousemove $((PX + 450)) $((PY + 300))
"$drop_tool" $((PX + 156)) $((PY + 210)) "$hol" || fail "the list did not take the drop at 144 DPI"
want='A.jpg|b.jpg|wide.bmp|tall.gif'
wait_until 60 items_are "$want" || fail "the drop at 144 DPI gave '$(items)', not '$want'"
xdotool mousemove $((PX + 70)) $((PY + 115 + 6 + 20 * 1))
xdotool mousemove $((PX + 72)) $((PY + 115 + 8 + 20 * 1))
wait_until 60 hint_shown || fail "no hint over the list item at 144 DPI"
settle
shot "$E2E_OUT/4-dropped-144dpi.png"
close_composer
echo ok
