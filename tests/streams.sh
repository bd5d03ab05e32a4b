#!/usr/bin/env bash
# Runs the real program on standard streams that end or misbehave without
# failing: an empty input, a file others read on from, a reader that goes
# away, a very long line, output that is no terminal and a flood of input.
# (Streams that fail are in failures.sh.)
#   streams.sh CASE PROGRAM TESTS_DIR [CHECK_SCREENS] [MEGABYTES]
set -u
source "$(dirname "${BASH_SOURCE[0]}")/support/traced.sh"
case_name=$1
program=$2
tests_dir=$3
check_screens=${4:-}
megabytes=${5:-100}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL ($case_name): $*"
  exit 1
}
# The title screen and the one line break that ends the program, as the
# transcript of an empty input holds it.
title_then_end=$tests_dir/transcripts/end_at_title.screens

expect_title_then_end() {
  "$@" >"$work/out"
  local status=$?
  [[ $status -eq 0 ]] || fail "exit status $status"
  cmp -s "$title_then_end" "$work/out" || fail "not the title screen and one line break"
}

# Random commands from the game's own letters and a few others, without Q,
# so that every byte of it is played.
random_commands() {
  local letters='NESWInesiwhHxz09 ' table=''
  while ((${#table} < 255)); do table+=$letters; done
  table=${table:0:255}$'\n'
  head -c "$1" /dev/urandom | LC_ALL=C tr '\000-\377' "$table"
}

# Peak resident memory of the program on the input file $2: the median of
# $1 runs.
peak_kb() {
  local runs=$1 input=$2
  for ((run = 0; run < runs; run++)); do
    /usr/bin/time -f '%M' -o "$work/time" "$program" <"$input" >/dev/null 2>&1
    cat "$work/time"
  done | sort -n | sed -n "$(((runs + 1) / 2))p"
}

case $case_name in
  stdin_empty) expect_title_then_end "$program" </dev/null ;;

  read_ahead)
    # From a file that others read on from, the game takes no more than the
    # lines it played: what follows the line of its last key is left for the
    # next reader, as a terminal would leave it. A pipe cannot give back
    # what was read, so only a file is asked.
    printf 'h\nx\nqq extra\nthe rest\nand more' >"$work/keys"
    { "$program" >/dev/null; cat >"$work/left"; } <"$work/keys"
    [[ $(cat "$work/left") == $'the rest\nand more' ]] ||
      fail "left for the next reader: '$(cat "$work/left")'"
    # The key at the very start, and one byte left after its line.
    for pair in $'q\nthe rest|the rest' $'q\nx|x' $'qq\n\nx|\nx'; do
      printf '%s' "${pair%|*}" >"$work/keys"
      { "$program" >/dev/null; cat >"$work/left"; } <"$work/keys"
      [[ $(cat "$work/left"; echo .) == "${pair#*|}." ]] ||
        fail "after '${pair%|*}' left '$(cat "$work/left")', not '${pair#*|}'"
    done
    printf 'q' >"$work/keys"
    { "$program" >/dev/null; cat >"$work/left"; } <"$work/keys"
    [[ ! -s $work/left ]] || fail "left after a last line with no line break: '$(cat "$work/left")'"
    ;;

  reader_gone)
    # Endless input, and a reader that leaves after 1000 bytes: the program
    # must end promptly, by the usual broken pipe or, where that signal is
    # ignored, on its own.
    for pipe_signal in default ignored; do
      (
        [[ $pipe_signal == ignored ]] && trap '' PIPE
        yes n 2>/dev/null | timeout 20 "$program" 2>/dev/null | head -c 1000 >"$work/head"
        echo "${PIPESTATUS[1]}" >"$work/status"
      )
      status=$(cat "$work/status")
      [[ $status -ne 124 ]] || fail "still running 20 s after the reader left (SIGPIPE $pipe_signal)"
      [[ $(wc -c <"$work/head") -eq 1000 ]] || fail "the reader did not get its 1000 bytes"
      if [[ $pipe_signal == ignored && $status -ne 0 ]]; then
        fail "exit status $status with SIGPIPE ignored"
      fi
    done
    ;;

  long_line)
    # One line of 100,000 moves, far longer than a block of input: every
    # character is a command of its own.
    { printf 'n\nx\n'; yes we | head -n 50000 | tr -d '\n'; printf '\nq\nq\n'; } >"$work/keys"
    [[ -n $check_screens ]] || fail "needs the screen checker"
    result=$("$program" <"$work/keys" | "$check_screens") || fail "$result"
    # The title screen twice, the story, and a cell before every move and after the last.
    [[ $result == "100004 whole screens" ]] || fail "$result, not 100004 whole screens"
    ;;

  not_a_terminal)
    # Output to a file: the program asks once whether it is a terminal (of
    # how many rows), not at every screen, and writes the screens whole.
    if ! command -v strace >/dev/null 2>&1; then
      echo "SKIPPED: strace is not installed to count what the program asks"
      exit 0
    fi
    keys=$tests_dir/transcripts/four_pits.keys
    traced -qq -o "$work/calls" -e trace=ioctl "$program" <"$keys" >"$work/out" || fail "exit status $?"
    cmp -s "$tests_dir/transcripts/four_pits.screens" "$work/out" || fail "not the transcript's screens"
    asked=$(grep -c TIOCGWINSZ "$work/calls")
    ((asked == 1)) || fail "asked for the terminal's size $asked times"
    ;;

  flood)
    # MEGABYTES of random commands (about as many commands as bytes): peak
    # memory no larger than a short game's plus a margin, and only whole
    # screens. Peak memory wavers by some tens of KB from run to run, so the
    # margin is 1 MB; anything kept per command, even one byte, adds a
    # hundred times that over 100 MB.
    if [[ ! -x /usr/bin/time ]]; then
      echo "SKIPPED: /usr/bin/time (Debian's time) is not installed to measure peak memory"
      exit 0
    fi
    random_commands 100000 >"$work/short"
    random_commands "$((megabytes * 1024 * 1024))" >"$work/long"
    short_kb=$(peak_kb 3 "$work/short")
    long_kb=$(peak_kb 1 "$work/long")
    echo "peak resident memory: ${short_kb} KB for 100 kB of commands, ${long_kb} KB for ${megabytes} MB"
    ((long_kb <= short_kb + 1024)) || fail "memory grew with the input: ${long_kb} KB against ${short_kb} KB"
    if [[ -n $check_screens ]]; then
      head -c 8M "$work/long" | "$program" | "$check_screens" || fail "malformed output"
    fi
    ;;

  *) fail "no such case" ;;
esac
exit 0
