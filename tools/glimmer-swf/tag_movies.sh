#!/usr/bin/env bash
# The tag-test movies of authoring tools: every one is read by info and
# rendered after one frame (exit 0), except the damaged ones, which end with
# exit 1 and a message. Skipped (77) where the test data is not at hand.
#   tag_movies.sh GLIMMER_SWF [FOLDER]
set -uo pipefail
tool=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
dir=${2:-}
for d in "$dir" "$here/../shared/testdata/swf" "$here/../../shared/testdata/swf"; do
  [ -n "$d" ] && [ -d "$d" ] && { dir=$d; break; }
done
[ -d "$dir" ] || { echo "no tag-test movies here"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0 count=0
for f in "$dir"/*.swf; do
  name=$(basename "$f" .swf)
  count=$((count + 1))
  want=0
  case $name in lzma-length-too-large | lzma-malformed-length) want=1 ;; esac
  for cmd in info render; do
    if [ $cmd = info ]; then
      timeout 60 "$tool" info "$f" >"$tmp/out" 2>"$tmp/err"
    else
      timeout 60 "$tool" render "$f" --frames 1 --out "$tmp/$name.png" >"$tmp/out" 2>"$tmp/err"
    fi
    rc=$?
    if [ $rc != $want ]; then
      echo "$name: $cmd exit $rc, wanted $want: $(cat "$tmp/err")"
      failed=1
    elif [ $want = 1 ] && ! grep -q "damaged" "$tmp/err"; then
      echo "$name: no clear message: $(cat "$tmp/err")"
      failed=1
    elif [ $cmd = info ] && [ $want = 0 ] && grep -q '^problems:' "$tmp/out"; then
      echo "$name: read with problems: $(sed -n '/^problems:/,$p' "$tmp/out" | tr '\n' ' ')"
      failed=1
    fi
  done
done
# The movies with sound play it: the mixed run is not silence.
for name in DefineSound SoundStreamHead2; do
  [ -f "$dir/$name.swf" ] || continue
  if ! timeout 60 "$tool" render "$dir/$name.swf" --frames 24 --out "$tmp/s.png" \
    --wav "$tmp/$name.wav" 2>"$tmp/err"; then
    echo "$name: render --wav failed: $(cat "$tmp/err")"
    failed=1
    continue
  fi
  peak=$(python3 -c 'import sys,wave,array
w=wave.open(sys.argv[1]); a=array.array("h",w.readframes(w.getnframes()))
print(max((abs(x) for x in a),default=0))' "$tmp/$name.wav")
  if [ "$peak" -lt 1000 ]; then
    echo "$name: the WAV of the run is silent (peak $peak)"
    failed=1
  fi
done
echo "$count tag-test movies checked"
exit $failed
