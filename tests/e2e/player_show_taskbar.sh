#!/usr/bin/env bash
# The taskbar (here a stand-in window of its class) is hidden while the show
# runs and comes back however the show ends: a normal close, an error during
# start-up followed by Alt+F4, and a saver without a package.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tools/show_helpers.bash"
e2e_start
# This test follows windows across several processes, so they must all meet
# one server. The copied prefix names the template's server folder, which
# every other test removes when it ends; a folder of its own keeps this
# test's server reachable while tests run side by side.
wineserver -k >/dev/null 2>&1 || true
rm -f "$WINEPREFIX/wineserver"
i686-w64-mingw32-gcc-posix -O1 -mwindows -o "$E2E_DIR/tray.exe" "$(dirname "$0")/tools/tray_standin.c" ||
  fail "cannot build the taskbar stand-in"
wine "$E2E_DIR/tray.exe" >/dev/null 2>&1 &
wait_window '^TrayStandIn$' 15 >/dev/null || fail "no taskbar stand-in"

tray_hidden() { gone_window '^TrayStandIn$' 5 || fail "the taskbar is not hidden: $1"; }
tray_back() { wait_window '^TrayStandIn$' 5 >/dev/null || fail "the taskbar stayed hidden: $1"; }

# A normal show, ended by its key.
show_saver keys.scr pictures=1 quit=3
wine_start "$E2E_DIR/keys.txt" 'C:\keys.scr' /s
wait_colour 3 640 300 200 30 30 || fail "no picture"
tray_hidden "during the show"
xdotool key k
wine_wait 10
tray_back "after the show"

# An error during start-up (a picture that is not JPEG): the error box, a
# black window that Alt+F4 closes, and the taskbar back afterwards.
"$GLIMMER_NATIVE_DIR/tests/e2e/make_test_saver" "$E2E_BIN/player.exe" "$C_DRIVE/bad.scr" pictures 2 ||
  fail "cannot build bad.scr"
wine_start "$E2E_DIR/bad.txt" 'C:\bad.scr' /s
wait_window '^Glimmerdeck$' 15 >/dev/null || fail "no error box"
wait_log "$E2E_DIR/bad.txt" 'MSGBOX_OnInit L"The screen saver is damaged: a picture is not a JPEG picture' ||
  fail "wrong error: $(grep -a MSGBOX "$E2E_DIR/bad.txt")"
settle
shot "$E2E_OUT/error-box.png"
xdotool key Return
still_running 0.5 "after the error box"
tray_hidden "after a start-up error"
shot "$E2E_OUT/after-error.png"
expect_colour "$E2E_OUT/after-error.png" 640 512 0 0 0 "the window after a start-up error"
xdotool key alt+F4
wine_wait 10
[ "$WINE_RC" = 0 ] || fail "bad.scr ended with $WINE_RC"
tray_back "after Alt+F4 on a failed start-up"

# No package at all.
cp "$E2E_BIN/player.exe" "$C_DRIVE/bare.scr"
wine_start "$E2E_DIR/bare.txt" 'C:\bare.scr' /s
wait_window '^Glimmerdeck$' 15 >/dev/null || fail "no message for the bare player"
xdotool key Return
wine_wait 10
tray_back "after the no-package message"
echo "ok"
