#!/usr/bin/env bash
# A saver built by "composer /build" from a PNG, a WebP, a TIFF, a HEIC and
# a phone's JPEG picture shows each of them upright, in its colours:
# composer's own Windows decoders read them (the PNG turned by its eXIf
# chunk, the TIFF by its Orientation tag, the JPEG by its EXIF orientation
# on the road without RGB, the PNG's transparent quarter over black), the package
# holds them as JPEG, and glimmer-build makes the same saver on Linux.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tools/show_helpers.bash"
e2e_start
[ -x "$E2E_BIN/composer.exe" ] || fail "no composer.exe in $E2E_BIN"

prog="$C_DRIVE/Glimmer"
mkdir -p "$prog" "$C_DRIVE/pics" "$C_DRIVE/out"
cp "$E2E_BIN/composer.exe" "$E2E_ROOT/data/effects.xml" "$prog/"
cp -r "$E2E_ROOT/data/Frames" "$E2E_ROOT/data/Masks" "$prog/"
cp "$GLIMMER_NATIVE_DIR/generated-data/nofile.swf" "$prog/"

# quadrants FILE TL TR BL BR [ALPHA-OF-TL]: an 800 x 600 picture of four
# coloured quarters.
quadrants() {
  convert -size 400x300 "xc:rgb($2)" "xc:rgb($3)" +append \
    \( -size 400x300 "xc:rgb($4)" "xc:rgb($5)" +append \) -append "$1"
}
pics="$C_DRIVE/pics" work="$E2E_DIR/work"
mkdir -p "$work"
PNG=("0,0,0" "230,40,40" "40,200,60" "40,60,220")
WEBP=("240,220,40" "200,40,200" "40,200,200" "250,250,250")
TIFF=("250,140,20" "120,40,160" "140,90,40" "160,160,160")
HEIC=("40,200,60" "240,220,40" "230,40,40" "40,60,220")
JPEG=("200,40,200" "40,60,220" "250,140,20" "40,200,60")

# PNG: RGBA with the top-left quarter fully transparent, stored turned a
# quarter clockwise with an eXIf chunk (orientation 8) to turn it back.
quadrants "$work/png.png" 255,255,255 "${PNG[1]}" "${PNG[2]}" "${PNG[3]}"
convert "$work/png.png" -alpha set -region 400x300+0+0 -channel A -evaluate set 0 +region \
  -rotate 90 -define png:color-type=6 "$work/png-stored.png"
python3 - "$work/png-stored.png" "$pics/screen shot.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
exif = b"MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x08\0\0\0\0\0\0"
chunk = struct.pack(">I", len(exif)) + b"eXIf" + exif
chunk += struct.pack(">I", zlib.crc32(b"eXIf" + exif) & 0xFFFFFFFF)
at = 8 + 8 + 13 + 4  # after IHDR
open(sys.argv[2], "wb").write(data[:at] + chunk + data[at:])
PY
# WebP, lossy.
quadrants "$work/webp.png" "${WEBP[@]}"
convert "$work/webp.png" -quality 90 "$pics/from the web.webp"
# TIFF: 16 bits per sample, LZW, stored turned a quarter anticlockwise
# with Orientation 6 (right, top).
quadrants "$work/tiff.png" "${TIFF[@]}"
convert "$work/tiff.png" -rotate -90 -depth 16 -compress lzw -orient RightTop "$pics/scan.tif"
# HEIC, lossy.
quadrants "$work/heic.png" "${HEIC[@]}"
convert "$work/heic.png" -quality 90 "$pics/phone.heic"
# JPEG as a phone stores a photo taken upright: on its side, turned a
# quarter anticlockwise, with EXIF orientation 6 (right, top) in APP1.
quadrants "$work/jpeg.png" "${JPEG[@]}"
convert "$work/jpeg.png" -rotate -90 -sampling-factor 2x2 -quality 92 "$work/jpeg-stored.jpg"
python3 - "$work/jpeg-stored.jpg" "$pics/portrait.jpg" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
body = b"Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0"
open(sys.argv[2], "wb").write(data[:2] + b"\xff\xe1" + struct.pack(">H", len(body) + 2) + body + data[2:])
PY
for f in "screen shot.png" "from the web.webp" scan.tif phone.heic portrait.jpg; do
  [ -s "$pics/$f" ] || fail "could not make $f"
