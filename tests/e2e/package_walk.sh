#!/usr/bin/env bash
# A saver made by the package writer is found from its own file's end and
# walked on Windows, through the same reader the player uses.
. "$(dirname "$0")/lib.sh"
e2e_start
mk="$GLIMMER_NATIVE_DIR/tests/e2e/make_test_saver"
"$mk" "$E2E_BIN/walkself.exe" "$C_DRIVE/pics.scr" pictures 3
wine_run 20 'C:\pics.scr' >"$E2E_DIR/pics.txt"
[ "$WINE_RC" = 0 ] || fail "walk ended with $WINE_RC: $(cat "$E2E_DIR/pics.txt")"
diff <(tr -d '\r' <"$E2E_DIR/pics.txt") - <<'EXPECTED' || fail "pictures saver walked wrongly"
0 33 pictures=3 interval=5
1 1011 0 jpg 1
1 1012 1 jpg 1
1 1013 2 jpg 1
4 123 1
6 0
end
EXPECTED

# A Unicode name in the system folder, as an installed saver lies.
"$mk" "$E2E_BIN/walkself.exe" "$C_DRIVE/windows/system32/Закат 夕日.scr" flash 2
wine_run 20 'C:\windows\system32\Закат 夕日.scr' >"$E2E_DIR/flash.txt"
diff <(tr -d '\r' <"$E2E_DIR/flash.txt") - <<'EXPECTED' || fail "flash saver walked wrongly"
0 33 pictures=0 interval=5
3 88 0 .swf 0
3 88 1 .swf 0
3 88 255 .swf 0
6 0
end
EXPECTED

# The head alone: no package.
cp "$E2E_BIN/walkself.exe" "$C_DRIVE/bare.exe"
wine_run 20 'C:\bare.exe' >"$E2E_DIR/bare.txt"
[ "$WINE_RC" = 3 ] || fail "bare head: $WINE_RC $(cat "$E2E_DIR/bare.txt")"
echo "ok"
