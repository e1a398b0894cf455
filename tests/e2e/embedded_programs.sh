#!/usr/bin/env bash
# composer carries player and setup byte for byte, as resources "head" and
# "installer" of type EXEFILE.
. "$(dirname "$0")/lib.sh"
e2e_start
for pair in head:player installer:setup; do
  name=${pair%%:*} prog=${pair##*:}
  wine_run 20 "$E2E_BIN/resdump.exe" "$(winpath "$E2E_BIN/composer.exe")" EXEFILE "$name" \
    "$(winpath "$E2E_DIR/$name.bin")" >/dev/null
  [ "$WINE_RC" = 0 ] || fail "no resource $name ($WINE_RC)"
  cmp "$E2E_DIR/$name.bin" "$E2E_BIN/$prog.exe" || fail "resource $name differs from $prog.exe"
done
echo "ok"
