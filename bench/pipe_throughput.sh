#!/usr/bin/env bash
# Times the program replaying a game of MOVES moves (West and East in turn
# from the start square) into a pipe, against cat pushing that game's
# transcript through the same kind of pipe: RUNS of each, in turn, the order
# alternating so that neither side always runs first. Prints the medians and
# their ratio, "REPLAY_US CAT_US RATIO TRANSCRIPT_BYTES"; fails when the
# ratio is above LIMIT.
#   pipe_throughput.sh PROGRAM [MOVES] [RUNS] [LIMIT]
set -eu
program=$1
moves=${2:-500000}
runs=${3:-41}
limit=${4:-0.8}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$(dirname "$0")/replay_keys.sh" "$moves" >"$work/moves.keys"
"$program" <"$work/moves.keys" >"$work/moves.screens"

: >"$work/cat.us"
: >"$work/replay.us"
for ((i = 0; i < runs; i++)); do
  if ((i % 2 == 0)); then
    a=${EPOCHREALTIME/./}; cat "$work/moves.screens" | cat >/dev/null; b=${EPOCHREALTIME/./}
    "$program" <"$work/moves.keys" | cat >/dev/null; c=${EPOCHREALTIME/./}
    echo $((b - a)) >>"$work/cat.us"
    echo $((c - b)) >>"$work/replay.us"
  else
    a=${EPOCHREALTIME/./}; "$program" <"$work/moves.keys" | cat >/dev/null; b=${EPOCHREALTIME/./}
    cat "$work/moves.screens" | cat >/dev/null; c=${EPOCHREALTIME/./}
    echo $((b - a)) >>"$work/replay.us"
    echo $((c - b)) >>"$work/cat.us"
  fi
done
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
replay_us=$(median <"$work/replay.us")
cat_us=$(median <"$work/cat.us")
ratio=$(awk -v a="$replay_us" -v b="$cat_us" 'BEGIN { printf "%.2f", a / b }')
echo "$replay_us $cat_us $ratio $(wc -c <"$work/moves.screens")"
awk -v r="$ratio" -v l="$limit" 'BEGIN { exit !(r <= l) }' ||
  { echo "FAIL: the replay took $ratio times as long as cat, more than $limit"; exit 1; }
