#!/usr/bin/env bash
# A Flash saver built by "composer /build" from two generated animations
# (first.swf: a red square crossing dark blue; second.swf: a white square,
# an interlaced palette PNG bitmap, crossing dark green; 3 s each) on a
# 1280 x 1024 screen: the first animates
# in the PictureArea (two screenshots differ on the square's row and nowhere
# else), the second follows near the end of the first, a mouse move does not
# end the show and a key does. Then a saver of the tag-test movies with
# sound plays them without an error box, and the preview in a stand-in
# monitor window plays a Flash saver with the Flash control filling it.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tools/show_helpers.bash"
e2e_start
MOVIES="$GLIMMER_NATIVE_DIR/tests/e2e/make_test_movies"
[ -x "$MOVIES" ] || fail "no $MOVIES: build the native tree"

prog="$C_DRIVE/Glimmer"
program_folder "$prog"
mkdir -p "$C_DRIVE/movies" "$C_DRIVE/out"
"$MOVIES" "$C_DRIVE/movies" || fail "cannot write the animations"

# flash_project FILE NAME MOVIE...: a Flash project, QuitMode 3 (a key).
flash_project() {
  local file=$1 name=$2 i=0 m
  shift 2
  {
    printf '[saverType]\r\ntype=fla\r\n[dataFiles]\r\nfilenum=%d\r\n' $#
    for m in "$@"; do
      printf 'file%d=%s\r\n' $i "$m"
      i=$((i + 1))
    done
    printf '[myOptions]\r\nquitMode=2\r\nDelayTime=4\r\n[myBuild]\r\nOutPath=C:\\out\\\r\n'
    printf 'OutFileName=%s\r\nOutType=0\r\n' "$name"
  } >"$file"
}
composer_build() {
  set +e
  timeout 120 wine 'C:\Glimmer\composer.exe' /build "$1" >"$E2E_DIR/out" 2>"$E2E_DIR/err"
  WINE_RC=$?
  set -e
  [ "$WINE_RC" = 0 ] || fail "composer /build $1 ended with $WINE_RC: $(cat "$E2E_DIR/err")"
}

flash_project "$C_DRIVE/flash.gdp" crossing 'C:\movies\first.swf' 'C:\movies\second.swf'
composer_build 'C:\flash.gdp'
[ -f "$C_DRIVE/out/crossing.scr" ] || fail "no saver: $(ls "$C_DRIVE/out")"

wine_start "$E2E_DIR/show.txt" 'C:\out\crossing.scr' /s
wait_window '^Glimmerdeck$' 60 >/dev/null || fail "no show window"
shown=$(now_ms)
wait_colour 30 640 300 0 0 128 || fail "the first animation's blue is not in the PictureArea ($(pixel "$E2E_DIR/poll.png" 640 300))"
cp "$E2E_DIR/poll.png" "$E2E_OUT/first-a.png"
started=$(now_ms)
# The PictureArea: the blue's extent on the middle row and column (the
# movie's background fills the control; its 320 x 240 stage sits in it
# "show all").
read -r left right < <(convert "$E2E_OUT/first-a.png" -crop 1280x1+0+300 +repage txt:- |
  awk -F'[,:]' '/#000080/ { if (l == "") l = $1; r = $1 } END { print l, r }')
read -r top bottom < <(convert "$E2E_OUT/first-a.png" -crop 1x1024+640+0 +repage txt:- |
  awk -F'[,:]' '/#000080/ { if (t == "") t = $2; b = $2 } END { print t, b }')
echo "PictureArea: x $left..$right, y $top..$bottom"
[ $((right - left + 1)) -ge 640 ] || fail "the movie is drawn small: x $left..$right"
w=$((right - left + 1)) h=$((bottom - top + 1))
scale=$((w * 100 / 320))
[ $((h * 100 / 240)) -lt $scale ] && scale=$((h * 100 / 240))
stage_top=$((top + (h - 240 * scale / 100) / 2))
sqy=$((stage_top + 120 * scale / 100)) # the square is 100..140 px down the stage
echo "stage at ${scale}%, its top at y=$stage_top; the square's row y=$sqy"
red_at() { convert "$1" -crop "$((right - left + 1))x1+$left+$sqy" +repage txt:- |
  awk -F'[,:]' '/#FF0000/ && !done { print $1 + '"$left"'; done = 1 }'; }
x1=$(red_at "$E2E_OUT/first-a.png")
[ -n "$x1" ] || fail "no red square on row $sqy"
x2=$x1
for ((i = 0; i < 100 && x2 == x1; i++)); do
  sleep 0.1
  shot "$E2E_OUT/first-b.png"
  x2=$(red_at "$E2E_OUT/first-b.png")
  [ -n "$x2" ] || x2=$x1
