#!/usr/bin/env bash
# fresh_server_starts.sh PROGRAM [COUNT]: starts the GUI program COUNT times (10 by default), each on a virtual X
# server of its own that runs without -noreset and has no other client, and fails unless every start shows the
# program's window and writes its results.
set -uo pipefail
program=$(realpath "$1")
count=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for ((i = 1; i <= count; i++)); do
  Xvfb -displayfd 1 -screen 0 640x480x24 -nolisten tcp >"$work/number" 2>/dev/null &
  server=$!
  for ((w = 0; w < 200; w++)); do [[ -s "$work/number" ]] && break; sleep 0.05; done
  number=$(head -1 "$work/number")
  mkdir -p "$work/run$i"
  (cd "$work/run$i" && DISPLAY=":$number" QT_QPA_PLATFORM= timeout 60 "$program" "1 + 1" >out 2>err) &
  client=$!
  for ((w = 0; w < 1200; w++)); do [[ -e "$work/run$i/results" ]] && break; sleep 0.05; done
  if [[ "$(cat "$work/run$i/results" 2>/dev/null)" != "2" ]]; then
    failed=$((failed + 1))
    echo "start $i failed: $(tail -2 "$work/run$i/err" 2>/dev/null)" >&2
  fi
  kill "$client" 2>/dev/null
  wait "$client" 2>/dev/null
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  : >"$work/number"
done
echo "$((count - failed)) of $count starts"
((failed == 0))
