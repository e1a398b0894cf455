#!/usr/bin/env bash
# Savers that cannot start their show: a trailer without the magic, a picture
# saver whose effect list chooses nothing, a resolution larger than the
# screen, a package without its settings or with nothing to show, a picture
# that is not JPEG, a stored settings value of the wrong type. Each shows its
# message and, once it is confirmed, ends: no show window opens and no black
# window stays behind.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tools/show_helpers.bash"
e2e_start

# run_check NAME MESSAGE: starts C:\NAME /s; MESSAGE is the box's text, or
# its beginning when it ends with "*".
run_check() {
  local name=$1 message=$2
  wine_start "$E2E_DIR/$name.txt" "C:\\$name" /s
  wait_window '^Glimmerdeck$' 60 >/dev/null || fail "$name: no message box"
  if [ "${message%\*}" != "$message" ]; then
    wait_until 60 grep -aqF "MSGBOX_OnInit L\"${message%\*}" "$E2E_DIR/$name.txt" ||
      fail "$name: wrong message: $(grep -a MSGBOX "$E2E_DIR/$name.txt")"
  else
    wait_msgbox "$E2E_DIR/$name.txt" "$message" ||
      fail "$name: wrong message: $(grep -a MSGBOX "$E2E_DIR/$name.txt")"
  fi
  settle
  shot "$E2E_OUT/$name.png"
  xdotool key Return
  wine_wait 60
  [ "$WINE_RC" = 0 ] || fail "$name: ended with $WINE_RC (a window stayed?)"
  [ "$(grep -ac MSGBOX_OnInit "$E2E_DIR/$name.txt")" = 1 ] ||
    fail "$name: more than one box: $(grep -a MSGBOX "$E2E_DIR/$name.txt")"
  [ -z "$(unpack_folders)" ] || fail "$name: files left behind: $(unpack_folders)"
}

check() { # NAME MESSAGE key=value...
  local name=$1 message=$2
  shift 2
  show_saver "$name" "$@"
  run_check "$name" "$message"
}

check nomagic.scr "Initialize screen saver error. Try to create it over again please." magic=GLX1
check noeffects.scr "Load effect data error, please recreate this screensaver and try again!" \
  effects=none
check toolarge.scr "Current screen is smaller than specified screen resolution." \
  fit=0 width=1600 height=1200 pictures=1
# A trailer whose length lands on the Effects chunk: no settings first.
check nosettings.scr "The screen saver is damaged: its settings are missing." start=effects
# Settings that contradict the chunks.
check count0.scr "The screen saver is damaged: it holds nothing to show." count=0 pictures=2
check kind7.scr "The screen saver is damaged: it holds nothing to show." kind=7
check noflash.scr "The screen saver is damaged: it holds nothing to show." kind=1
# Errors raised while the package is read or the stored value applied.
"$GLIMMER_NATIVE_DIR/tests/e2e/make_test_saver" "$E2E_BIN/player.exe" "$C_DRIVE/notjpeg.scr" \
  pictures 2 || fail "cannot build notjpeg.scr"
run_check notjpeg.scr "The screen saver is damaged: a picture is not a JPEG picture*"
show_saver stored.scr pictures=1
reg_set 'HKCU\Software\Quillmere' SaverConfig-stored.scr "not binary"
run_check stored.scr "The stored settings SaverConfig-stored.scr are not a binary value."

# The fourth byte of the magic is never looked at: this one shows.
show_saver fourth.scr pictures=1 magic=GLMx quit=3
wine_start "$E2E_DIR/fourth.txt" 'C:\fourth.scr' /s
wait_colour 60 640 300 200 30 30 || fail "the saver with GLMx shows no picture"
xdotool key q
wine_wait 60
[ "$WINE_RC" = 0 ] || fail "fourth.scr ended with $WINE_RC"
echo "ok"
