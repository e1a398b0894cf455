# The harness for running our Windows programs under Wine and Xvfb.
# Source it from a test script: it gives the test a Wine prefix of its own
# (copied from a template made once per test run), an X display of its own,
# and helpers to start programs, wait for windows, send input, read the
# registry and take screenshots. Everything is cleaned up at exit.
#
#   . "$(dirname "$0")/lib.sh"
#   e2e_start                      # prefix + display
#   wine_start OUT player.exe /s   # in the background; pid in $WINE_PID
#   wait_window "Glimmerdeck" 10   # window id on stdout
#   xdotool key Return
#   wine_wait 10                   # exit code of the program in $WINE_RC
#   shot "$E2E_OUT/first.png"
#   reg_get 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE
set -euo pipefail

E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
: "${GLIMMER_WIN_DIR:=$E2E_ROOT/build/windows}"
E2E_BIN="$GLIMMER_WIN_DIR/bin"
: "${GLIMMER_WINE_TEMPLATE:=${TMPDIR:-/tmp}/glimmer-wine-template-$(id -u)}"
: "${E2E_SCREEN:=1280x1024x24}"
# win32 for most tests (smaller, faster); win64 runs our 32-bit programs as
# 64-bit Windows does, system-folder redirection included (needs wine64).
: "${E2E_ARCH:=win32}"
[ "$E2E_ARCH" = win32 ] || GLIMMER_WINE_TEMPLATE="$GLIMMER_WINE_TEMPLATE-$E2E_ARCH"

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=$E2E_ARCH

_e2e_env() { # the environment of every wine command for prefix $1
  export WINEPREFIX="$1/prefix"
  export HOME="$1/unixhome"
}

