#!/usr/bin/env bash
# The installer copies its saver into the system folder, makes it the
# current screen saver, puts the skin beside it and offers to start it.
. "$(dirname "$0")/lib.sh"
e2e_start
mk="$GLIMMER_NATIVE_DIR/tests/e2e/make_test_saver"
"$mk" "$E2E_BIN/walkself.exe" "$E2E_DIR/Sunset.scr" pictures 2 "$E2E_BIN/setup.exe" \
  "$C_DRIVE/Install-Sunset.exe"

click_install() {
  local id geo x y w h
  id=$(wait_window '^Install Screensaver$' 20) || fail "no installer window"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  # Client area 443 x 304 inside Wine's frame; the button is at (351, 210).
  local border=$(((WIDTH - 443) / 2))
  local caption=$((HEIGHT - 304 - border))
  wait_focus "$id" || fail "the installer has no keyboard"
  xdotool mousemove $((X + border + 351 + 40)) $((Y + caption + 210 + 16))
  settle
  shot "$E2E_OUT/installer-hover.png"
  xdotool click 1
}

wine_start "$E2E_DIR/run1.txt" 'C:\Install-Sunset.exe'
click_install
wait_window '^Confirm$' 10 >/dev/null || fail "no question after installing"
shot "$E2E_OUT/installer-confirm.png"
msgbox_seen "$E2E_DIR/run1.txt" "Screensaver installation completed, run it now?" || fail "wrong question"
xdotool key n
wine_wait 10
[ "$WINE_RC" = 0 ] || fail "installer ended with $WINE_RC"
installed="$C_DRIVE/windows/system32/Sunset.scr"
cmp "$installed" "$E2E_DIR/Sunset.scr" || fail "installed saver differs from the wrapped one"
[ "$(reg_get 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)" = 'C:\windows\system32\Sunset.scr' ] ||
  fail "SCRNSAVE.EXE is $(reg_get 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)"
if [ -f "$E2E_ROOT/data/swing.mskn" ]; then
  cmp "$C_DRIVE/windows/system32/swing.mskn" "$E2E_ROOT/data/swing.mskn" || fail "skin not written"
fi

# A second install over the first one: the short form of the path is used.
wine_start "$E2E_DIR/run2.txt" 'C:\Install-Sunset.exe'
click_install
wait_window '^Confirm$' 10 >/dev/null || fail "no question on the second install"
xdotool key n
wine_wait 10
value=$(reg_get 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)
case $value in *SUNSET*.SCR | *Sunset.scr) ;; *) fail "second install registered $value" ;; esac
echo "ok"
