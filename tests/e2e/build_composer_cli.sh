#!/usr/bin/env bash
# "composer /build PROJECT.gdp": the saver and the installer the project
# names, status 0, and the same bytes from a second run and from glimmer-build
# on Linux; a failing build exits non-zero with the wizard's message on the
# standard error stream and leaves the earlier saver as it was.
. "$(dirname "$0")/lib.sh"
e2e_start
[ -x "$E2E_BIN/composer.exe" ] || fail "no composer.exe in $E2E_BIN"

# composer's folder with the data files beside it.
prog="$C_DRIVE/Glimmer"
mkdir -p "$prog" "$C_DRIVE/pics" "$C_DRIVE/out"
cp "$E2E_BIN/composer.exe" "$E2E_ROOT/data/effects.xml" "$prog/"
cp -r "$E2E_ROOT/data/Frames" "$E2E_ROOT/data/Masks" "$prog/"
cp "$GLIMMER_NATIVE_DIR/generated-data/nofile.swf" "$prog/"

convert -size 1600x1000 gradient:red-blue "$C_DRIVE/pics/sunset.jpg"
convert -size 500x700 xc:'rgb(30,170,60)' "$C_DRIVE/pics/Закат.bmp"
# project FILE FOLDER-PREFIX SEP SECOND-PICTURE: the same project, with
# Windows or Unix paths.
project() {
  local sep=$3
  {
    printf '[saverType]\r\ntype=pic\r\n[dataFiles]\r\nfilenum=2\r\n'
    printf 'file0=%s%spics%ssunset.jpg\r\nfile1=%s%spics%s%s\r\n' "$2" "$sep" "$sep" "$2" "$sep" "$sep" "$4"
    printf '[myOptions]\r\nquitMode=1\r\nDelayTime=4\r\n[myBuild]\r\nOutPath=%s%sout%s\r\n' "$2" "$sep" "$sep"
    printf 'OutFileName=\r\nOutType=2\r\n[Mask]\r\nuseMask=1\r\nMaskFile=defaultMask.jpg\r\n'
    printf '[Effects]\r\nEffects3=1\r\nEffects50=1\r\n[Frames]\r\nuseFrame=1\r\nFrameFile=defalutFrm.bmp\r\n'
  } >"$1"
}
project "$C_DRIVE/sample.gdp" 'C:' '\' 'Закат.bmp'

composer_build() { # composer_build PROJECT: status in WINE_RC, streams in $E2E_DIR/out|err
  set +e
  timeout 60 wine 'C:\Glimmer\composer.exe' /build "$1" >"$E2E_DIR/out" 2>"$E2E_DIR/err"
  WINE_RC=$?
  set -e
}

composer_build 'C:\sample.gdp'
[ "$WINE_RC" = 0 ] || fail "composer /build ended with $WINE_RC: $(cat "$E2E_DIR/err")"
grep -q 'Process succeed!' "$E2E_DIR/out" || fail "no success message: $(cat "$E2E_DIR/out")"
# The empty output name came from the first source.
saver="$C_DRIVE/out/sunset.scr" installer="$C_DRIVE/out/Install-sunset.exe"
[ -f "$saver" ] && [ -f "$installer" ] || fail "outputs missing: $(ls "$C_DRIVE/out")"
ls "$C_DRIVE/out" | grep -q part && fail "a temporary file stayed: $(ls "$C_DRIVE/out")"
cmp -n "$(stat -c %s "$E2E_BIN/player.exe")" "$saver" "$E2E_BIN/player.exe" ||
  fail "the saver does not start with player.exe"
cmp -n "$(stat -c %s "$E2E_BIN/setup.exe")" "$installer" "$E2E_BIN/setup.exe" ||
  fail "the installer does not start with setup.exe"
last4=$(tail -c 4 "$installer" | od -An -tu4 | tr -d ' ')
[ "$last4" = "$(stat -c %s "$saver")" ] || fail "the installer's length is wrong"
cp "$saver" "$E2E_DIR/first.scr"
cp "$installer" "$E2E_DIR/first.exe"

# Again, over the files of the first run.
composer_build 'C:\sample.gdp'
[ "$WINE_RC" = 0 ] || fail "second run ended with $WINE_RC: $(cat "$E2E_DIR/err")"
cmp "$saver" "$E2E_DIR/first.scr" || fail "the second run wrote another saver"
cmp "$installer" "$E2E_DIR/first.exe" || fail "the second run wrote another installer"

# The Linux command builds the same saver from the same pictures.
tool="$GLIMMER_NATIVE_DIR/tools/glimmer-build/glimmer-build"
if [ -x "$tool" ]; then
  lin="$E2E_DIR/linux"
  mkdir -p "$lin/program" "$lin/out"
  cp "$E2E_BIN/player.exe" "$E2E_BIN/setup.exe" "$prog/effects.xml" "$prog/nofile.swf" "$lin/program/"
  cp -r "$prog/Frames" "$prog/Masks" "$lin/program/"
  project "$lin/sample.gdp" "$C_DRIVE" / 'Закат.bmp'
  sed -i "s|^OutPath=.*|OutPath=$lin/out/\r|" "$lin/sample.gdp"
  "$tool" --program-folder "$lin/program" "$lin/sample.gdp" >/dev/null ||
    fail "glimmer-build failed on the same project"
  cmp "$lin/out/sunset.scr" "$saver" || fail "glimmer-build and composer /build differ"
fi

# A picture that is gone: non-zero, the message on stderr, the saver kept.
project "$C_DRIVE/broken.gdp" 'C:' '\' 'gone.jpg'
composer_build 'C:\broken.gdp'
[ "$WINE_RC" != 0 ] || fail "a failed build ended with status 0"
grep -q 'gone.jpg' "$E2E_DIR/err" || fail "no message naming the picture: $(cat "$E2E_DIR/err")"
cmp "$saver" "$E2E_DIR/first.scr" || fail "the failed build changed the earlier saver"
ls "$C_DRIVE/out" | grep -q part && fail "a temporary file stayed after the failure"

composer_build 'C:\missing.gdp'
[ "$WINE_RC" = 1 ] || fail "a missing project ended with $WINE_RC"
grep -q "The project file isn't exist." "$E2E_DIR/err" || fail "stderr: $(cat "$E2E_DIR/err")"
echo "ok"
