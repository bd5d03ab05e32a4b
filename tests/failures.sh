#!/usr/bin/env bash
# Streams that fail the program. A read or write that fails ends it with one
# line on standard error, the system's reason, and status 1, after exactly
# what was written before the fault; nothing more of the input is read. A
# reader that goes away is no failure. The cases marked strace have the
# system call fail by strace's fault injection, and are skipped where strace
# is not installed.
#   failures.sh PROGRAM TESTS_DIR
set -u
source "$(dirname "${BASH_SOURCE[0]}")/support/traced.sh"
program=$1
tests_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
skipped=0

# A whole game to the key, and the screens it prints; the title screen up to
# its prompt is what goes out before the first read.
keys=$tests_dir/transcripts/key_1.keys
screens=$tests_dir/transcripts/key_1.screens
title=$tests_dir/transcripts/end_at_title.screens
title_bytes=$(($(wc -c <"$title") - 1)) # without the line break that ends the input
# A game of over a thousand writes, most a whole buffer.
many_keys=$work/many_keys
{
  printf 'n\nc\n'
  printf 'we%.0s' {1..50000}
  echo
} >"$many_keys"
# A game whose first write is a whole buffer: a new game, then 2,000 steps
# West and East on one line, all read before anything is written.
long_keys=$work/long_keys
{
  printf 'n\nc\n'
  printf 'we%.0s' {1..2000}
  echo
} >"$long_keys"

# Every case: its name, the status and standard error line it must end with,
# how many of the game's first bytes standard output must hold (or "-" where
# the output goes nowhere a test can read), and the command, which reads the
# game's keys and writes into "$out" unless it redirects them itself.
cases=(
  "stdout_full         |1|verdane: write error: No space left on device|-|\"\$program\" <\"\$keys\" >/dev/full"
  "stdout_closed       |1|verdane: write error: Bad file descriptor|-|\"\$program\" <\"\$keys\" >&-"
  "stdout_read_only    |1|verdane: write error: Bad file descriptor|-|\"\$program\" <\"\$keys\" 1</dev/null"
  "file_size_limit     |1|verdane: write error: File too large|1024|(ulimit -f 1; trap '' XFSZ; exec \"\$program\" <\"\$keys\" >\"\$out\")"
  "stdin_directory     |1|verdane: read error: Is a directory|$title_bytes|\"\$program\" <\"\$work\" >\"\$out\""
  "stdin_closed        |1|verdane: read error: Bad file descriptor|$title_bytes|\"\$program\" <&- >\"\$out\""
  "stdin_write_only    |1|verdane: read error: Bad file descriptor|$title_bytes|\"\$program\" 0>\"\$work/w\" >\"\$out\""
  "help_full           |1|verdane: write error: No space left on device|-|\"\$program\" --help >/dev/full"
  "help_closed         |1|verdane: write error: Bad file descriptor|-|\"\$program\" -h >&-"
  "version_full        |1|verdane: write error: No space left on device|-|\"\$program\" --version >/dev/full"
  "refused_stderr_gone |2||-|\"\$program\" x 2>&- >\"\$out\""
  "refused_stderr_full |2||-|\"\$program\" x 2>/dev/full >\"\$out\""
  "strace write_eio    |1|verdane: write error: Input/output error|$title_bytes|inject write:error=EIO:when=2"
  "strace write_enospc |1|verdane: write error: No space left on device|$title_bytes|inject write:error=ENOSPC:when=2"
  "strace write_efbig  |1|verdane: write error: File too large|0|inject write:error=EFBIG:when=1"
  "strace write_eintr  |1|verdane: write error: Interrupted system call|0|inject write:error=EINTR:when=1+"
  "strace write_eagain |1|verdane: write error: Resource temporarily unavailable|0|inject write:error=EAGAIN:when=1+"
  "strace read_eio     |1|verdane: read error: Input/output error|$title_bytes|inject read:error=EIO:when=1"
  "strace read_enomem  |1|verdane: read error: Cannot allocate memory|$title_bytes|inject read:error=ENOMEM:when=1"
  "strace read_eintr   |1|verdane: read error: Interrupted system call|$title_bytes|inject read:error=EINTR:when=1+"
  "strace read_eagain  |1|verdane: read error: Resource temporarily unavailable|$title_bytes|inject read:error=EAGAIN:when=1+"
  "strace poll_enomem  |1|verdane: read error: Cannot allocate memory|$title_bytes|inject read:error=EAGAIN:when=1 -e inject=poll:error=ENOMEM"
  "strace poll_einval  |1|verdane: write error: Invalid argument|0|inject write:error=EAGAIN:when=1 -e inject=poll:error=EINVAL"
  "strace eintr_once   |0||all|inject read:error=EINTR:when=1 -e inject=write:error=EINTR:when=2"
  "strace write_none   |1||$title_bytes|inject write:retval=0:when=2..7"
  "strace write_eperm  |1|verdane: write error: Operation not permitted|$title_bytes|inject write:error=EPERM:when=2"
  "strace poll_eintr   |0||all|inject read:error=EAGAIN:when=1 -e inject=poll:error=EINTR:when=1"
  "strace poll_eintrs  |1|verdane: read error: Interrupted system call|$title_bytes|inject read:error=EAGAIN:when=1 -e inject=poll:error=EINTR"
  "strace close_eio    |1|verdane: write error: Input/output error|all|inject close:error=EIO:when=1"
  "strace long_eintrs  |0||-|input=\$long_keys inject write:error=EINTR:when=1+2"
  "strace poll_eintr_999 |0||all|inject read:error=EAGAIN:when=1 -e inject=poll:error=EINTR:when=1..999"
  "strace poll_eintr_1000 |1|verdane: read error: Interrupted system call|$title_bytes|inject read:error=EAGAIN:when=1 -e inject=poll:error=EINTR:when=1..1000"
  "strace many_eintrs  |0||-|input=\$many_keys inject write:error=EINTR:when=1+2"
  "strace eintrs_then_eperm |1|verdane: write error: Operation not permitted|-|out=\$sealed_out inject write:error=EINTR:when=1..1000"
  "strace whole_buffer_eio |1|verdane: write error: Input/output error|$title_bytes|input=\$long_keys inject write:error=EIO:when=2"
  "strace write_epipe  |0||$title_bytes|input=\$long_keys inject write:error=EPIPE:when=2"
  "strace eintrs_then_enospc |1|verdane: write error: No space left on device|0|out=/dev/full inject write:error=EINTR:when=1..1000"
)

