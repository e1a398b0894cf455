#!/usr/bin/env bash
# Savers that cannot start their show: a trailer without the magic, a picture
# saver whose effect list chooses nothing, a resolution larger than the screen.
# Each shows its message and ends when it is confirmed; no show window opens.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tools/show_helpers.bash"
e2e_start

check() { # NAME MESSAGE key=value...
  local name=$1 message=$2
  shift 2
  show_saver "$name" "$@"
  wine_start "$E2E_DIR/$name.txt" "C:\\$name" /s
  wait_window '^Glimmerdeck$' 15 >/dev/null || fail "$name: no message box"
  settle
  shot "$E2E_OUT/$name.png"
  wait_msgbox "$E2E_DIR/$name.txt" "$message" ||
    fail "$name: wrong message: $(grep -a MSGBOX "$E2E_DIR/$name.txt")"
  xdotool key Return
  wine_wait 10
  [ "$WINE_RC" = 0 ] || fail "$name: ended with $WINE_RC"
}

check nomagic.scr "Initialize screen saver error. Try to create it over again please." magic=GLX1
check noeffects.scr "Load effect data error, please recreate this screensaver and try again!" \
  effects=none
check toolarge.scr "Current screen is smaller than specified screen resolution." \
  fit=0 width=1600 height=1200 pictures=1
# The fourth byte of the magic is never looked at: this one shows.
show_saver fourth.scr pictures=1 magic=GLMx quit=3
wine_start "$E2E_DIR/fourth.txt" 'C:\fourth.scr' /s
wait_colour 3 640 300 200 30 30 || fail "the saver with GLMx shows no picture"
xdotool key q
wine_wait 10
[ "$WINE_RC" = 0 ] || fail "fourth.scr ended with $WINE_RC"
echo "ok"
