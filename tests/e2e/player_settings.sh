#!/usr/bin/env bash
# The settings dialog (/c): it opens with the package's choices and the
# default resolution, "Save" stores the whole settings record per saver file
# name under HKCU\Software\Quillmere, followed by the bytes of "Show on every
# monitor", "Pan and zoom" and "Random order", "Cancel" stores nothing, and a
# stored value is shown the next time.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tools/show_helpers.bash"
e2e_start

KEY='HKCU\Software\Quillmere'
mkdir -p "$C_DRIVE/Savers"
cp "$E2E_ROOT/data/swing.mskn" "$C_DRIVE/Savers/"
# quit 2 = "Mouse click", interval 5, no frame, 1600 x 1200 in the package.
show_saver Savers/Sunset.scr pictures=1 quit=2 interval=5 width=1600 height=1200

# open_dialog NAME [ARGUMENTS]: starts C:\Savers\Sunset.scr /c (or with
# the arguments given, none for an empty string); the dialog's client origin
# in CX, CY.
open_dialog() {
  local args=(/c)
  [ $# -lt 2 ] || read -r -a args <<<"$2"
  wine_start "$E2E_DIR/$1.txt" 'C:\Savers\Sunset.scr' "${args[@]}"
  local id
  id=$(wait_window '^Config$' 60) || fail "$1: no settings dialog"
  wait_focus "$id" || fail "$1: the settings dialog has no keyboard"
  settle
  eval "$(xdotool getwindowgeometry --shell "$id")"
  # The skinned frame: a 4-pixel border and a 24-pixel caption.
  CX=$((X + 4)) CY=$((Y + 28))
}
click() { xdotool mousemove $((CX + $1)) $((CY + $2)) click 1 && settle; }
# Controls in client coordinates: the tab row, the Options page below it.
PAGE_X=10 PAGE_Y=33
radio() { click $((PAGE_X + 12 + 20)) $((PAGE_Y + 8 + 22 + 22 * $1)); }
save() { click $((453 - 196 + 44)) $((274 + 14)); }
cancel() { click $((453 - 98 + 44)) $((274 + 14)); }

# expect_bytes HEX WHAT: the stored value is exactly HEX (72 digits).
expect_bytes() {
  local got
  got=$(reg_get "$KEY" SaverConfig-Sunset.scr) || fail "$2: no stored value"
  [ "$got" = "$1" ] || fail "$2: stored $got, not $1"
}
le32() { printf '%02x%02x%02x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
# The package's record: First 1, UseFrame, RemoveFlashSound 0, FitToScreen 0,
# Kind 0, MusicCount 0, PictureCount 1, FlashCount 0, then the four choices.
record() { # USEFRAME QUIT INTERVAL WIDTH HEIGHT
  echo "01$(printf %02x "$1")0000""00$(le32 0)$(le32 1)$(le32 0)$(le32 "$2")$(le32 "$3")$(le32 "$4")$(le32 "$5")"
}

# 1. Cancel after changes stores nothing.
open_dialog first
shot "$E2E_OUT/settings_first.png"
radio 2
cancel
wine_wait 60
[ "$WINE_RC" = 0 ] || fail "cancel: ended with $WINE_RC"
reg_get "$KEY" SaverConfig-Sunset.scr >/dev/null 2>&1 && fail "cancel stored a value"

# 2. Save without changes: the package's choices, but 1024 x 768.
open_dialog plain
save
wine_wait 60
[ "$WINE_RC" = 0 ] || fail "save: ended with $WINE_RC"
expect_bytes "$(record 0 2 5 1024 768)010000" "save without changes"

# 3. Change every choice: "Key press", interval 12 typed, the track bar one
# step right (1152 x 864), "Show on every monitor" off, "Pan and zoom" and
# "Random order" on, the frame ticked on the Decorate page.
open_dialog changed
radio 2
click $((PAGE_X + 12 + 20)) $((PAGE_Y + 152 + 46))
xdotool key End BackSpace BackSpace BackSpace
xdotool type --delay 30 12
# The track bar: focus it with a click on its thumb's row far right, which
# pages one step towards the click.
click $((PAGE_X + 220 + 8 + 170)) $((PAGE_Y + 8 + 28 + 15))
click $((PAGE_X + 226 + 8)) $((PAGE_Y + 156 + 10))
click $((PAGE_X + 226 + 8)) $((PAGE_Y + 178 + 10))
click $((PAGE_X + 226 + 8)) $((PAGE_Y + 200 + 10))
shot "$E2E_OUT/settings_options.png"
click 100 20
click $((PAGE_X + 12 + 12 + 10)) $((PAGE_Y + 8 + 22 + 10))
shot "$E2E_OUT/settings_decorate.png"
save
wine_wait 60
expect_bytes "$(record 1 3 12 1152 864)000101" "save with changes"

# 4. Started without arguments, as the shell's "Configure" does: the dialog
# again. An interval of 0 would change the picture every second: it is
# stored as 1, the least the field takes.
open_dialog noarg ""
click $((PAGE_X + 12 + 20)) $((PAGE_Y + 152 + 46))
xdotool key End BackSpace BackSpace BackSpace
xdotool type --delay 30 0
save
wine_wait 60
[ "$WINE_RC" = 0 ] || fail "no argument: ended with $WINE_RC"
expect_bytes "$(record 1 3 1 1152 864)000101" "save of interval 0"

# 5. The stored value reopens as it is: 1280 x 1024 (not the first entry of
# that width, 1280 x 720), and a 33-byte value reads as every monitor and
# the package's show options (none here).
reg_set "$KEY" SaverConfig-Sunset.scr "$(record 0 5 30 1280 1024)" REG_BINARY
open_dialog stored
shot "$E2E_OUT/settings_stored.png"
save
wine_wait 60
expect_bytes "$(record 0 5 30 1280 1024)010000" "save of a stored value"
# A size the table lacks falls back to the first entry of its width.
reg_set "$KEY" SaverConfig-Sunset.scr "$(record 0 5 30 1920 1000)00" REG_BINARY
open_dialog fallback
save
wine_wait 60
expect_bytes "$(record 0 5 30 1920 1080)000000" "save of a size the table lacks"

# 6. No package: the message, and no dialog.
cp "$E2E_BIN/player.exe" "$C_DRIVE/Savers/Bare.scr"
wine_start "$E2E_DIR/bare.txt" 'C:\Savers\Bare.scr' /c
wait_window '^Glimmerdeck$' 60 >/dev/null || fail "bare: no message box"
wait_msgbox "$E2E_DIR/bare.txt" "Initialize screen saver error. Try to create it over again please." ||
  fail "bare: wrong message"
xdotool key Return
wine_wait 60
xdotool search --onlyvisible --name '^Config$' >/dev/null 2>&1 && fail "bare: a dialog opened"
echo "ok"
