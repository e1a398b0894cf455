# Shared by the player show e2e scripts; sourced after lib.sh.
MAKE_SHOW_SAVER="$GLIMMER_NATIVE_DIR/tests/e2e/make_show_saver"
[ -x "$MAKE_SHOW_SAVER" ] || fail "no $MAKE_SHOW_SAVER: build the native tree"

# show_saver NAME key=value...: a picture saver at C:\NAME.
show_saver() {
  local name=$1
  shift
  "$MAKE_SHOW_SAVER" "$E2E_BIN/player.exe" "$C_DRIVE/$name" "$@" || fail "cannot build $name"
}

# near "R,G,B" R G B: true when every channel is within 30 (JPEG is lossy).
near() {
  local IFS=,
  set -- $1 "$2" "$3" "$4"
  local d
  for d in $(($1 - $4)) $(($2 - $5)) $(($3 - $6)); do
    [ "${d#-}" -le 30 ] || return 1
  done
}

# wait_colour SECS X Y R G B: polls screenshots until pixel (X, Y) shows the
# colour; the last screenshot stays in $E2E_DIR/poll.png.
# The deadline is at least E2E_MIN_WAIT, as for every wait of lib.sh.
wait_colour() {
  local x=$2 y=$3 end
  end=$(_deadline "$1")
  while :; do
    shot "$E2E_DIR/poll.png"
    near "$(pixel "$E2E_DIR/poll.png" "$x" "$y")" "$4" "$5" "$6" && return 0
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# expect_colour FILE X Y R G B WHAT
expect_colour() {
  local got
  got=$(pixel "$1" "$2" "$3")
  near "$got" "$4" "$5" "$6" || fail "$7: pixel ($2, $3) is $got, not $4,$5,$6"
}

# still_running SECS: the show must not end within SECS.
still_running() {
  sleep "$1"
  kill -0 "$WINE_PID" 2>/dev/null || fail "the show ended: $2"
  xdotool search --onlyvisible --name '^Glimmerdeck$' >/dev/null || fail "no show window: $2"
}

now_ms() { date +%s%3N; }

temp_folder() { echo "$C_DRIVE"/users/*/Temp; }

# unpack_folders: the folders the running player processes unpack into.
unpack_folders() { ls -d "$(temp_folder)"/glimmerdeck-* 2>/dev/null || true; }

# wait_unpacked SECS FILE...: waits until one player's folder holds every
# FILE; prints that folder.
wait_unpacked() {
  local secs=$1 end d f ok
  shift
  end=$(_deadline "$secs")
  while [ "$SECONDS" -lt "$end" ]; do
    for d in $(unpack_folders); do
      ok=1
      for f in "$@"; do [ -f "$d/$f" ] || ok=0; done
      if [ $ok = 1 ]; then
        echo "$d"
        return 0
      fi
    done
    sleep 0.1
  done
  echo "no player folder with $* in time: $(unpack_folders)" >&2
  return 1
}
