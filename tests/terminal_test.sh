#!/usr/bin/env bash
# Plays the real program in a real terminal: tmux, a window of 25 lines,
# keys typed as a person types them. After every screen the prompt must
# stand on the bottom line with the screen filling the window above it,
# typed letters echo after the prompt, and Ctrl-D at a prompt ends the
# program.
#   terminal_test.sh PROGRAM
set -u
program=$1
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIPPED: tmux is not installed, so there is no terminal to play in"
  exit 0
fi

socket="verdane-terminal-test-$$"
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- the window:"
  tmux_ capture-pane -p -t game 2>/dev/null | cat -A
  exit 1
}

tmux_ new-session -d -s game -x 80 -y 25 "$program" || fail "tmux could not start"
tmux_ set-option -t game status off >/dev/null
tmux_ set-option -w -t game remain-on-exit on >/dev/null
tmux_ resize-window -t game -x 80 -y 25 >/dev/null 2>&1

line() { tmux_ capture-pane -p -t game | sed -n "$1p"; }
# Waits until the window's line $1 reads $2.
wait_for() {
  for _ in $(seq 100); do
    [[ $(line "$1") == "$2" ]] && return 0
    sleep 0.05
  done
  fail "line $1 is not '$2' but '$(line "$1")'"
}
# A full screen: first line at the top of the window, prompt at the bottom.
expect_screen() {
  wait_for 25 "$2"
  wait_for 1 "$1"
}
type_keys() { tmux_ send-keys -t game "$@"; }

[[ $(tmux_ display-message -p -t game '#{pane_height}') == 25 ]] || fail "the window is not 25 lines"

expect_screen "Verdane Demo v1.0.0" "Command:"
type_keys x
wait_for 25 "Command:x"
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
wait_for 25 "Command:"
wait_for 1 "Command:i"
wait_for 2 "                   SUBSCREEN"
wait_for 8 "*Cor. 7,7                                   *"
type_keys x Enter
expect_screen "You are standing on a dirt road." "Command:"
# Ctrl-D at the prompt ends the input, and with it the program.
type_keys C-d
for _ in $(seq 100); do
  [[ $(tmux_ display-message -p -t game '#{pane_dead}') == 1 ]] && break
  sleep 0.05
done
[[ $(tmux_ display-message -p -t game '#{pane_dead}') == 1 ]] || fail "Ctrl-D did not end the program"
status=$(tmux_ display-message -p -t game '#{pane_dead_status}')
[[ $status == 0 ]] || fail "exit status $status after Ctrl-D"
echo "played in a 25-line terminal: every screen fills the window, prompt on the bottom line"
