#!/usr/bin/env bash
# Games kept in files, through the real program and real files: --load
# against the same lines through a pipe, the files refused before any
# screen, --save killed after three lines, one file both loaded and saved
# (of one key, of lines with and without a last break), a read interrupted,
# standard input closed, and a save that fails on a full disk.
#   game_files.sh PROGRAM TESTS_DIR
set -u
source "$(dirname "${BASH_SOURCE[0]}")/support/traced.sh"
program=$1
tests_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The screens of a transcript from the one its first N keys reach: what
# follows the prompt at which key N was read.
screens_from() {
  local name=$1 keys=$2 file=$tests_dir/transcripts/$1.screens
  if ((keys == 0)); then
    cat "$file"
    return
  fi
  local match offset prompt
  match=$(grep -abo 'Commm*and:' "$file" | sed -n "${keys}p")
  offset=${match%%:*} prompt=${match#*:}
  tail -c +$((offset + ${#prompt} + 1)) "$file"
}
# The keys in the first N lines of a transcript's keys.
keys_in() { head -n "$2" "$tests_dir/transcripts/$1.keys" | tr -d ' \t\r\n\v\f' | wc -c; }

# --load: the file's lines unseen, then standard input; what shows is what
# the whole game through a pipe shows from the screen the file reaches. The
# file in the forms a player has it: the page's (LF), a terminal's on
# another system (CR LF), with no last line break, with blank lines.
#   transcript | lines in the file | how the file is written
load_cases=(
  "key_1        |10|lf"
  "key_1        |10|crlf"
  "key_1        |10|no_last_break"
  "key_1        |1 |lf"
  "key_1        |1 |no_last_break"
  "four_pits    |20|blank_lines"
  "info_dungeon |5 |crlf"
  "start_square |0 |lf"
)
for case in "${load_cases[@]}"; do
  IFS='|' read -r name lines form <<<"$case"
  name=${name// /} lines=${lines// /}
  keys=$tests_dir/transcripts/$name.keys
  head -n "$lines" "$keys" >"$work/game"
  case $form in
    crlf) sed -i 's/$/\r/' "$work/game" ;;
    no_last_break) printf '%s' "$(cat "$work/game")" >"$work/game" ;;
    blank_lines) sed -i 's/$/\n\n  /' "$work/game" ;;
  esac
  tail -n +$((lines + 1)) "$keys" | "$program" --load "$work/game" >"$work/out" 2>"$work/err"
  status=$?
  screens_from "$name" "$(keys_in "$name" "$lines")" >"$work/expected"
  [[ $status == 0 && ! -s $work/err ]] || fail "load $case: status $status, $(cat "$work/err")"
  cmp -s "$work/expected" "$work/out" || fail "load $case: not the screens a pipe shows from there"
done

# Files refused before any screen: one line on standard error that names
# the file, status 1, nothing on standard output, no file touched.
#   what | arguments (FILE, SAVED: files below) | standard error
printf 'n\n\0x\n' >"$work/nul"
printf 'n\n\xe9t\xe9\n' >"$work/latin1"
printf 'n\nx\n' >"$work/saved"
printf 'n' >"$work/byte"
head -c $((1024 * 1024 + 1)) /dev/zero | tr '\0' '\n' >"$work/long"
printf 'n\n' >"$work/locked"
chmod 000 "$work/locked"
escaped=$work/$'\e[2J'
printf 'n\n' >"$escaped"
chmod 000 "$escaped"
refused_cases=(
  "missing      |--load $work/none     |cannot load '$work/none': No such file or directory"
  "directory    |--load $work          |cannot load '$work': Is a directory"
  "unreadable   |--load $work/locked   |cannot load '$work/locked': Permission denied"
  "NUL          |--load $work/nul      |cannot load '$work/nul': it holds NUL bytes, so it is no saved game"
  "not UTF-8    |--load=$work/latin1   |cannot load '$work/latin1': it is not UTF-8 text, so it is no saved game"
  "too long     |--load $work/long     |cannot load '$work/long': it is over 1 MB, longer than any game is kept"
  "named safely |--load $escaped       |cannot load '$work/\\033[2J': Permission denied"
  "no folder    |--save $work/none/g   |cannot save to '$work/none/g': No such file or directory"
  "a directory  |--save $work          |cannot save to '$work': Is a directory"
  "read-only    |--save $work/locked   |cannot save to '$work/locked': Permission denied"
  "another game |--save $work/saved    |cannot save to '$work/saved': it already holds a game (--load it with --save to go on with it)"
  "one byte     |--save $work/byte     |cannot save to '$work/byte': it already holds a game (--load it with --save to go on with it)"
  "bad and save |--load $work/nul --save $work/new |cannot load '$work/nul': it holds NUL bytes, so it is no saved game"
)
# Root reads and writes any file: those cases run as nobody where the test
# is root and may become nobody.
as_player=()
if [[ $(id -u) == 0 ]]; then
  if command -v setpriv >/dev/null 2>&1 && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  else
    echo "note: root, and no way to play as another user: permission cases skipped"
  fi
fi
before=$(cat "$work/saved")
for case in "${refused_cases[@]}"; do
  IFS='|' read -r what arguments said <<<"$case"
  what=${what%"${what##*[! ]}"} arguments=${arguments%"${arguments##*[! ]}"}
  runner=()
  if [[ $said == *"Permission denied" ]]; then
    [[ $(id -u) != 0 || ${#as_player[@]} -gt 0 ]] || continue
    runner=("${as_player[@]}")
  fi
  # shellcheck disable=SC2086 # the arguments are words without spaces
  if [[ $what == "named safely" ]]; then
    echo n | "${runner[@]}" "$program" --load "$escaped" >"$work/out" 2>"$work/err"
  else
    echo n | "${runner[@]}" "$program" $arguments >"$work/out" 2>"$work/err"
  fi
  status=$?
  [[ $status == 1 ]] || fail "$what: status $status, not 1"
  [[ ! -s $work/out ]] || fail "$what: a screen was written"
  [[ $(cat "$work/err") == "verdane: $said" ]] || fail "$what: said '$(cat -v "$work/err")'"
done
[[ $(cat "$work/saved") == "$before" ]] || fail "a refused save changed the game it holds"
[[ ! -e $work/new ]] || fail "a refused load made its save file"

# --save: each line is in the file before the next screen, so that a
# terminal killed after three lines loses none of them.
mkfifo "$work/typing"
"$program" --save "$work/killed" <"$work/typing" >"$work/out" 2>"$work/err" &
player=$!
exec 3>"$work/typing"
prompts() { grep -o 'Commm*and:' "$work/out" | wc -l; }
eventually() {
  local deadline=$((SECONDS + 10))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.01
  done
}
typed=""
for line in n x w; do
  count=$(prompts)
  printf '%s\n' "$line" >&3
  typed+="$line"$'\n'
  # The next screen is out: the line must be kept already.
  eventually [ "$(prompts)" -gt "$count" ] 2>/dev/null || true
  has_more() { (($(prompts) > count)); }
  eventually has_more || fail "save: no screen after '$line'"
  [[ $(cat "$work/killed"; echo .) == "$typed." ]] ||
    fail "save: after '$line' the file holds '$(cat -A "$work/killed")'"
done
{
  kill -KILL "$player"
  wait "$player"
} 2>/dev/null
exec 3>&-
[[ $(cat "$work/killed"; echo .) == $'n\nx\nw\n.' ]] || fail "save: killed, the file holds '$(cat -A "$work/killed")'"
# and it plays on to the screen those three lines reached.
"$program" --load "$work/killed" </dev/null >"$work/out"
printf 'n\nx\nw\n' | "$program" | tail -c "$(wc -c <"$work/out")" | cmp -s - "$work/out" ||
  fail "save: the killed game does not load to its screen"

# One file loaded and saved: its lines stay, the new ones follow them (after
# the line break its last line lacked), and the whole plays as one game.
printf 'n\r\nx' >"$work/same"
printf 'w\ne\n' | "$program" --load "$work/same" --save "$work/same" >"$work/out" 2>"$work/err"
[[ $? == 0 && ! -s $work/err ]] || fail "load and save one file: $(cat "$work/err")"
[[ $(cat "$work/same"; echo .) == $'n\r\nx\nw\ne\n.' ]] || fail "load and save one file: it holds '$(cat -A "$work/same")'"
printf 'n\nx\nw\ne\n' | "$program" | tail -c "$(wc -c <"$work/out")" | cmp -s - "$work/out" ||
  fail "load and save one file: not the screens of the pipe"
# The same for a file of one key with no line break, and one whose last
# line has its break: nothing added to it but the new lines.
for kept in n $'n\nx\n'; do
  printf '%s' "$kept" >"$work/one"
  printf 'w\n' | "$program" --load "$work/one" --save "$work/one" >/dev/null 2>"$work/err"
  expected=$kept
  [[ $kept == *$'\n' ]] || expected+=$'\n'
  cmp -s <(printf '%sw\n' "$expected") "$work/one" ||
    fail "load and save '$(printf '%s' "$kept" | cat -A)': it holds '$(cat -A "$work/one")'"
done
# Another file given for --save gets the loaded lines first.
printf 's\n' | "$program" --load "$work/same" --save "$work/copy" >/dev/null
[[ $(cat "$work/copy"; echo .) == $'n\r\nx\nw\ne\ns\n.' ]] || fail "save to another file: it holds '$(cat -A "$work/copy")'"

# A read of the file interrupted by a signal is made again (strace's fault
# injection, on that file alone; skipped without strace).
if command -v strace >/dev/null 2>&1; then
  head -n 10 "$tests_dir/transcripts/key_1.keys" >"$work/game"
  traced -qq -o /dev/null -P "$work/game" -e trace=read -e inject=read:error=EINTR:when=1 \
    "$program" --load "$work/game" </dev/null >"$work/out" 2>"$work/err"
  status=$?
  [[ $status == 0 && ! -s $work/err ]] || fail "interrupted load: status $status, $(cat "$work/err")"
  "$program" --load "$work/game" </dev/null | cmp -s - "$work/out" || fail "interrupted load: other screens"
fi

# Standard input closed: the file opens as descriptor 0 and is still the
# game's, the screens show up to where the input fails.
head -n 2 "$tests_dir/transcripts/key_1.keys" >"$work/game"
for option in --load --save; do
  rm -f "$work/closed"
  [[ $option == --load ]] && file=$work/game || file=$work/closed
  "$program" "$option" "$file" <&- >"$work/out" 2>/dev/null
  rm -f "$work/closed"
  "$program" "$option" "$file" </dev/null >"$work/whole" 2>/dev/null
  [[ -s $work/out ]] && head -c "$(wc -c <"$work/out")" "$work/whole" | cmp -s - "$work/out" ||
    fail "$option with standard input closed: $(wc -c <"$work/out") bytes, not the screens"
done

# A full disk: said once, the game goes on to its end, status 1.
if [[ -w /dev/full ]]; then
  "$program" --save /dev/full <"$tests_dir/transcripts/four_pits.keys" >"$work/out" 2>"$work/err"
  status=$?
  [[ $status == 1 ]] || fail "full disk: status $status"
  [[ $(wc -l <"$work/err") == 1 && $(cat "$work/err") == "verdane: could not keep the game in '/dev/full': No space left on device"* ]] ||
    fail "full disk: said '$(cat "$work/err")'"
  cmp -s "$tests_dir/transcripts/four_pits.screens" "$work/out" || fail "full disk: the game did not go on"
fi

((failures == 0)) || exit 1
echo "${#load_cases[@]} loads as pipes, ${#refused_cases[@]} files refused, a save killed and" \
  "loaded, one file loaded and saved, an interrupted read, standard input closed, a full disk"
