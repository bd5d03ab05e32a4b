#!/usr/bin/env bash
# Counts the instructions of one turn: the program replays MOVES moves (West
# and East in turn from the start square) under callgrind, and once more with
# none; the difference over MOVES is the work of a turn. A count, not a time,
# so it is the same on every run. Fails above LIMIT.
#   instructions_per_turn.sh PROGRAM [MOVES] [LIMIT]
set -eu
program=$1
moves=${2:-500000}
limit=${3:-300}
if ! command -v valgrind >/dev/null 2>&1; then
  echo "SKIPPED: valgrind is not installed"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() {  # instructions the program runs on a game of $1 moves
  "$(dirname "$0")/replay_keys.sh" "$1" >"$work/keys"
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$program" \
    <"$work/keys" >/dev/null 2>"$work/log"
  sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$work/log"
}
base=$(count 0)
total=$(count "$moves")
per_turn=$(((total - base + moves / 2) / moves))
echo "$per_turn instructions per turn ($total for $moves moves, $base for none)"
((per_turn <= limit)) || { echo "FAIL: more than $limit instructions per turn"; exit 1; }
