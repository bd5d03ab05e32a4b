#!/usr/bin/env bash
# Prints the keys of a scripted game of MOVES moves: a new game, West and
# East in turn from the start square (each a move, one per line), then Q to
# the title and Q to leave.
#   replay_keys.sh MOVES
set -eu
printf 'n\nx\n'
yes $'w\ne' | head -n "$1"
printf 'q\nq\n'