# Makes the template prefix once (several tests may ask at once).
e2e_template() {
  local t=$GLIMMER_WINE_TEMPLATE
  mkdir -p "$(dirname "$t")"
  exec 9>"$t.lock"
  flock 9
  if [ ! -f "$t/ready" ]; then
    rm -rf "$t" && mkdir -p "$t/unixhome"
    (
      _e2e_env "$t"
      env -u DISPLAY wineboot -i >/dev/null 2>&1 || true
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
      wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >/dev/null 2>&1
      wineserver -w
      local sd
      sd=$(cat "$WINEPREFIX/wineserver" 2>/dev/null || true)
      case $sd in wine-?*) rm -rf "/tmp/$sd" ;; esac
      rm -f "$WINEPREFIX/wineserver"
      # Caption buttons and dialogs need these fonts inside the prefix.
      cp /usr/share/wine/fonts/marlett.ttf /usr/share/wine/fonts/tahoma*.ttf \
        "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
      # The shell folders point at $HOME; make them real folders.
      for d in "$WINEPREFIX"/drive_c/users/*/*; do
        if [ -L "$d" ]; then rm -f "$d" && mkdir -p "$d"; fi
      done
      # A null sound card: MCI opens and plays without real hardware.
      printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$t/unixhome/.asoundrc"
    )
    touch "$t/ready"
  fi
  flock -u 9
  exec 9>&-
}

e2e_cleanup() {
  set +e
  if [ -n "${E2E_DIR:-}" ]; then
    ( _e2e_env "$E2E_DIR"; wineserver -k >/dev/null 2>&1 )
    [ -n "${E2E_XVFB:-}" ] && kill "$E2E_XVFB" 2>/dev/null
    # Debian's wine keeps a server folder per prefix outside it.
    local sd
    sd=$(cat "$E2E_DIR/prefix/wineserver" 2>/dev/null || true)
    case $sd in wine-?*) rm -rf "/tmp/$sd" ;; esac
    rm -rf "$E2E_DIR"
  fi
}

e2e_start() {
  [ -x "$E2E_BIN/player.exe" ] || { echo "no Windows build in $E2E_BIN" >&2; exit 1; }
  e2e_template
  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/glimmer-e2e.XXXXXX")
  trap e2e_cleanup EXIT
  cp -a "$GLIMMER_WINE_TEMPLATE/prefix" "$E2E_DIR/prefix"
  cp -a "$GLIMMER_WINE_TEMPLATE/unixhome" "$E2E_DIR/unixhome"
  # The prefix names its server folder in /tmp; a copy must get one of its
  # own, or tests running side by side would share (and remove) one server.
  rm -f "$E2E_DIR/prefix/wineserver"
  _e2e_env "$E2E_DIR"
  wineserver -k >/dev/null 2>&1 || true
  # Screenshots and logs a person may want to look at stay in the build tree.
  : "${E2E_OUT:=$GLIMMER_WIN_DIR/e2e-out/$(basename "$0" .sh)}"
  mkdir -p "$E2E_OUT"
  Xvfb -displayfd 7 -screen 0 "$E2E_SCREEN" -nolisten tcp 7>"$E2E_DIR/display" >/dev/null 2>&1 &
  E2E_XVFB=$!
  for _ in $(seq 100); do [ -s "$E2E_DIR/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(cat "$E2E_DIR/display")"
  C_DRIVE="$WINEPREFIX/drive_c"
  # The first start in a fresh copy can trip over Wine's temporary folder
  # ("fixed a temporary directory error, please try again"): start the
  # server with a trivial program until it comes up cleanly.
  local try
  for try in 1 2 3 4 5; do
    wine cmd.exe /c exit 0 >/dev/null 2>&1 && break
    sleep 0.2
  done
  # One idle program keeps the server alive between runs (runs start faster).
  wine cmd.exe /c "ping -n 600 127.0.0.1 >nul" >/dev/null 2>&1 &
}

# program_folder DIR: lays out the program folder as users get it (what
# scripts/build puts in dist/): composer.exe, player.exe and setup.exe with
# every data file beside them.
program_folder() {
  local dir=$1
  mkdir -p "$dir"
  cp "$E2E_BIN/composer.exe" "$E2E_BIN/player.exe" "$E2E_BIN/setup.exe" "$dir/"
  cp -r "$E2E_ROOT/data/." "$dir/"
  if [ -d "${GLIMMER_NATIVE_DIR:-}/generated-data" ]; then
    cp -r "$GLIMMER_NATIVE_DIR/generated-data/." "$dir/"
  fi
}

# A Unix path as the Windows program sees it.
winpath() { wine winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# wine_start OUTFILE PROGRAM ARGS...: starts a program in the background.
# Its output goes to OUTFILE, with Wine's trace of every message box it
# shows (see msgbox_seen).
wine_start() {
  local out=$1
  shift
  WINEDEBUG=-all,trace+msgbox wine "$@" >"$out" 2>&1 &
  WINE_PID=$!
}

# msgbox_seen OUTFILE TEXT: true when a message box showed exactly TEXT
# (ASCII texts; Wine escapes the rest).
msgbox_seen() {
  grep -aF "MSGBOX_OnInit L\"$2\"" "$1" >/dev/null
}

# wine_wait SECONDS: waits for the program started last; its code in WINE_RC
# (124 when it had to be killed).
wine_wait() {
  local secs=$1 i
  for ((i = 0; i < secs * 20; i++)); do
    if ! kill -0 "$WINE_PID" 2>/dev/null; then
      set +e
      wait "$WINE_PID"
      WINE_RC=$?
      set -e
      return 0
    fi
    sleep 0.05
  done
  kill "$WINE_PID" 2>/dev/null || true
  WINE_RC=124
}

# wine_run SECONDS PROGRAM ARGS...: runs to the end; output on stdout, code in WINE_RC.
wine_run() {
  local secs=$1
  shift
  set +e
  timeout "$secs" wine "$@" 2>/dev/null
  WINE_RC=$?
  set -e
}

# wait_window NAME SECONDS: prints the id of the first visible window whose
# title matches NAME (a regular expression); fails after SECONDS.
wait_window() {
  local name=$1 secs=${2:-10} i id
  for ((i = 0; i < secs * 20; i++)); do
    id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.05
  done
  echo "no window named '$name' after ${secs}s" >&2
  return 1
}

# gone_window NAME SECONDS: waits until no visible window matches.
gone_window() {
  local name=$1 secs=${2:-10} i
  for ((i = 0; i < secs * 20; i++)); do
    xdotool search --onlyvisible --name "$name" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  return 1
}

shot() { import -window root "$1"; }

# pixel FILE X Y: the colour of one pixel of a screenshot as "R,G,B".
pixel() {
  convert "$1" -format '%[fx:int(255*p{'"$2,$3"'}.r)],%[fx:int(255*p{'"$2,$3"'}.g)],%[fx:int(255*p{'"$2,$3"'}.b)]' info:
}

# reg_get KEY VALUE: the value's data as text (strings as they are, binary
# as lower-case hex pairs, dwords as decimal); fails when absent.
reg_get() {
  local key=$1 name=$2 f="$E2E_DIR/reg-export.reg"
  rm -f "$f"
  wine reg export "$key" "$(winpath "$f")" /y >/dev/null 2>&1 || return 1
  iconv -f UTF-16LE -t UTF-8 "$f" | tr -d '\r' | python3 "$E2E_ROOT/tests/e2e/regvalue.py" "$name"
}

# reg_set KEY VALUE DATA [TYPE]: writes a value (REG_SZ by default; for
# REG_BINARY give hex digits).
reg_set() {
  wine reg add "$1" /v "$2" /t "${4:-REG_SZ}" /d "$3" /f >/dev/null 2>&1
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
