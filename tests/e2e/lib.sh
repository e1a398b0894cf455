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
  wait_until 60 test -s "$E2E_DIR/display" || fail "Xvfb did not start"
  # The display answers before a client first draws on it.
  wait_until 60 xdpyinfo -display ":$(cat "$E2E_DIR/display")" >/dev/null 2>&1 ||
    fail "the display does not answer"
  export DISPLAY=":$(cat "$E2E_DIR/display")"
  C_DRIVE="$WINEPREFIX/drive_c"
  # The first start in a fresh copy can trip over Wine's temporary folder
  # ("fixed a temporary directory error, please try again"): start the
  # server with a trivial program until it comes up cleanly.
  wait_until 60 wine cmd.exe /c exit 0 >/dev/null 2>&1 || true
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

# Waiting. Every wait below is for a condition, with a deadline of at least
# E2E_MIN_WAIT seconds whatever the caller asks: on a busy two-core machine
# Wine can take many times its usual time, and a wait that is met costs
# nothing more for being generous.
: "${E2E_MIN_WAIT:=120}"
_deadline() { # SECONDS -> the end time in $SECONDS terms
  local s=${1%.*}
  [ "${s:-0}" -ge "$E2E_MIN_WAIT" ] || s=$E2E_MIN_WAIT
  echo $((SECONDS + s))
}

# A wait that takes long is worth knowing about even when it is met.
_slow() { # START WHAT
  local took=$((SECONDS - $1))
  [ "$took" -lt 15 ] || echo "e2e: waited ${took}s for $2" >&2
}

# wait_until SECONDS COMMAND...: polls until COMMAND succeeds; false at the deadline.
wait_until() {
  local end start=$SECONDS
  end=$(_deadline "$1")
  shift
  until "$@"; do
    if [ "$SECONDS" -ge "$end" ]; then
      _slow "$start" "$* (given up)"
      return 1
    fi
    sleep 0.05
  done
  _slow "$start" "$*"
}

# wine_wait SECONDS: waits for the program started last; its code in WINE_RC
# (124 when it had to be killed).
wine_wait() {
  local end
  end=$(_deadline "$1")
  local start=$SECONDS
  while [ "$SECONDS" -lt "$end" ]; do
    if ! kill -0 "$WINE_PID" 2>/dev/null; then
      _slow "$start" "the program to end"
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
  local name=$1 end id
  end=$(_deadline "${2:-10}")
  local start=$SECONDS
  while [ "$SECONDS" -lt "$end" ]; do
    id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1 || true)
    if [ -n "$id" ]; then
      _slow "$start" "a window named '$name'"
      echo "$id"
      return 0
    fi
    sleep 0.05
  done
  echo "no window named '$name' in time ($(_program_state))" >&2
  return 1
}
# What became of the program started last, for a failure's message.
_program_state() {
  if [ -z "${WINE_PID:-}" ]; then
    echo "no program started"
  elif kill -0 "$WINE_PID" 2>/dev/null; then
    echo "the program started last is still running"
  else
    echo "the program started last has ended"
  fi
}

# gone_window NAME SECONDS: waits until no visible window matches.
gone_window() {
  local name=$1 end
  end=$(_deadline "${2:-10}")
  local start=$SECONDS
  while [ "$SECONDS" -lt "$end" ]; do
    if ! xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; then
      _slow "$start" "no window named '$name'"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# focused ID: the window has the keyboard (Wine gives it the X focus);
# wait_focus ID waits for it, so that keys sent next reach that window.
focused() { [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]; }
# Without a window manager, Wine hands the X focus to a new window itself; on
# a loaded machine the focus now and then stays where it was although the
# window is shown and active. After a while the test gives the X focus as a
# window manager would, and says so in the log.
wait_focus() {
  local total=${2:-60}
  E2E_MIN_WAIT=20 wait_until 20 focused "$1" && return 0
  echo "e2e: window $1 has no X focus after 20s (focus is on $(xdotool getwindowfocus -f 2>/dev/null)); giving it" >&2
  xdotool windowfocus "$1" 2>/dev/null || true
  wait_until "$total" focused "$1"
}
# window_count NAME: how many visible windows match (a message box may carry
# the main window's title).
window_count() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }
count_is() { [ "$(window_count "$1")" = "$2" ]; }

# open_file_dialog TEXT: in the "Open" dialog that the last click opened,
# types TEXT into the file name and confirms it; waits until it is gone.
open_file_dialog() {
  local dlg
  dlg=$(wait_window '^Open$' 60) || fail "no open dialog"
  wait_focus "$dlg" || fail "the open dialog has no keyboard"
  # Characters outside the keyboard map are typed by remapping a key, which a
  # busy Wine can read before the new map: type them slowly.
  local delay=20
  [ -z "$(printf '%s' "$1" | LC_ALL=C tr -d '\0-\177')" ] || delay=120
  xdotool type --delay "$delay" "$1"
  xdotool key Return
  gone_window '^Open$' 60 || fail "the open dialog stayed after $1"
}

