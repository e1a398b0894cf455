#!/usr/bin/env bash
# The preview in a stand-in monitor window (prevhost.exe, 152 x 112): the
# saver's window is a borderless child covering the monitor, its timer ticks,
# it unpacks the pictures (and nothing else) into the temporary folder, and
# it ends with the monitor window. Its drawing is checked natively: a child
# window of another process does not reach the screen under Wine.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tools/show_helpers.bash"
e2e_start
cp "$E2E_BIN/prevhost.exe" "$C_DRIVE/"

# Music and a frame too: the preview unpacks neither.
show_saver pics.scr pictures=3 interval=1 effects=7,12 music=1 frame=20
out="$E2E_DIR/host.txt"
WINEDEBUG=-all,trace+msg,trace+msgbox wine 'C:\prevhost.exe' 'C:\pics.scr' 3 >"$out" 2>&1 &
host=$!
# The preview unpacks the pictures, and nothing else, into a folder of its own.
folder=$(wait_unpacked 30 fpics0.jpg fpics1.jpg fpics2.jpg) || fail "the pictures are not unpacked"
for i in 0 1 2; do
  [ "$(head -c 2 "$folder/fpics$i.jpg" | od -An -tx1 | tr -d ' ')" = ffd8 ] ||
    fail "fpics$i.jpg was not unpacked"
done
left=$(ls "$folder" | grep -v '^fpics[012]\.jpg$' || true)
[ -z "$left" ] || fail "the preview unpacked more than the pictures: $left"
wait $host || fail "the host failed: $(grep -av '^[0-9a-f]*:trace' "$out")"
[ ! -e "$folder" ] || fail "the preview left its files behind: $(ls "$folder")"
report=$(grep -av ':trace:' "$out" | tr -d '\r')
echo "$report"
child=$(grep -a '^child TSaverPreviewForm "SaverPreviewForm" ' <<<"$report") ||
  fail "no preview window in the monitor"
for want in parent=1 rect=0,0,152,112 child=1 visible=1 border=0; do
  grep -q " $want" <<<"$child" || fail "preview window: wanted $want in: $child"
done
# 4:3 pictures in the 152 x 112 monitor keep their proportions: 149 x 112.
grep -qx 'inner TPicShow 149x112 visible=1' <<<"$report" ||
  fail "the pictures do not take the largest 4:3 part of the preview"
hwnd=$(sed -n 's/.* hwnd=\(0x[0-9a-f]*\) .*/\1/p' <<<"$child")
ticks=$(grep -ac "msg 113 (WM_TIMER) hwnd $hwnd wp 1 " "$out" || true)
[ "$ticks" -ge 2 ] || fail "the preview's timer ticked $ticks times in 3 s"
grep -qx 'child gone=1' <<<"$report" || fail "the preview outlived the monitor window"
grep -qx 'saver exit 0' <<<"$report" || fail "the saver did not end with its monitor window"
grep -aq 'MSGBOX_OnInit' "$out" && fail "a message box showed: $(grep -a MSGBOX_OnInit "$out")"

# A saver that ends at once: the message shows, the monitor stays empty.
cp "$E2E_BIN/player.exe" "$C_DRIVE/bare.scr"
show_saver heavy.scr pictures=1 effects=7,9,119
for c in "bare.scr|Initialize screen saver error. Try to create it over again please." \
  "heavy.scr|Load effect data error, please recreate this screensaver and try again!"; do
  saver=${c%%|*} text=${c#*|}
  wine_start "$E2E_DIR/$saver.txt" 'C:\prevhost.exe' "C:\\$saver" 1
  wait_window '^Glimmerdeck$' 60 >/dev/null || fail "no message box for $saver"
  msgbox_seen "$E2E_DIR/$saver.txt" "$text" ||
    fail "$saver: wrong message: $(grep -a MSGBOX "$E2E_DIR/$saver.txt")"
  xdotool key Return
  wine_wait 60
  # The window may exist, hidden, while the message shows; it never appears.
  grep -aq '^child .* visible=1' "$E2E_DIR/$saver.txt" && fail "$saver showed a preview window"
  grep -aq '^saver exit 0' "$E2E_DIR/$saver.txt" || fail "$saver: $(tr -d '\r' <"$E2E_DIR/$saver.txt")"
done

# A saver that pans, zooms and has captions plays in the miniature too (the
# motion on its animation thread) and still ends with its monitor window.
show_saver pan.scr pictures=2 interval=1 effects=12 panzoom=1 caption=1 picwidth=1280 picheight=960
wine_start "$E2E_DIR/pan.txt" 'C:\prevhost.exe' 'C:\pan.scr' 3
wine_wait 120
[ "$WINE_RC" = 0 ] || fail "pan: the host ended with $WINE_RC: $(tr -d '\r' <"$E2E_DIR/pan.txt")"
grep -aqx 'saver exit 0' <(tr -d '\r' <"$E2E_DIR/pan.txt") ||
  fail "pan: the saver did not end with its monitor window: $(tr -d '\r' <"$E2E_DIR/pan.txt")"

# A handle that is no number ends with the run time's message; a number that
# is no window's handle says so (a child of a window that is not there would
# be a stray window of its own).
for c in "12ab|'12ab' is not a valid integer value." "-1|There is no window with the handle -1." \
  "987654|There is no window with the handle 987654."; do
  arg=${c%%|*} text=${c#*|}
  wine_start "$E2E_DIR/handle.txt" 'C:\pics.scr' /p "$arg"
  wait_window '^Glimmerdeck$' 60 >/dev/null || fail "no message for the handle $arg"
  msgbox_seen "$E2E_DIR/handle.txt" "$text" ||
    fail "handle $arg: wrong message: $(grep -a MSGBOX "$E2E_DIR/handle.txt")"
  xdotool key Return
  wine_wait 30
  [ "$WINE_RC" != 124 ] || fail "handle $arg: the saver did not end"
  gone_window '^SaverPreviewForm$' 5 || fail "handle $arg: a preview window stayed"
done
[ -z "$(unpack_folders)" ] || fail "files left behind: $(unpack_folders)"
echo "ok ($ticks ticks in 3 s)"
