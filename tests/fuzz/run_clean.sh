#!/usr/bin/env bash
# run_clean.sh SCRATCH TARGET ARGS...: runs a fuzz target, then checks that
# it left nothing behind: no fuzz file named with its process id in the
# system's temporary folder (other programs' files there are not its own),
# nothing in its scratch folder.
set -uo pipefail
scratch=$1
shift
"$@" &
pid=$!
wait $pid
rc=$?
[ $rc = 0 ] || exit $rc
left=$(
  find "${TMPDIR:-/tmp}" /tmp -maxdepth 1 -regextype posix-extended \
    -regex ".*/fuzz[^/]*[._-]$pid([._-][^/]*)?" 2>/dev/null
  find "$scratch" -mindepth 1 2>/dev/null
)
if [ -n "$left" ]; then
  echo "FAIL: the fuzz target left files behind:" >&2
  echo "$left" >&2
  exit 1
fi
