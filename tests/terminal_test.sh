#!/usr/bin/env bash
# Plays the real program in a real terminal: tmux, a window as tall as a
# screen (the title screen's lines, as its transcript holds them), keys
# typed as a person types them. After every screen the prompt must
# stand on the bottom line with the screen filling the window above it,
# typed letters echo after the prompt, and Ctrl-D at a prompt ends the
# program.
#   terminal_test.sh PROGRAM TESTS_DIR
set -u
program=$1
tests_dir=$2
# The title screen and the line break that ends the input: one line break
# for each line of the window.
rows=$(tr -cd '\n' <"$tests_dir/transcripts/end_at_title.screens" | wc -c)
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIPPED: tmux is not installed, so there is no terminal to play in"
  exit 0
fi

# A server of this test's own, on a socket in a folder of its own, so that
# tests running side by side never share one.
work=$(mktemp -d)
tmux_() { tmux -S "$work/socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- the window:"
  tmux_ capture-pane -p -t game 2>/dev/null | cat -A
  exit 1
}

# The program's exit status goes to a file as it ends: tmux can mark a pane
# dead before it knows the status of what ran in it.
printf -v play '%q; echo $? >%q' "$program" "$work/status.new"
tmux_ new-session -d -s game -x 80 -y "$rows" "$play; mv $work/status.new $work/status" ||
  fail "tmux could not start"
tmux_ set-option -t game status off >/dev/null
tmux_ set-option -w -t game remain-on-exit on >/dev/null
tmux_ resize-window -t game -x 80 -y "$rows" >/dev/null 2>&1

line() { tmux_ capture-pane -p -t game | sed -n "$1p"; }
# Waits until the command "$@" succeeds, for ten seconds at the most.
eventually() {
  local deadline=$((SECONDS + 10))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.02
  done
}
line_is() { [[ $(line "$1") == "$2" ]]; }
# Waits until the window's line $1 reads $2.
wait_for() {
  eventually line_is "$1" "$2" || fail "line $1 is not '$2' but '$(line "$1")'"
}
# A full screen: first line at the top of the window, prompt at the bottom.
expect_screen() {
  wait_for "$rows" "$2"
  wait_for 1 "$1"
}
type_keys() { tmux_ send-keys -t game "$@"; }

[[ $(tmux_ display-message -p -t game '#{pane_height}') == "$rows" ]] || fail "the window is not $rows lines"

expect_screen "Verdane Demo v1.0.0" "Command:"
type_keys x
wait_for "$rows" "Command:x"
type_keys Enter
expect_screen "Verdane Demo v1.0.0" "Command:"
type_keys h Enter
expect_screen "HELP PAGE" "Command:"
type_keys z Enter
expect_screen "Verdane Demo v1.0.0" "Command:"
type_keys n Enter
# (the terminal does not keep the trailing space of the story lines)
expect_screen "Farmin, the town that you lived in, that is" "Commmand:"
type_keys a Enter
expect_screen "You are standing on a dirt road." "Command:"
wait_for 10 "To the West, the dirt road continues for about 1 mile."
type_keys w Enter
expect_screen "You are standing on a dirt road." "Command:"
wait_for 9 "To the West is a bridge over the river."
# The info screen is one line shorter: the typed line above it stays in view.
type_keys i Enter
wait_for "$rows" "Command:"
wait_for 1 "Command:i"
wait_for 2 "                   SUBSCREEN"
wait_for 8 "*Cor. 7,7                                   *"
type_keys x Enter
expect_screen "You are standing on a dirt road." "Command:"
# Ctrl-D at the prompt ends the input, and with it the program.
type_keys C-d
ended() { [[ -f $work/status ]]; }
eventually ended || fail "Ctrl-D did not end the program"
status=$(cat "$work/status")
[[ $status == 0 ]] || fail "exit status $status after Ctrl-D"
echo "played in a $rows-line terminal: every screen fills the window, prompt on the bottom line"