# wait_msgbox OUTFILE TEXT [SECONDS]: waits until a message box showed TEXT
# (see msgbox_seen); wait_log OUTFILE REGEX [SECONDS] for any line.
wait_msgbox() { wait_until "${3:-60}" msgbox_seen "$1" "$2"; }
wait_log() { wait_until "${3:-60}" grep -aqE "$2" "$1"; }

# Popups of a program (menus, drop-down lists) are untitled windows of its
# class, taller than a tooltip. has_popup CLASS: one is showing.
has_popup() {
  local w WINDOW X Y WIDTH HEIGHT SCREEN # the geometry stays out of the caller's X and Y
  for w in $(xdotool search --onlyvisible --class "$1" 2>/dev/null); do
    if [ -z "$(xdotool getwindowname "$w" 2>/dev/null)" ]; then
      eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)"
      [ "${HEIGHT:-0}" -gt 40 ] && return 0
    fi
  done
  return 1
}
no_popup() { ! has_popup "$1"; }
# open_menu KEYS [CLASS]: sends the keys (alt+v) and waits for the popup.
open_menu() {
  xdotool key "$1"
  wait_until 60 has_popup "${2:-composer.exe}" || fail "the menu ($1) did not open"
}
# menu_item KEY [CLASS]: chooses an item of the open menu by its access key
# and waits until the menu is gone.
menu_item() {
  xdotool key "$1"
  wait_until 60 no_popup "${2:-composer.exe}" || fail "the menu stayed open after $1"
}

# settle: waits until the screen stops changing (three equal pictures in a
# row), so that a screenshot shows what the last input led to. It never
# fails: a screen that keeps moving (a caret, an animation) is taken as is
# after a few seconds.
screen_hash() { xwd -root -silent 2>/dev/null | md5sum | cut -c1-32; }
settle() {
  local last same=0 now i
  last=$(screen_hash)
  for ((i = 0; i < 40 && same < 2; i++)); do
    sleep 0.1
    now=$(screen_hash)
    if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
    last=$now
  done
}

# Waiting for one window's picture. window_hash ID: a digest of what the
# window shows now (its place on the screen, overlapping windows included).
window_hash() { xwd -id "$1" -silent 2>/dev/null | md5sum | cut -c1-32; }
# window_geometry ID: "X Y WIDTH HEIGHT" of the window now.
window_geometry() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)"
  [ -n "${WIDTH:-}" ] && echo "$X $Y $WIDTH $HEIGHT"
}
# window_settled ID [SECONDS]: waits until the window's place, size and
# picture stay the same over three readings in a row (about half a second),
# so that it is laid out and drawn. A picture that keeps moving (a caret)
# is taken as is once the place and size have held for 15 seconds; fails
# only when the window keeps moving or resizing, or has gone.
window_settled() {
  local id=$1 end start=$SECONDS last now same=0 since
  end=$(_deadline "${2:-60}")
  since=$SECONDS
  _reading() { local g; g=$(window_geometry "$id") && echo "$g/$(window_hash "$id")"; }
  last=$(_reading) || return 1
  while [ "$SECONDS" -lt "$end" ]; do
    sleep 0.15
    now=$(_reading) || return 1
    if [ "$now" = "$last" ]; then
      same=$((same + 1))
      [ "$same" -lt 2 ] || { _slow "$start" "window $id to settle"; return 0; }
    elif [ "${now%/*}" != "${last%/*}" ]; then
      same=0 since=$SECONDS
    else
      same=0
      if [ $((SECONDS - since)) -ge 15 ]; then
        echo "e2e: window $id keeps changing its picture; taken as is" >&2
        return 0
      fi
    fi
    last=$now
  done
  _slow "$start" "window $id to settle (given up)"
  return 1
}
# window_changed ID HASH [SECONDS]: waits until the window's picture differs
# from HASH (a window_hash taken before the input), then until it settles.
window_changed() {
  local id=$1 before=$2 secs=${3:-60}
  _differs() { [ "$(window_hash "$id")" != "$before" ]; }
  wait_until "$secs" _differs || return 1
  window_settled "$id" "$secs"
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

# fail TEXT: ends the test; what the screen and the programs showed last
# goes with it (the screen in $E2E_OUT/failed.png).
fail() {
  echo "FAIL: $*" >&2
  if [ -n "${E2E_DIR:-}" ] && [ -n "${DISPLAY:-}" ]; then
    shot "$E2E_OUT/failed.png" 2>/dev/null || true
    local f
    for f in "$E2E_DIR"/*.txt; do
      [ -f "$f" ] || continue
      echo "--- $(basename "$f"), last lines:" >&2
      grep -av '^[0-9a-f]*:trace:msgbox:MSGBOX_OnInit' "$f" | tail -n 15 >&2 || true
      grep -a 'MSGBOX_OnInit' "$f" | tail -n 5 >&2 || true
    done
  fi
  exit 1
}
