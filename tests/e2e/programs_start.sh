#!/usr/bin/env bash
# composer and setup start, show their first window, and end when it closes.
. "$(dirname "$0")/lib.sh"
e2e_start
check_start() { # program, title, screenshot name [question asked on close]
  wine_start "$E2E_DIR/$3.txt" "$1"
  local id
  id=$(wait_window "$2" 20) || fail "$1 showed no window '$2'"
  # A new top-level window gets the focus; Wine takes real key events only.
  wait_focus "$id" || fail "$1's window does not have the focus"
  settle
  shot "$E2E_OUT/$3.png"
  xdotool key alt+F4
  if [ -n "${4:-}" ]; then
    wait_window '^Save\?$' 10 >/dev/null || fail "$1 did not ask to save"
    msgbox_seen "$E2E_DIR/$3.txt" "$4" || fail "$1 asked something else"
    xdotool key n
  fi
  wine_wait 10
  [ "$WINE_RC" = 0 ] || fail "$1 ended with $WINE_RC"
}
program_folder "$C_DRIVE/Glimmerdeck"
cp "$E2E_BIN/setup.exe" "$C_DRIVE/Install-Sunset.exe"
# A new project that was never saved always asks on close. (Wine names a
# skinned, captionless window with a trailing space.)
check_start 'C:\Glimmerdeck\composer.exe' '^Glimmerdeck ?$' composer \
  "You haven't save this project,save it now?"
check_start 'C:\Install-Sunset.exe' '^Install Screensaver$' setup
echo "ok"
