#!/usr/bin/env bash
# Plays a long transcript under valgrind's memcheck: no memory error, no
# leak, and still the exact screens.
#   valgrind_test.sh PROGRAM TRANSCRIPT
set -u
program=$1
transcript=$2
if ! command -v valgrind >/dev/null 2>&1; then
  echo "SKIPPED: valgrind is not installed"
  exit 0
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=all \
  --errors-for-leak-kinds=all "$program" <"$transcript.keys" >"$out"
status=$?
[[ $status -eq 0 ]] || { echo "FAIL: valgrind reports errors (exit status $status)"; exit 1; }
cmp -s "$transcript.screens" "$out" || { echo "FAIL: the screens differ under valgrind"; exit 1; }
echo "no memory error and no leak over $(wc -c <"$out") bytes of screens"
