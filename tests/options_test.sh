#!/usr/bin/env bash
# The command line: -h or --help and --version answer and exit 0; any other
# argument is named on standard error with a hint, and the program exits 2.
# With an argument the game never starts.
#   options_test.sh PROGRAM VERSION
set -u
program=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect STATUS STDOUT STDERR -- ARGUMENTS...: STDOUT and STDERR are exact
# texts, or "~TEXT" for a text the stream must hold.
expect() {
  local status=$1 out=$2 err=$3
  shift 4
  printf 'q\n' | "$program" "$@" >"$work/out" 2>"$work/err"
  local got=$? what="verdane$(printf " '%s'" "$@")"
  local problems=()
  [[ $got -eq $status ]] || problems+=("exit status $got, not $status")
  for stream in out err; do
    local want=${out} file=$work/$stream
    [[ $stream == err ]] && want=$err
    if [[ $want == "~"* ]]; then
      grep -qF -- "${want#"~"}" "$file" || problems+=("std$stream lacks '${want#"~"}'")
    elif ! cmp -s "$file" <(printf '%s' "$want"); then
      # Byte for byte: a NUL or any other byte the text lacks is a fault.
      problems+=("std$stream is '$(cat -v "$file")', not '$want'")
    fi
  done
  grep -q "Verdane Demo" "$work/out" && problems+=("the game started")
  if ((${#problems[@]})); then
    printf 'FAIL: %s: %s\n' "$what" "${problems[*]}"
    failures=$((failures + 1))
  fi
}
refused() { printf "verdane: unrecognized argument '%s'\nTry 'verdane --help'.\n" "$1"; }

# The whole usage, as the options are designed: what the game is, the keys
# of each screen, the options and the exit statuses.
usage='Usage: verdane [--load FILE] [--save FILE]
       verdane -h | --help | --version

A text adventure for the console. Walk the country around the town of
Farmin one square at a time, find your way through the tunnels of
Dungeon 1 without falling into a pit, and look for Key 1.

At each prompt type a letter and Enter:
  title menu        N new game, H help page, Q leave the program
  a square          N E S W walk, I info screen, Q end the game
  other screens     any key but a space continues
Upper or lower case does not matter. Screens are 25 lines high (the info
screen 24); in a terminal of fewer lines they give up blank lines, so that
each one fits whole. Play in a terminal of at least 80 columns.

Options:
  --load FILE  play the game kept in FILE, unseen, up to its last screen,
               and go on from there
  --save FILE  keep each line typed in FILE as it is read (after the lines
               already there, when FILE is also the one loaded)
  -h, --help   show this help and exit
  --version    show the version and exit

Exit status: 0, 1 when reading the input or writing the screens failed
or FILE could not be loaded or kept, 2 for an argument it does not take.
'

expect 0 "verdane $version"$'\n' "" -- --version
expect 0 "$usage" "" -- --help
expect 0 "$usage" "" -- -h
# The same option twice is answered once; of two options, the first.
expect 0 "$usage" "" -- --help --help
expect 0 "verdane $version"$'\n' "" -- --version --help
expect 0 "$usage" "" -- -h --version
expect 2 "" "$(refused --foo)"$'\n' -- --foo
expect 2 "" "$(refused x)"$'\n' -- x
expect 2 "" "$(refused '')"$'\n' -- ""
expect 2 "" "$(refused --HELP)"$'\n' -- --HELP
expect 2 "" "$(refused -H)"$'\n' -- -H
# Of several arguments the first that is no option is named, wherever it
# stands.
expect 2 "" "$(refused a)"$'\n' -- a b
expect 2 "" "$(refused x)"$'\n' -- --help x
expect 2 "" "$(refused x)"$'\n' -- x --version
expect 2 "" "$(refused y)"$'\n' -- --version -h y z
# The options that take a file: the name follows, as the next argument or
# after "=", once each; a file is never looked at where the command line is
# refused or answered.
needs() { printf "verdane: a file name must follow '%s'\nTry 'verdane --help'.\n" "$1"; }
twice() { printf "verdane: option given twice: '%s'\nTry 'verdane --help'.\n" "$1"; }
expect 2 "" "$(needs --load)"$'\n' -- --load
expect 2 "" "$(needs --save)"$'\n' -- --load=a --save
expect 2 "" "$(needs --load)"$'\n' -- --help --load
expect 2 "" "$(twice --load)"$'\n' -- --load a --load=b
expect 2 "" "$(twice --save)"$'\n' -- --save=a --load b --save c
expect 2 "" "$(refused x)"$'\n' -- --load a x
expect 2 "" "$(refused --loadx)"$'\n' -- --loadx
expect 2 "" "$(refused -load)"$'\n' -- -load a
expect 0 "$usage" "" -- --load "$work/missing" --help
expect 0 "verdane $version"$'\n' "" -- --save "$work/missing" --version -h
[[ ! -e $work/missing ]] || {
  echo "FAIL: an answered option made the save file"
  failures=$((failures + 1))
}
# Bytes a terminal would act on are named escaped, never sent raw: control
# characters, DEL, bytes beyond ASCII, and the backslash that escapes them.
expect 2 "" "$(refused '\033[2J')"$'\n' -- $'\e[2J'
expect 2 "" "$(refused 'a\011b\012c\177')"$'\n' -- $'a\tb\nc\x7f'
expect 2 "" "$(refused 'caf\303\251\302\233')"$'\n' -- $'caf\xc3\xa9\xc2\x9b'
expect 2 "" "$(refused 'back\134slash')"$'\n' -- 'back\slash'
expect 2 "" "$(refused "it's ~ fine")"$'\n' -- "it's ~ fine"
# An option reads none of the input, and leaves it where it was for what
# reads it next.
printf 'n\nc\nq\n' >"$work/input"
for option in --help --version; do
  { "$program" "$option" >/dev/null; cat >"$work/rest"; } <"$work/input"
  if ! cmp -s "$work/input" "$work/rest"; then
    printf 'FAIL: verdane %s moved the input on: %s of its %s bytes left\n' "$option" \
      "$(wc -c <"$work/rest")" "$(wc -c <"$work/input")"
    failures=$((failures + 1))
  fi
done
((failures == 0)) || exit 1
echo "every option case answered as it should"
