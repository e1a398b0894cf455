#!/usr/bin/env bash
# The taskbar (here a stand-in window of its class) is hidden while the show
# runs and comes back however the show ends: a normal close, an error during
# start-up, and a saver without a package; with two shows at once, only
# when the last one ends.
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
wait_window '^TrayStandIn$' 60 >/dev/null || fail "no taskbar stand-in"

tray_hidden() { gone_window '^TrayStandIn$' 30 || fail "the taskbar is not hidden: $1"; }
tray_back() { wait_window '^TrayStandIn$' 30 >/dev/null || fail "the taskbar stayed hidden: $1"; }

# A normal show, ended by its key.
show_saver keys.scr pictures=1 quit=3
wine_start "$E2E_DIR/keys.txt" 'C:\keys.scr' /s
wait_colour 60 640 300 200 30 30 || fail "no picture"
tray_hidden "during the show"
xdotool key k
wine_wait 60
tray_back "after the show"

# An error during start-up (a picture that is not JPEG): the error box, and
# once it is confirmed the program ends and the taskbar is back; no black
# window stays behind.
"$GLIMMER_NATIVE_DIR/tests/e2e/make_test_saver" "$E2E_BIN/player.exe" "$C_DRIVE/bad.scr" pictures 2 ||
  fail "cannot build bad.scr"
wine_start "$E2E_DIR/bad.txt" 'C:\bad.scr' /s
wait_window '^Glimmerdeck$' 60 >/dev/null || fail "no error box"
wait_log "$E2E_DIR/bad.txt" 'MSGBOX_OnInit L"The screen saver is damaged: a picture is not a JPEG picture' ||
  fail "wrong error: $(grep -a MSGBOX "$E2E_DIR/bad.txt")"
settle
shot "$E2E_OUT/error-box.png"
xdotool key Return
wine_wait 60
[ "$WINE_RC" = 0 ] || fail "bad.scr did not end after its error box ($WINE_RC)"
tray_back "after a start-up error"

# Two shows at once, each with music: each unpacks into a folder of its own
# (the second would otherwise write over the music the first one plays), and
# the taskbar comes back only when the last one ends.
show_saver first.scr pictures=1 quit=1 music=1
show_saver second.scr pictures=1 quit=3 music=1
wine_start "$E2E_DIR/first.txt" 'C:\first.scr' /s
first_pid=$WINE_PID
wait_colour 60 640 300 200 30 30 || fail "the first show shows no picture"
wine_start "$E2E_DIR/second.txt" 'C:\second.scr' /s
second_pid=$WINE_PID
for ((i = 0; i < 600; i++)); do
  [ "$(for d in $(unpack_folders); do [ -f "$d/fscreen0.wav" ] && echo "$d"; done | wc -l)" = 2 ] && break
  sleep 0.1
done
[ "$i" -lt 600 ] || fail "the two shows do not have a folder each: $(unpack_folders)"
kill -0 "$first_pid" 2>/dev/null || fail "the first show ended"
still_running 1 "the second show, with the first one's music playing"
tray_hidden "during two shows"
xdotool key k
wine_wait 60
[ "$WINE_RC" = 0 ] || fail "the second show ended with $WINE_RC"
settle # a taskbar shown at the end would be on the screen by now
tray_hidden "when the first of two shows ended"
kill -0 "$first_pid" 2>/dev/null || fail "the first show ended with the second"
for i in $(seq 15); do xdotool mousemove $((100 + i * 40)) 300; sleep 0.05; done
WINE_PID=$first_pid
wine_wait 60
[ "$WINE_RC" = 0 ] || fail "the first show ended with $WINE_RC"
tray_back "when the last show ended"
[ -z "$(unpack_folders)" ] || fail "the shows left files behind: $(unpack_folders)"
for f in first second; do
  if grep -a MSGBOX_OnInit "$E2E_DIR/$f.txt"; then fail "the $f show showed a message"; fi
done

# No package at all.
cp "$E2E_BIN/player.exe" "$C_DRIVE/bare.scr"
wine_start "$E2E_DIR/bare.txt" 'C:\bare.scr' /s
wait_window '^Glimmerdeck$' 60 >/dev/null || fail "no message for the bare player"
xdotool key Return
wine_wait 60
tray_back "after the no-package message"
echo "ok"
