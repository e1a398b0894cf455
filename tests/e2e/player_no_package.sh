#!/usr/bin/env bash
# The bare player carries no package: the show says so and ends when the
# message is confirmed.
. "$(dirname "$0")/lib.sh"
e2e_start
cp "$E2E_BIN/player.exe" "$C_DRIVE/bare.scr"
for args in "/s" ""; do
  wine_start "$E2E_DIR/out.txt" 'C:\bare.scr' $args
  wait_window '^Glimmerdeck$' 60 >/dev/null || fail "no message box for '$args'"
  shot "$E2E_OUT/no-package.png"
  msgbox_seen "$E2E_DIR/out.txt" \
    "Initialize screen saver error. Try to create it over again please." ||
    fail "wrong message: $(grep -a MSGBOX "$E2E_DIR/out.txt")"
  xdotool key Return
  wine_wait 60
  [ "$WINE_RC" = 0 ] || fail "player ended with $WINE_RC"
done
echo "ok"