done

project() { # FILE DRIVE SEP
  local s=$3 p="$2$3pics$3"
  {
    printf '[saverType]\r\ntype=pic\r\n[dataFiles]\r\nfilenum=5\r\n'
    printf 'file0=%s\r\nfile1=%s\r\nfile2=%s\r\nfile3=%s\r\nfile4=%s\r\n' "${p}screen shot.png" \
      "${p}from the web.webp" "${p}scan.tif" "${p}phone.heic" "${p}portrait.jpg"
    printf '[myOptions]\r\nquitMode=1\r\nDelayTime=3\r\n[myBuild]\r\nOutPath=%s%sout%s\r\n' "$2" "$s" "$s"
    printf 'OutFileName=formats\r\nOutType=0\r\n[Effects]\r\nEffects0=1\r\n'
  } >"$1"
}
project "$C_DRIVE/formats.gdp" 'C:' '\'
wine_run 300 'C:\Glimmer\composer.exe' /build 'C:\formats.gdp' >"$E2E_DIR/build.out"
[ "$WINE_RC" = 0 ] || fail "composer /build ended with $WINE_RC: $(cat "$E2E_DIR/build.out")"
saver="$C_DRIVE/out/formats.scr"
[ -f "$saver" ] || fail "no saver: $(ls "$C_DRIVE/out")"

# The Linux command decodes the same files to the same saver.
tool="$GLIMMER_NATIVE_DIR/tools/glimmer-build/glimmer-build"
if [ -x "$tool" ]; then
  lin="$E2E_DIR/linux"
  mkdir -p "$lin/program" "$lin/out"
  cp "$E2E_BIN/player.exe" "$E2E_BIN/setup.exe" "$prog/effects.xml" "$prog/nofile.swf" "$lin/program/"
  cp -r "$prog/Frames" "$prog/Masks" "$lin/program/"
  project "$lin/formats.gdp" "$C_DRIVE" /
  sed -i "s|^OutPath=.*|OutPath=$lin/out/\r|" "$lin/formats.gdp"
  "$tool" --program-folder "$lin/program" "$lin/formats.gdp" >/dev/null ||
    fail "glimmer-build failed on the same project"
  cmp "$lin/out/formats.scr" "$saver" || fail "glimmer-build and composer /build differ"
fi

# Inside each quarter of the shown picture, whether the show fills the
# screen (1280 x 960) or its 1024 x 768 area.
TL="450 300" TR="830 300" BL="450 720" BR="830 720"
cp "$saver" "$C_DRIVE/formats.scr"
wine_start "$E2E_DIR/show.txt" 'C:\formats.scr' /s
wait_window '^Glimmerdeck$' 60 >/dev/null || fail "no show window"
show() { # NAME TL TR BL BR: waits for the picture by its top-right quarter
  wait_colour 30 $TR ${3//,/ } || fail "no $1 picture ($(pixel "$E2E_DIR/poll.png" $TR))"
  cp "$E2E_DIR/poll.png" "$E2E_OUT/$1.png"
  expect_colour "$E2E_OUT/$1.png" $TL ${2//,/ } "$1, top left"
  expect_colour "$E2E_OUT/$1.png" $BL ${4//,/ } "$1, bottom left"
  expect_colour "$E2E_OUT/$1.png" $BR ${5//,/ } "$1, bottom right"
}
show png "${PNG[@]}"
show webp "${WEBP[@]}"
show tiff "${TIFF[@]}"
show heic "${HEIC[@]}"
show jpeg "${JPEG[@]}"
folder=$(wait_unpacked 30 fpics0.jpg fpics4.jpg) || fail "the pictures are not unpacked"
for i in 0 1 2 3 4; do
  [ "$(head -c 2 "$folder/fpics$i.jpg" | od -An -tx1 | tr -d ' ')" = ffd8 ] ||
    fail "picture $i is not stored as JPEG"
done
# Project quitMode 1 is the second way to end: a mouse press.
xdotool click 3
wine_wait 60
[ "$WINE_RC" = 0 ] || fail "the show ended with $WINE_RC"
echo "ok"
