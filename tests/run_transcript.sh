#!/usr/bin/env bash
# Plays one transcript through the real program: the typed keys of NAME.keys
# on standard input, and the exact output expected in NAME.screens. On a
# difference it prints what the transcript shows and a readable diff.
set -u
program=$1
transcript=$2
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT

"$program" <"$transcript.keys" >"$actual"
status=$?
if [[ $status -ne 0 ]]; then
  echo "exit status $status, expected 0 ($(cat "$transcript.about"))"
  exit 1
fi
if ! cmp -s "$transcript.screens" "$actual"; then
  echo "output differs from the expected screens: $(cat "$transcript.about")"
  diff -u --label expected --label actual "$transcript.screens" "$actual" | cat -A | head -n 80
  exit 1
fi
