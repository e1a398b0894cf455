#!/usr/bin/env bash
# Counts the conformance movies glimmer-swf passes.
#   conformance.sh [GLIMMER_SWF] [TESTDATA]   (-v lists each movie)
# A folder's test.toml gives the frames to run (num_frames, or num_ticks of
# one frame period each). avm1/: the trace must equal output.txt, trailing
# spaces and the final newline aside. visual/: the trace, where there is
# one, and the stage image: each channel within the folder's tolerance
# (at least 2 levels), and at most 1% of the pixels (the edges) beyond it.
set -uo pipefail
verbose=0
[ "${1:-}" = -v ] && { verbose=1; shift; }
here=$(cd "$(dirname "$0")/../.." && pwd)
tool=${1:-$here/build/native/tools/glimmer-swf/glimmer-swf}
data=${2:-$here/../shared/testdata/swf-conformance}
[ -d "$data" ] || data=$here/../../shared/testdata/swf-conformance
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

frames_of() {
  local n
  n=$(sed -n 's/^num_frames *= *\([0-9]*\).*/\1/p; s/^num_ticks *= *\([0-9]*\).*/\1/p' "$1" | head -1)
  echo "${n:-1}"
}
clean() { sed 's/[ \t\r]*$//' "$1" | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }

# The reference traces were made in a fixed zone of +05:45 without summer
# time, with the local clock at 2001-02-03 04:05:06 when the movie starts.
export TZ='<+0545>-05:45'
date_start=981152406000

trace_ok() { # dir
  local d=$1
  timeout 60 "$tool" trace "$d/test.swf" --frames "$(frames_of "$d/test.toml")" \
    --date "$date_start" >"$tmp/out.txt" 2>/dev/null || return 1
  [ "$(clean "$tmp/out.txt")" = "$(clean "$d/output.txt")" ]
}

image_ok() { # dir
  local d=$1 tol
  tol=$(sed -n 's/^tolerance *= *\([0-9]*\).*/\1/p' "$d/test.toml" | head -1)
  timeout 60 "$tool" render "$d/test.swf" --frames "$(frames_of "$d/test.toml")" \
    --date "$date_start" --out "$tmp/out.png" 2>/dev/null || return 1
  python3 - "$tmp/out.png" "$d/output.expected.png" "${tol:-0}" <<'PY'
import subprocess, sys
def rgb(p):
    size = subprocess.run(["identify", "-format", "%w %h", p], capture_output=True, text=True).stdout.split()
    raw = subprocess.run(["convert", p, "-background", "white", "-flatten", "rgb:-"], capture_output=True).stdout
    return int(size[0]), int(size[1]), raw
w1, h1, a = rgb(sys.argv[1])
w2, h2, b = rgb(sys.argv[2])
if (w1, h1) != (w2, h2):
    sys.exit(1)
tol = max(2, int(sys.argv[3]))
bad = sum(1 for i in range(0, len(a), 3) if max(abs(a[i] - b[i]), abs(a[i+1] - b[i+1]), abs(a[i+2] - b[i+2])) > tol)
sys.exit(0 if bad <= 0.01 * w1 * h1 else 1)
PY
}

total=0
for kind in avm1 visual; do
  pass=0 count=0
  for d in "$data/$kind"/*/; do
    d=${d%/}
    [ -f "$d/test.swf" ] || continue
    count=$((count + 1))
    ok=1
    if [ -f "$d/output.txt" ]; then trace_ok "$d" || ok=0; fi
    if [ $ok = 1 ] && [ "$kind" = visual ]; then image_ok "$d" || ok=0; fi
    [ $ok = 1 ] && pass=$((pass + 1))
    [ $verbose = 1 ] && echo "$kind/$(basename "$d"): $([ $ok = 1 ] && echo pass || echo fail)"
  done
  echo "$kind: $pass of $count pass"
done
