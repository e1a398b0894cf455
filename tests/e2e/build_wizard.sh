#!/usr/bin/env bash
# The Build command in the wizard: F5 with nothing chosen asks for pictures;
# a project from the recent list (after the never-saved project's question)
# builds with F5; Install then names the saver as the screen saver.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tools/show_helpers.bash"
e2e_start
app="$C_DRIVE/Glimmerdeck"
mkdir -p "$C_DRIVE/pics" "$C_DRIVE/out" "$C_DRIVE/proj"
program_folder "$app"
# A picture saver with two effects checked on the Effects page by the load,
# and a framed one, so the whole wizard path runs.
convert -size 1600x1200 gradient:'#d04020-#2040d0' "$C_DRIVE/pics/one.jpg"
convert -size 640x480 xc:'#30a050' "$C_DRIVE/pics/two.bmp"
printf '%s\r\n' '[saverType]' 'type=pic' '[dataFiles]' 'filenum=2' 'file0=C:\pics\one.jpg' \
  'file1=C:\pics\two.bmp' '[myBuild]' 'OutPath=C:\out\' 'OutFileName=show' 'OutType=0' \
  '[Effects]' 'Effects1=1' 'Effects83=1' '[Frames]' 'useFrame=1' 'FrameFile=defalutFrm.bmp' \
  >"$C_DRIVE/proj/show.gdp"
printf 'C:\\proj\\show.gdp\r\n' >"$app/RecentProjList.ini"

log="$E2E_DIR/composer.txt"
cd "$app"
wine_start "$log" 'C:\Glimmerdeck\composer.exe'
id=$(wait_window '^Glimmerdeck' 20) || fail "composer showed no window"
wait_focus "$id" || fail "composer has no keyboard"
settle

# F5 with an empty list (a click on the status bar gives the window the
# keyboard first).
eval "$(xdotool getwindowgeometry --shell "$id")"
xdotool mousemove $((X + 100)) $((Y + 371)) click 1
wait_focus "$id" || fail "composer has no keyboard"
xdotool key F5
wait_msgbox "$log" 'Please Select Pictures or Flash Files first!' || fail "no message for an empty list"
wait_until 60 count_is '^Glimmerdeck' 2 || fail "the message is not on the screen"
xdotool key Return
wait_until 60 count_is '^Glimmerdeck' 1 || fail "the message stayed"

# The recent project: the seventh item of the Project menu.
# The menu by mouse: after a message box the keyboard has no window of ours.
xdotool mousemove $((X + 30)) $((Y + 38)) click 1
wait_until 60 has_popup composer.exe || fail "the Project menu did not open"
settle
shot "$E2E_OUT/1-project-menu.png"
xdotool mousemove $((X + 80)) $((Y + 164)) click 1
wait_msgbox "$log" "You haven't save this project,save it now?" || fail "the untitled project was not questioned"
ask=$(wait_window '^Save\?$' 60) || fail "the question is not on the screen"
wait_focus "$ask" || fail "the question has no keyboard"
xdotool key n
gone_window '^Save\?$' 60 || fail "the question stayed"
# Loaded: the project's output name is in the window's state once the
# Build page shows it; the screen settles after the load.
settle
shot "$E2E_OUT/2-loaded.png"

# The Build button (F5 needs the keyboard focus, which the message box took).
xdotool mousemove $((X + 372)) $((Y + 302)) click 1
wait_msgbox "$log" 'Process succeed!' 120 || fail "the build did not succeed: $(grep -a MSGBOX "$log")"
box=$(wait_window '^Information$' 60) || fail "the message is not on the screen"
wait_focus "$box" || fail "the message has no keyboard"
settle
shot "$E2E_OUT/3-built.png"
xdotool key Return
gone_window '^Information$' 60 || fail "the message stayed"
settle
[ -f "$C_DRIVE/out/show.scr" ] || fail "no saver: $(ls "$C_DRIVE/out")"
[ -f "$C_DRIVE/out/Install-show.exe" ] && fail "an installer for the .scr type"
shot "$E2E_OUT/4-build-page.png"

# Install, once composer has the keyboard back (a click while the message
# box is still going away is lost: click again until the value is there).
wait_focus "$id" || fail "composer did not get the keyboard back"
got=
end=$((SECONDS + 90))
while [ -z "$got" ] && [ "$SECONDS" -lt "$end" ]; do
  xdotool mousemove $((X + 270)) $((Y + 300)) sleep 0.2 mousemove $((X + 275)) $((Y + 302)) \
    sleep 0.2 mousedown 1 sleep 0.1 mouseup 1
  again=$((SECONDS + 8))
  while [ "$SECONDS" -lt "$again" ]; do
    got=$(reg_get 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE) && break
  done
done
[ -n "$got" ] || { shot "$E2E_OUT/5-no-install.png"; fail "no SCRNSAVE.EXE value"; }
[ "$got" = 'C:\out\show.scr' ] || fail "SCRNSAVE.EXE is $got"

# What the wizard wrote: two pictures, the two effects, the frame tile.
cp "$E2E_BIN/walkself.exe" "$E2E_DIR/walk.exe"
head -c "$(stat -c %s "$E2E_BIN/player.exe")" "$C_DRIVE/out/show.scr" | cmp - "$E2E_BIN/player.exe" ||
  fail "the saver does not start with player.exe"
tail -c +$(($(stat -c %s "$E2E_BIN/player.exe") + 1)) "$C_DRIVE/out/show.scr" >>"$E2E_DIR/walk.exe"
cp "$E2E_DIR/walk.exe" "$C_DRIVE/walk.exe"
wine_run 20 'C:\walk.exe' >"$E2E_DIR/walk.txt"
tags=$(tr -d '\r' <"$E2E_DIR/walk.txt" | cut -d' ' -f1 | tr '\n' ' ')
[ "$tags" = "0 1 1 4 5 6 end " ] || fail "chunks of the built saver: $tags ($(cat "$E2E_DIR/walk.txt"))"
grep -q '^4 123 1 83' <(tr -d '\r' <"$E2E_DIR/walk.txt") || fail "effects of the built saver: $(cat "$E2E_DIR/walk.txt")"
echo "ok"