# The program with its system calls made to fail: inject CALL:error=E:when=W
# [-e inject=...], where W counts the game's own calls on its standard
# streams (read of 0, write of 1; the loader's reads before them are
# skipped) and "N+" means N and the next 2000, far more than the game ever
# retries, so that the diagnostic's writes after them go through.
inject() {
  local options=() fault
  for fault in "$@"; do
    [[ $fault == -e ]] && continue
    fault=${fault#inject=}
    if [[ $fault != *when=* || $fault == *when=*..* ]]; then
      if [[ $fault == *when=*..* ]]; then
        local range=${fault##*when=} skip
        skip=$(calls_before "${fault%%:*}")
        fault="${fault%when=*}when=$((${range%..*} + skip))..$((${range#*..} + skip))"
      fi
      options+=(-e "inject=$fault")
      continue
    fi
    local call=${fault%%:*} when=${fault##*when=}
    local first=${when%%+*} offset
    offset=$(calls_before "$call")
    case ${fault##*when=} in
      *+) when="$((first + offset))..$((first + offset + 2000))" ;;
      *+*) when="$((first + offset))+${when#*+}" ;;
      *) when=$((first + offset)) ;;
    esac
    options+=(-e "inject=${fault%when=*}when=$when")
  done
  traced -qq -o /dev/null -e trace=read,write,poll,close -e signal=none "${options[@]}" \
    "$program" <"${input:-$keys}" >"$out"
}

# How many calls of a kind the process makes before the game's first one on
# its standard streams; traced once for each kind.
calls_before() {
  local known=$work/calls_before.$1
  if [[ ! -s $known ]]; then
    traced -qq -o "$work/trace.$1" -e trace="$1" "$program" <"$keys" >/dev/null 2>&1
    grep -n -m 1 -E "^$1\((0|1)[,)]" "$work/trace.$1" | cut -d: -f1 | awk '{ print $1 - 1 }' >"$known"
  fi
  cat "$known"
}

# A file sealed against writes, where every write fails with EPERM: a
# memory file that python3 holds open while the cases run (where there is
# no python3, the case that needs it is skipped).
sealed_out=
if command -v python3 >/dev/null 2>&1; then
  python3 -c '
import fcntl, os, sys, time
fd = os.memfd_create("sealed", os.MFD_ALLOW_SEALING)
fcntl.fcntl(fd, fcntl.F_ADD_SEALS, fcntl.F_SEAL_WRITE)
print(f"/proc/{os.getpid()}/fd/{fd}", flush=True)
sys.stdout.close()
time.sleep(600)' >"$work/sealed" &
  holder=$!
  trap 'kill $holder 2>/dev/null; rm -rf "$work"' EXIT
  for _ in {1..50}; do
    [[ -s $work/sealed ]] && break
    sleep 0.1
  done
  sealed_out=$(cat "$work/sealed")
fi

have_strace=false
command -v strace >/dev/null 2>&1 && strace -qq -o /dev/null true 2>/dev/null && have_strace=true

for entry in "${cases[@]}"; do
  IFS='|' read -r name status line bytes command <<<"$entry"
  name=${name%% *}
  if [[ $name == strace ]]; then
    if ! $have_strace || [[ $entry == *sealed_out* && -z $sealed_out ]]; then
      skipped=$((skipped + 1))
      continue
    fi
    name=${entry#strace }
    name=${name%%[ |]*}
  fi
  out=$work/out
  rm -f "$out" "$work/w"
  : >"$out"
  export program keys work out long_keys many_keys sealed_out
  export -f calls_before traced
  timeout 20 bash -c "$(declare -f inject); $command" 2>"$work/err" </dev/null
  got=$?
  problems=()
  [[ $got -eq $status ]] || problems+=("exit status $got, not $status")
  if [[ -n $line ]]; then
    [[ $(cat "$work/err"; echo .) == "$line"$'\n.' ]] || problems+=("standard error is '$(cat "$work/err")', not '$line'")
  fi
  if [[ $bytes == all ]]; then
    cmp -s "$screens" "$out" || problems+=("standard output is not the whole game")
  elif [[ $bytes != - ]]; then
    size=$(wc -c <"$out")
    [[ $size -eq $bytes ]] || problems+=("standard output holds $size bytes, not the $bytes written before the fault")
    cmp -s <(head -c "$bytes" "$screens") "$out" || problems+=("standard output is not the game's first $bytes bytes")
  fi
  if ((${#problems[@]})); then
    printf 'FAIL: %s: %s\n' "$name" "${problems[*]}"
    failures=$((failures + 1))
  else
    printf 'ok %s: status %s%s\n' "$name" "$status" "${line:+, \"$line\"}"
  fi
done

# After a failed write, the game reads no more of its input.
{ timeout 20 "$program" >/dev/full 2>/dev/null; cat >"$work/unread"; } <"$keys"
if ! cmp -s "$keys" "$work/unread"; then
  echo "FAIL: after a failed write the game read on ($(wc -c <"$work/unread") of $(wc -c <"$keys") bytes left)"
  failures=$((failures + 1))
fi

# Into a pipe, the game asks once for a larger pipe, however many times
# its buffer fills.
if $have_strace; then
  strace -qq -o "$work/fcntl" -e trace=fcntl "$program" <"$long_keys" | cat >/dev/null
  asked=$(grep -c F_SETPIPE_SZ "$work/fcntl")
  if [[ $asked -ne 1 ]]; then
    echo "FAIL: the game asked $asked times for a larger pipe, not once"
    failures=$((failures + 1))
  fi
fi

((skipped == 0)) || echo "($skipped strace cases skipped: strace, or for a sealed file python3, is not installed)"
((failures == 0)) || exit 1
echo "every failure said, with its status"
