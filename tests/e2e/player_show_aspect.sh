#!/usr/bin/env bash
# On a 1920 x 1080 screen: a saver built at 1024 x 768 (4:3) keeps its
# pictures' proportions (circles stay circles, black bars left and right),
# and a saver built at 1920 x 1080 fills the screen pixel for pixel.
E2E_SCREEN=1920x1080x24
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tools/show_helpers.bash"
e2e_start
tool="$GLIMMER_NATIVE_DIR/tools/glimmer-build/glimmer-build"
[ -x "$tool" ] || fail "no $tool: build the native tree"
prog="$E2E_DIR/program"
mkdir -p "$prog" "$E2E_DIR/pics" "$E2E_DIR/out"
cp "$E2E_BIN/player.exe" "$E2E_BIN/setup.exe" "$E2E_ROOT/data/effects.xml" "$prog/"
cp "$GLIMMER_NATIVE_DIR/generated-data/nofile.swf" "$prog/"

# project NAME PICTURE RESOLUTION: a one-picture project, fitted to the screen.
project() {
  cat >"$E2E_DIR/$1.gdp" <<PROJECT
[saverType]
type=pic
[dataFiles]
filenum=1
file0=$2
[myOptions]
quitMode=0
DelayTime=60
FitScreen=1
Resolution=$3
[myBuild]
OutPath=$E2E_DIR/out/
OutFileName=$1
OutType=0
[Effects]
Effects1=1
PROJECT
  "$tool" --program-folder "$prog" "$E2E_DIR/$1.gdp" >/dev/null 2>"$E2E_DIR/stderr" ||
    fail "glimmer-build $1: $(cat "$E2E_DIR/stderr")"
  cp "$E2E_DIR/out/$1.scr" "$C_DRIVE/$1.scr"
}

# bbox FILE: the bounding box "W H X Y" of the white pixels.
bbox() {
  convert "$1" -fuzz 25% -fill black +opaque white -trim -format '%w %h %X %Y' info: | tr -d '+'
}

# A 1024 x 768 picture with a white circle of diameter 600 on grey.
convert -size 1024x768 xc:'rgb(90,90,90)' -fill white -draw "circle 512,384 512,84" \
  "$E2E_DIR/pics/circle.jpg"
project circles "$E2E_DIR/pics/circle.jpg" 1024x768
wine_start "$E2E_DIR/out1.txt" 'C:\circles.scr' /s
wait_window '^Glimmerdeck$' 120 >/dev/null || fail "no show window"
# The wipe comes in from the left; the picture's right edge shows last.
wait_colour 120 1670 540 90 90 90 || fail "the picture did not arrive ($(pixel "$E2E_DIR/poll.png" 1670 540))"
settle
shot "$E2E_OUT/circles.png"
f="$E2E_OUT/circles.png"
# 4:3 in 16:9: 1440 x 1080 at x = 240, black bars of 240 pixels each side.
for p in "240 0" "1679 0" "240 1079" "1679 1079" "960 20"; do
  expect_colour "$f" $p 90 90 90 "inside the fitted picture"
done
for p in "239 540" "1680 540" "0 0" "1919 1079" "100 540"; do
  expect_colour "$f" $p 0 0 0 "in the black bars"
done
read -r w h x y <<<"$(bbox "$f")"
echo "circle: ${w} x ${h} at ($x, $y)"
# 600 pixels of 768 become 844 of 1080; a stretched show made it 1125 wide.
ratio=$(python3 -c "print(round($w / $h, 3))")
python3 -c "import sys; sys.exit(0 if abs($w / $h - 1) < 0.02 and abs($h - 844) <= 6 else 1)" ||
  fail "the circle is ${w} x ${h} (aspect $ratio), not round"
xdotool key Escape mousemove 600 600 mousemove 900 900
for i in $(seq 12); do xdotool mousemove $((300 + i * 40)) 500; sleep 0.02; done
wine_wait 60
[ "$WINE_RC" = 0 ] || fail "the show did not end ($WINE_RC)"

# A picture of the screen's own size, fine detail to the edges, at the new
# "1920 x 1080" entry: the show draws it unscaled over the whole screen.
convert -size 1920x1080 xc:'rgb(200,30,30)' -fill white \
  -draw "rectangle 0,0 1919,7" -draw "rectangle 0,1072 1919,1079" \
  -draw "rectangle 0,0 7,1079" -draw "rectangle 1912,0 1919,1079" \
  -fill 'rgb(40,60,210)' -draw "rectangle 951,531 968,548" "$E2E_DIR/pics/full.jpg"
project full "$E2E_DIR/pics/full.jpg" 1920x1080
wine_start "$E2E_DIR/out2.txt" 'C:\full.scr' /s
wait_window '^Glimmerdeck$' 120 >/dev/null || fail "no second show window"
wait_colour 120 1916 540 255 255 255 || fail "the full-screen picture did not arrive"
settle
shot "$E2E_OUT/full.png"
f="$E2E_OUT/full.png"
for p in "0 0" "1919 0" "0 1079" "1919 1079" "3 540" "1916 540" "960 3" "960 1076"; do
  expect_colour "$f" $p 255 255 255 "the picture's white border"
done
for p in "14 14" "1905 1065" "944 540" "975 540"; do
  expect_colour "$f" $p 200 30 30 "the red inside"
done
expect_colour "$f" 960 540 40 60 210 "the blue square at the centre"
# Pixel for pixel: the screen equals the prepared picture the show unpacked.
folder=$(wait_unpacked 120 fpics0.jpg) || fail "the show unpacked no picture"
diff=$(compare -metric AE -fuzz 4% "$f" "$folder/fpics0.jpg" null: 2>&1 || true)
echo "pixels that differ from the prepared picture: $diff"
[ "${diff%% *}" -le 200 ] 2>/dev/null || fail "the screen differs from the picture in $diff pixels"
xdotool key Escape
for i in $(seq 12); do xdotool mousemove $((300 + i * 40)) 500; sleep 0.02; done
wine_wait 60
[ "$WINE_RC" = 0 ] || fail "the second show did not end ($WINE_RC)"
echo "ok"
