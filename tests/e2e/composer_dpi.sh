#!/usr/bin/env bash
# The composer, the settings dialog and the installer follow the DPI that
# Windows reports (the LogPixels value): at 144 DPI each window is 1.5 times
# its 96-DPI size and at 192 DPI twice, text included, never the system's
# bitmap stretching.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tools/show_helpers.bash"
e2e_start
app="$C_DRIVE/Glimmerdeck"
program_folder "$app"
mkdir -p "$C_DRIVE/Savers"
show_saver Savers/Dpi.scr pictures=1
cp "$E2E_ROOT/data/swing.mskn" "$C_DRIVE/Savers/"
# An installer: setup.exe, the saver, the saver's length.
inst="$C_DRIVE/Savers/Install-Dpi.exe"
cat "$E2E_BIN/setup.exe" "$C_DRIVE/Savers/Dpi.scr" >"$inst"
python3 -c "import struct, sys; sys.stdout.buffer.write(struct.pack('<I', $(stat -c %s "$C_DRIVE/Savers/Dpi.scr")))" >>"$inst"

# set_dpi DPI: the value Wine takes as the screen's DPI, read when its
# server starts.
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  # Ending the server saves the registry; the next program starts a new one.
  # Waiting until it has gone keeps that program from reaching the old one.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}

