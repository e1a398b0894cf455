#!/usr/bin/env bash
# glimmer-build, the Linux build command, makes a saver and an installer from
# a project file and sample pictures; the saver shows its first picture under
# Wine, and a second build of the same project writes the same bytes.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tools/show_helpers.bash"
e2e_start
tool="$GLIMMER_NATIVE_DIR/tools/glimmer-build/glimmer-build"
[ -x "$tool" ] || fail "no $tool: build the native tree"

# The program folder: what lies beside composer.
prog="$E2E_DIR/program"
mkdir -p "$prog" "$E2E_DIR/pics" "$E2E_DIR/out"
cp "$E2E_BIN/player.exe" "$E2E_BIN/setup.exe" "$E2E_ROOT/data/effects.xml" "$prog/"
cp -r "$E2E_ROOT/data/Frames" "$E2E_ROOT/data/Masks" "$prog/"
cp "$GLIMMER_NATIVE_DIR/generated-data/nofile.swf" "$prog/"

# A large red picture first (shrunk to 1024 x 768), then two others.
convert -size 2048x1536 xc:'rgb(200,30,30)' "$E2E_DIR/pics/red.jpg"
convert -size 640x480 gradient:blue-yellow "$E2E_DIR/pics/été.bmp"
convert -size 300x900 xc:'rgb(30,170,60)' "$E2E_DIR/pics/green.jpeg"
project="$E2E_DIR/sample.gdp"
cat >"$project" <<PROJECT
[saverType]
type=pic
[dataFiles]
filenum=3
file0=$E2E_DIR/pics/red.jpg
file1=$E2E_DIR/pics/été.bmp
file2=$E2E_DIR/pics/green.jpeg
[myOptions]
quitMode=0
DelayTime=2
FitScreen=1
[myBuild]
OutPath=$E2E_DIR/out/
OutFileName=sample
OutType=2
[Effects]
Effects1=1
Effects40=1
PROJECT

"$tool" --program-folder "$prog" "$project" >"$E2E_DIR/stdout" 2>"$E2E_DIR/stderr" ||
  fail "glimmer-build failed: $(cat "$E2E_DIR/stderr")"
[ "$(cat "$E2E_DIR/stdout")" = "Process succeed!" ] || fail "stdout: $(cat "$E2E_DIR/stdout")"
saver="$E2E_DIR/out/sample.scr" installer="$E2E_DIR/out/Install-sample.exe"
[ -f "$saver" ] && [ -f "$installer" ] || fail "outputs missing: $(ls "$E2E_DIR/out")"
cmp -n "$(stat -c %s "$E2E_BIN/player.exe")" "$saver" "$E2E_BIN/player.exe" ||
  fail "the saver does not start with player.exe"
size=$(stat -c %s "$saver")
last4=$(tail -c 4 "$installer" | od -An -tu4 | tr -d ' ')
[ "$last4" = "$size" ] || fail "installer says $last4, saver is $size bytes"

cp "$saver" "$E2E_DIR/first.scr"
cp "$installer" "$E2E_DIR/first.exe"
"$tool" --program-folder "$prog" --threads 1 "$project" >/dev/null 2>&1 || fail "second build failed"
cmp "$saver" "$E2E_DIR/first.scr" || fail "the second build wrote another saver"
cmp "$installer" "$E2E_DIR/first.exe" || fail "the second build wrote another installer"

# The saver runs: its first picture fills the screen.
cp "$saver" "$C_DRIVE/sample.scr"
wine_start "$E2E_DIR/show.txt" 'C:\sample.scr' /s
wait_window '^Glimmerdeck$' 15 >/dev/null || fail "no show window"
# Past the transition the whole screen shows it (fit to screen).
wait_colour 8 1200 900 200 30 30 || fail "the first picture does not fill the screen"
expect_colour "$E2E_DIR/poll.png" 60 60 200 30 30 "top left of the first picture"
cp "$E2E_DIR/poll.png" "$E2E_OUT/first-picture.png"
xdotool key Escape mousemove 300 300 mousemove 400 400
echo "ok"
