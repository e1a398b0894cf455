#!/usr/bin/env bash
# The installer copies its saver into the system folder, makes it the
# current screen saver, puts the skin beside it and offers to start it. It
# names the saver in its window and works from the keyboard. With
# E2E_ARCH=win64 (setup_install_win64.sh) the same runs as on 64-bit Windows,
# where the saver must land in the system folder SCRNSAVE.EXE names, not in
# the 32-bit one.
. "$(dirname "$0")/lib.sh"
e2e_start
mk="$GLIMMER_NATIVE_DIR/tests/e2e/make_test_saver"
"$mk" "$E2E_BIN/walkself.exe" "$E2E_DIR/Sunset.scr" pictures 2 "$E2E_BIN/setup.exe" \
  "$C_DRIVE/Install-Sunset.exe"
tag=${E2E_ARCH}

installer_window() { wait_window '^Install Screensaver$' 60; }

click_install() {
  local id
  id=$(installer_window) || fail "no installer window"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  # Client area 443 x 304 inside Wine's frame; the button is at (351, 210).
  local border=$(((WIDTH - 443) / 2))
  local caption=$((HEIGHT - 304 - border))
  wait_focus "$id" || fail "the installer has no keyboard"
  xdotool mousemove $((X + border + 351 + 40)) $((Y + caption + 210 + 16))
  settle
  shot "$E2E_OUT/installer-hover-$tag.png"
  xdotool click 1
}

answer_no() { # RUN: the question, then No; the installer ends
  wait_window '^Confirm$' 60 >/dev/null || fail "$1: no question after installing"
  msgbox_seen "$E2E_DIR/$1.txt" "Screensaver installation completed, run it now?" ||
    fail "$1: wrong question"
  xdotool key n
  wine_wait 60
  [ "$WINE_RC" = 0 ] || fail "$1: installer ended with $WINE_RC"
}

wine_start "$E2E_DIR/run1.txt" 'C:\Install-Sunset.exe'
installer_window >/dev/null || fail "no installer window"
# The window says which saver it installs.
texts=$(wine "$E2E_BIN/wintext.exe" 'Install Screensaver' 2>/dev/null | tr -d '\r')
grep -qx 'Screen saver: Sunset' <<<"$texts" || fail "the window does not name the saver: $texts"
click_install
wait_window '^Confirm$' 60 >/dev/null || fail "no question after installing"
shot "$E2E_OUT/installer-confirm-$tag.png"
answer_no run1
system32="$C_DRIVE/windows/system32"
installed="$system32/Sunset.scr"
[ -f "$installed" ] || fail "no saver in the system folder SCRNSAVE.EXE names ($(ls "$C_DRIVE"/windows/syswow64/Sunset.scr 2>/dev/null || true))"
cmp "$installed" "$E2E_DIR/Sunset.scr" || fail "installed saver differs from the wrapped one"
[ ! -e "$C_DRIVE/windows/syswow64/Sunset.scr" ] || fail "the saver landed in the 32-bit system folder"
[ "$(reg_get 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)" = 'C:\windows\system32\Sunset.scr' ] ||
  fail "SCRNSAVE.EXE is $(reg_get 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)"
if [ -f "$E2E_ROOT/data/swing.mskn" ]; then
  cmp "$system32/swing.mskn" "$E2E_ROOT/data/swing.mskn" || fail "skin not written"
fi

# A second install over the first one, from the keyboard: Tab to the button,
# Enter. The short form of the path is used.
wine_start "$E2E_DIR/run2.txt" 'C:\Install-Sunset.exe'
kid=$(installer_window) || fail "no installer window for the keyboard"
wait_focus "$kid" || fail "the installer has no keyboard"
xdotool key Tab
settle
shot "$E2E_OUT/installer-focus-$tag.png"
xdotool key Return
answer_no run2
value=$(reg_get 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)
case $value in *SUNSET*.SCR | *Sunset.scr) ;; *) fail "second install registered $value" ;; esac

# Space presses the button too.
wine_start "$E2E_DIR/run3.txt" 'C:\Install-Sunset.exe'
kid=$(installer_window) || fail "no installer window for Space"
wait_focus "$kid" || fail "the installer has no keyboard"
xdotool key space
answer_no run3
echo "ok"