# open_window NAME TITLE PROGRAM ARGS...: starts it, waits for its window
# to be laid out, drawn and given the keyboard, and sets W and H to the
# window's size; the screenshot is NAME.png.
open_window() {
  local name=$1 title=$2
  shift 2
  wine_start "$E2E_DIR/$name.txt" "$@"
  # A program that ends before its window shows is a failure of its own.
  _shown() {
    WID=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -1)
    [ -n "$WID" ] || ! kill -0 "$WINE_PID" 2>/dev/null
  }
  wait_until 120 _shown || fail "$name: no window"
  if [ -z "$WID" ]; then
    wine_wait 10
    fail "$name: the program ended (code $WINE_RC) before its window showed"
  fi
  window_settled "$WID" 120 || fail "$name: the window did not settle"
  wait_focus "$WID" || fail "$name: the window has no keyboard"
  read -r _ _ W H <<<"$(window_geometry "$WID")"
  shot "$E2E_OUT/$name.png"
  echo "$name: ${W} x ${H}"
}
# close_window [ask]: Alt+F4; with "ask", the composer's question about the
# untitled project is answered no.
close_window() {
  xdotool windowactivate --sync "$WID" 2>/dev/null || true
  xdotool key alt+F4
  if [ "${1:-}" = ask ]; then
    local q
    q=$(wait_window '^Save\?$' 120) || fail "no question about the project"
    xdotool windowactivate --sync "$q" 2>/dev/null || true
    wait_focus "$q" || fail "the question has no keyboard"
    xdotool key n
  fi
  wine_wait 60
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
# ratio A B WANT WHAT: A / B within 3 % of WANT.
ratio() {
  python3 -c "import sys; r = $1 / $2; sys.exit(0 if abs(r - $3) <= 0.03 * $3 else 1)" ||
    fail "$4: $1 / $2 is not $3"
}

# page KEY NAME: a wizard page by its View item (another page than the one
# showing), and its screenshot once the window has drawn it.
page() {
  local before
  before=$(window_hash "$WID")
  open_menu alt+v
  menu_item "$1"
  window_changed "$WID" "$before" 120 || fail "$2: the page did not show"
  shot "$E2E_OUT/$2.png"
}
# at X Y: a click at the place (X, Y) of the 96-DPI window, scaled.
at() {
  read -r X Y _ <<<"$(window_geometry "$WID")"
  xdotool mousemove --sync $((X + $1 * dpi / 96)) $((Y + $2 * dpi / 96)) click 1
}

declare -A CW CH SW SH FW FH IW IH
for dpi in 96 144 192; do
  set_dpi $dpi
  open_window "composer-$dpi" '^Glimmerdeck' 'C:\Glimmerdeck\composer.exe'
  CW[$dpi]=$W CH[$dpi]=$H
  main=$WID
  page f "composer-files-$dpi"
  page s "composer-sounds-$dpi"
  # The Options page, where the resolution's label has the most text.
  page o "composer-options-$dpi"
  # The track bar's top end: this computer's screen, with its size.
  before=$(window_hash "$main")
  at 330 133
  xdotool key End
  window_changed "$main" "$before" 120 || fail "the track bar did not move at $dpi DPI"
  shot "$E2E_OUT/composer-screen-choice-$dpi.png"
  page e "composer-effects-$dpi"
  page b "composer-build-$dpi"
  page d "composer-decorate-$dpi"
  # The frame chooser from "More frames ...".
  at 165 163
  fid=$(wait_window '^Preview frames$' 120) || fail "no frame chooser at $dpi DPI"
  window_settled "$fid" 120 || fail "the frame chooser did not settle at $dpi DPI"
  read -r _ _ FW[$dpi] FH[$dpi] <<<"$(window_geometry "$fid")"
  shot "$E2E_OUT/frames-$dpi.png"
  wait_focus "$fid" || fail "the frame chooser has no keyboard"
  xdotool key Escape
  gone_window '^Preview frames$' 10 || fail "the frame chooser stayed open"
  wait_focus "$main" || fail "the composer has no keyboard after the frame chooser"
  open_menu alt+h
  menu_item a
  # The about box: the window of the title that is not the composer's.
  about_box() { xdotool search --onlyvisible --name '^Glimmerdeck$' 2>/dev/null | grep -vx "$main" | head -1; }
  has_about() { [ -n "$(about_box)" ]; }
  wait_until 120 has_about || fail "no about box at $dpi DPI"
  about=$(about_box)
  window_settled "$about" 120 || fail "the about box did not settle at $dpi DPI"
  shot "$E2E_OUT/about-$dpi.png"
  wait_focus "$about" || fail "the about box has no keyboard"
  xdotool key Return
  wait_until 60 eval '! has_about' || fail "the about box stayed open at $dpi DPI"
  close_window ask
  open_window "settings-$dpi" '^Config$' 'C:\Savers\Dpi.scr' /c
  SW[$dpi]=$W SH[$dpi]=$H
  close_window
  open_window "installer-$dpi" '^Install Screensaver$' 'C:\Savers\Install-Dpi.exe'
  IW[$dpi]=$W IH[$dpi]=$H
  close_window
done
for dpi in 144 192; do
  want=$(python3 -c "print($dpi / 96)")
  ratio "${CW[$dpi]}" "${CW[96]}" "$want" "composer width at $dpi DPI"
  ratio "${CH[$dpi]}" "${CH[96]}" "$want" "composer height at $dpi DPI"
  ratio "${SW[$dpi]}" "${SW[96]}" "$want" "settings dialog width at $dpi DPI"
  ratio "${SH[$dpi]}" "${SH[96]}" "$want" "settings dialog height at $dpi DPI"
  ratio "${FW[$dpi]}" "${FW[96]}" "$want" "frame chooser width at $dpi DPI"
  ratio "${FH[$dpi]}" "${FH[96]}" "$want" "frame chooser height at $dpi DPI"
  # The installer keeps the system's caption, which Wine does not scale.
  ratio "${IW[$dpi]}" "${IW[96]}" "$want" "installer width at $dpi DPI"
done

# A window moved to a monitor of another scale gets WM_DPICHANGED (sent here
# by a stand-in, Wine never sends it): it is laid out again at that DPI.
set_dpi 96
cp "$E2E_BIN/dpisend.exe" "$C_DRIVE/"
open_window "composer-moved-96" '^Glimmerdeck' 'C:\Glimmerdeck\composer.exe'
page o "composer-moved-options-96"
old=$(window_geometry "$WID")
wine_run 120 'C:\dpisend.exe' Glimmerdeck 144 >/dev/null
[ "$WINE_RC" = 0 ] || fail "dpisend failed ($WINE_RC)"
resized() { [ "$(window_geometry "$WID")" != "$old" ]; }
wait_until 120 resized || fail "the composer kept its size after WM_DPICHANGED"
window_settled "$WID" 120 || fail "the composer did not settle after WM_DPICHANGED"
read -r _ _ WIDTH HEIGHT <<<"$(window_geometry "$WID")"
shot "$E2E_OUT/composer-moved-144.png"
echo "composer moved to 144 DPI: ${WIDTH} x ${HEIGHT}"
ratio "$WIDTH" "${CW[96]}" 1.5 "composer width after WM_DPICHANGED"
ratio "$HEIGHT" "${CH[96]}" 1.5 "composer height after WM_DPICHANGED"
close_window ask
echo "ok"
