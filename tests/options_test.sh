#!/usr/bin/env bash
# The command line: --help and --version answer and exit 0; any other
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
    elif [[ $(cat "$file"; echo .) != "$want." ]]; then
      problems+=("std$stream is '$(cat "$file")', not '$want'")
    fi
  done
  grep -q "Verdane Demo" "$work/out" && problems+=("the game started")
  if ((${#problems[@]})); then
    printf 'FAIL: %s: %s\n' "$what" "${problems[*]}"
    failures=$((failures + 1))
  fi
}
refused() { printf "verdane: unrecognized argument '%s'\nTry 'verdane --help'.\n" "$1"; }

expect 0 "verdane $version"$'\n' "" -- --version
for part in "Usage: verdane [--help | --version]" "takes no other arguments" \
            "N E S W walk, I info screen, Q end the game" "N new game, H help page, Q leave" \
            "at least 80 columns and 25 lines"; do
  expect 0 "~$part" "" -- --help
done
expect 2 "" "$(refused --foo)"$'\n' -- --foo
expect 2 "" "$(refused -h)"$'\n' -- -h
expect 2 "" "$(refused x)"$'\n' -- x
expect 2 "" "$(refused '')"$'\n' -- ""
expect 2 "" "$(refused --HELP)"$'\n' -- --HELP
# One option and something more: the something more is named.
expect 2 "" "$(refused x)"$'\n' -- --help x
expect 2 "" "$(refused --help)"$'\n' -- --version --help
expect 2 "" "$(refused x)"$'\n' -- x --version
((failures == 0)) || exit 1
echo "every option case answered as it should"