done
[ "$x2" != "$x1" ] || fail "the square did not move"
echo "square at x=$x1, then x=$x2"
# Above the square's path nothing changes; the edge is sharp at this scale
# (drawn at the screen's pixels, not a small picture stretched).
ae=$(compare -metric AE -crop "$((w - 2))x$((60 * scale / 100))+$((left + 1))+$((stage_top + 1))" \
  "$E2E_OUT/first-a.png" "$E2E_OUT/first-b.png" null: 2>&1 || true)
[ "${ae%% *}" = 0 ] || fail "the stage above the square changed ($ae pixels)"
blur=$(convert "$E2E_OUT/first-b.png" -crop "$((right - left + 1))x1+$left+$sqy" +repage txt:- |
  grep -vc -e '#FF0000' -e '#000080' || true)
[ "$blur" -le 4 ] || fail "the square's edges are blurred ($blur mixed pixels on one row)"

# The second animation follows near the end of the first: animation 0 plays
# from the start-up and once more (the first tick in its last five frames
# starts it again), then animation 1, each 3 s, checked at one-second ticks.
wait_colour 30 640 300 0 100 0 || fail "the second animation did not follow"
# Screenshots see a change late by up to a poll, which on a busy machine
# can take seconds: the gap is bounded from the window's arrival, which
# comes before the first animation.
now=$(now_ms)
gap=$((now - shown))
echo "the second animation $((now - started)) ms after the first showed"
[ "$gap" -ge 4000 ] || fail "the second animation came $gap ms after the window, before the 6 s"
cp "$E2E_DIR/poll.png" "$E2E_OUT/second.png"
[ "$(convert "$E2E_OUT/second.png" -crop "${w}x1+$left+$sqy" +repage txt:- | grep -c '#FFFFFF')" -gt 0 ] ||
  fail "no white square in the second animation"
# Then the first again.
wait_colour 30 640 300 0 0 128 || fail "the first animation did not come back"
for i in $(seq 15); do xdotool mousemove $((100 + i * 40)) 300; sleep 0.02; done
still_running 0.5 "by a mouse move in QuitMode 3"
xdotool key a
wine_wait 60
[ "$WINE_RC" = 0 ] || fail "the show did not end on a key ($WINE_RC)"
grep -aq 'MSGBOX_OnInit' "$E2E_DIR/show.txt" && fail "a message box showed: $(grep -a MSGBOX_OnInit "$E2E_DIR/show.txt")"

# The tag-test movies with sound: event sound and stream sound, played
# through the wave output without an error. What reaches the sound card
# (ALSA's file plugin keeps it) is the movies' sound, not silence. Then the
# same saver with background music: the MCI music and the movie's wave
# output play at once and neither ends the show or shows a box.
TD="$E2E_ROOT/../../shared/testdata/swf"
if [ -f "$TD/DefineSound.swf" ]; then
  cp "$TD/DefineSound.swf" "$TD/SoundStreamHead2.swf" "$C_DRIVE/movies/"
  python3 - "$C_DRIVE/movies/music.wav" <<'PY'
import math, struct, sys, wave
w = wave.open(sys.argv[1], "wb")
w.setnchannels(1); w.setsampwidth(2); w.setframerate(22050)
w.writeframes(b"".join(struct.pack("<h", int(6000 * math.sin(2 * math.pi * 220 * i / 22050)))
                       for i in range(22050 * 10)))
