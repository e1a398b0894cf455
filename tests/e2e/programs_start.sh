#!/usr/bin/env bash
# composer and setup start, show their first window, and end when it closes.
. "$(dirname "$0")/lib.sh"
e2e_start
check_start() { # program, title, screenshot name
  wine_start "$E2E_DIR/$3.txt" "$1"
  local id
  id=$(wait_window "$2" 20) || fail "$1 showed no window '$2'"
  sleep 0.5
  shot "$E2E_OUT/$3.png"
  # A new top-level window has the focus; Wine takes real key events only.
  [ "$(xdotool getwindowfocus)" = "$id" ] || fail "$1's window does not have the focus"
  xdotool key alt+F4
  wine_wait 10
  [ "$WINE_RC" = 0 ] || fail "$1 ended with $WINE_RC"
}
cp "$E2E_BIN/setup.exe" "$C_DRIVE/Install-Sunset.exe"
check_start "$E2E_BIN/composer.exe" '^Glimmerdeck$' composer
check_start 'C:\Install-Sunset.exe' '^Install Screensaver$' setup
echo "ok"