w.close()
PY
  flash_project "$C_DRIVE/sound.gdp" sound 'C:\movies\DefineSound.swf' 'C:\movies\SoundStreamHead2.swf'
  composer_build 'C:\sound.gdp'
  { cat "$C_DRIVE/sound.gdp"; printf '[musicFiles]\r\nmusicnum=1\r\nmusic0=C:\\movies\\music.wav\r\n'; } |
    sed 's/OutFileName=sound/OutFileName=soundmusic/' >"$C_DRIVE/soundmusic.gdp"
  composer_build 'C:\soundmusic.gdp'

  cap="$E2E_DIR/captured.wav"
  cp "$HOME/.asoundrc" "$E2E_DIR/asoundrc.null"
  printf 'pcm.!default { type file slave.pcm "null" file "%s" format "wav" }\nctl.!default { type hw card 0 }\n' \
    "$cap" >"$HOME/.asoundrc"
  wine_start "$E2E_DIR/sound.txt" 'C:\out\sound.scr' /s
  wait_window '^Glimmerdeck$' 60 >/dev/null || fail "no show window for the sound saver"
  still_running 4 "the sound saver ended by itself"
  shot "$E2E_OUT/sound.png"
  xdotool key b
  wine_wait 60
  [ "$WINE_RC" = 0 ] || fail "the sound saver ended with $WINE_RC"
  grep -aq 'MSGBOX_OnInit' "$E2E_DIR/sound.txt" && fail "the sound saver showed a message box"
  cp "$E2E_DIR/asoundrc.null" "$HOME/.asoundrc"
  [ -s "$cap" ] || fail "nothing of the movies reached the sound card"
  peak=$(python3 -c 'import sys,wave,array
w=wave.open(sys.argv[1]); a=array.array("h",w.readframes(w.getnframes()))
print(max((abs(x) for x in a),default=0))' "$cap")
  echo "the movies' sound at the card: peak $peak"
  [ "$peak" -ge 1000 ] || fail "the movies played silent (peak $peak)"

  wine_start "$E2E_DIR/soundmusic.txt" 'C:\out\soundmusic.scr' /s
  wait_window '^Glimmerdeck$' 60 >/dev/null || fail "no show window for the saver with music"
  wait_unpacked 30 fscreen0.swf fscreen1.swf nofile.swf fscreen0.wav >/dev/null ||
    fail "the saver with music did not unpack"
  still_running 4 "the saver with music and movie sound ended by itself"
  xdotool key c
  wine_wait 60
  [ "$WINE_RC" = 0 ] || fail "the saver with music ended with $WINE_RC"
  grep -aq 'MSGBOX_OnInit' "$E2E_DIR/soundmusic.txt" && fail "a message box showed with music and movie sound"
else
  echo "no tag-test movies here: the sound savers are not checked"
fi

# The show's first resize: a Space sent to the hidden button is its click,
# which clicks the Flash control at (0, 0); the Space never ends a show in
# QuitMode 3. Sent messages show in Wine's message spy.
out="$E2E_DIR/spy.txt"
WINEDEBUG=-all,trace+message,trace+msgbox wine 'C:\out\crossing.scr' /s >"$out" 2>&1 &
WINE_PID=$!
wait_window '^Glimmerdeck$' 60 >/dev/null || fail "no show window under the message spy"
wait_colour 30 640 300 0 0 128 || fail "no animation under the message spy"
still_running 1 "by its own synthetic Space"
xdotool key d
wine_wait 60
grep -a 'L"{Button}" *\[0100\] WM_KEYDOWN sent from self wp=00000020 lp=00000001' "$out" >/dev/null ||
  fail "no Space key-down sent to the hidden button"
grep -a 'L"{GlimmerFlash}" \[0201\] WM_LBUTTONDOWN sent from self wp=00000000 lp=00000000' "$out" >/dev/null ||
  fail "the Flash control got no click at (0, 0)"
grep -a 'L"{GlimmerFlash}" \[0202\] WM_LBUTTONUP sent from self wp=00000000 lp=00000000' "$out" >/dev/null ||
  fail "the Flash control's click had no button-up"
echo "the resize click reached the Flash control"

# The preview: a Flash saver in the stand-in monitor. A child window of
# another process does not reach the screen under Wine, so what is checked
# is the window tree and that the Flash control's frame timer runs.
cp "$E2E_BIN/prevhost.exe" "$C_DRIVE/"
out="$E2E_DIR/host.txt"
WINEDEBUG=-all,trace+msg,trace+msgbox wine 'C:\prevhost.exe' 'C:\out\crossing.scr' 3 >"$out" 2>&1 &
host=$!
wait $host || fail "the preview host failed: $(grep -av ':trace:' "$out" | tail -5)"
report=$(grep -av ':trace:' "$out" | tr -d '\r')
echo "$report"
grep -qx 'inner GlimmerFlash 152x112 visible=1' <<<"$report" ||
  fail "the Flash control does not fill the preview"
grep -qx 'inner TPicShow 152x112 visible=1' <<<"$report" && fail "the pictures show in a Flash preview"
# The monitor's preview ticks once a second; the Flash control's frame
# timer many times more.
ticks=$(grep -ac "msg 113 (WM_TIMER)" "$out" || true)
[ "$ticks" -ge 20 ] || fail "no frames played in the preview: $ticks timer ticks in 3 s"
grep -qx 'saver exit 0' <<<"$report" || fail "the preview did not end with its monitor window"
grep -aq 'MSGBOX_OnInit' "$out" && fail "a message box showed in the preview"
echo "flash show: ok"
