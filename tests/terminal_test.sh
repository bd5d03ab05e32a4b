#!/usr/bin/env bash
# Plays the real program in a real terminal: tmux, windows of several
# heights, keys typed as a person types them, one at a time with Enter. The
# games are transcripts, so every screen expected is the one the transcript
# holds. After every key the whole screen is in view: in a window at least
# as tall as the screen, its lines exactly, the prompt on the cursor's row;
# in a shorter one, the screen gives up blank lines only, its first line on
# the top row and its prompt on the bottom one. A window resized between
# two screens is followed at the next. Typed letters echo after the prompt,
# and Ctrl-D at a prompt ends the program with status 0.
#   terminal_test.sh PROGRAM TESTS_DIR
set -u
program=$1
tests_dir=$2
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIPPED: tmux is not installed, so there is no terminal to play in"
  exit 0
fi
# Games that show the title, the story, squares of Outside and Dungeon 1, the info
# screen, a pit and the help page.
games=(info_outside info_dungeon end_on_pit help_then_quit)
# A window of 24 rows is the usual default; 20 shorter still; 17 holds
# the text of the tallest screen these games show, none of its blank
# lines; 25 the screen's own height; 40 taller than any screen.
heights=(24 20 17 25 40)

# A server of this test's own, on a socket in a folder of its own, so that
# tests running side by side never share one.
work=$(mktemp -d)
tmux_() { tmux -S "$work/socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- the window ($(tmux_ display-message -p -t game '#{pane_height}' 2>/dev/null) rows):"
  tmux_ capture-pane -p -t game 2>/dev/null | cat -A
  exit 1
}

# Waits until the command "$@" succeeds, for ten seconds at the most.
eventually() {
  local deadline=$((SECONDS + 10))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.02
  done
}

# The screens of transcript $1, one file each in $work/screen.N: what the
# program writes before it reads key N, up to and including the prompt
# (without the line break that ends the line typed before it).
split_screens() {
  local file=$tests_dir/transcripts/$1.screens start=0 end n=0
  rm -f "$work"/screen.*
  while read -r end; do
    tail -c +$((start + 1)) "$file" | head -c $((end - start)) >"$work/screen.$n"
    if [[ $(head -c 1 "$work/screen.$n" | tr '\n' N) == N ]]; then
      tail -c +2 "$work/screen.$n" >"$work/screen.$n.tmp" && mv "$work/screen.$n.tmp" "$work/screen.$n"
    fi
    start=$end
    n=$((n + 1))
  done < <(grep -abo 'Commm*and:' "$file" | while IFS=: read -r at text; do
    echo $((at + ${#text} + 1))
  done)
}

# Whether the window shows screen file $1 whole, as a window of its height
# must.
shows_whole() {
  local rows cursor
  rows=$(tmux_ display-message -p -t game '#{pane_height}')
  cursor=$(tmux_ display-message -p -t game '#{cursor_y}')
  local -a pane screen
  mapfile -t pane < <(tmux_ capture-pane -p -t game)
  # The terminal keeps no trailing spaces.
  mapfile -t screen < <(sed 's/ *$//' "$1")
  local lines=${#screen[@]} i
  [[ ${pane[cursor]-} == "${screen[lines - 1]}" ]] || return 1
  if ((rows >= lines)); then
    # Exactly the screen, ending on the cursor's row.
    ((cursor + 1 >= lines)) || return 1
    for ((i = 0; i < lines; i++)); do
      [[ ${pane[cursor + 1 - lines + i]-} == "${screen[i]}" ]] || return 1
    done
    return 0
  fi
  # Shorter: first line on top, prompt at the bottom, every line of text
  # in its order, and blank lines only taken away.
  ((cursor == rows - 1)) && [[ ${pane[0]} == "${screen[0]}" ]] || return 1
  [[ $(printf '%s\n' "${pane[@]:0:rows}" | grep -v '^$') == $(printf '%s\n' "${screen[@]}" | grep -v '^$') ]]
}

# Whether the cursor's row reads $1.
echoes() {
  local cursor
  cursor=$(tmux_ display-message -p -t game '#{cursor_y}')
  [[ $(tmux_ capture-pane -p -t game | sed -n "$((cursor + 1))p") == "$1" ]]
}

# Whether the program's terminal has $1 rows.
terminal_is() {
  [[ $(stty -F "$(tmux_ display-message -p -t game '#{pane_tty}')" size) == "$1 80" ]]
}

# play GAME HEIGHT...: plays the transcript GAME in a window of the first
# height, resized to the next one after each key when more are given.
play() {
  local game=$1
  shift
  local -a sizes=("$@")
  split_screens "$game"
  local -a keys
  mapfile -t keys < <(tr -d ' \t\r\n' <"$tests_dir/transcripts/$game.keys" | fold -w 1)
  tmux_ kill-server 2>/dev/null
  rm -f "$work/status"
  printf -v run '%q; echo $? >%q' "$program" "$work/status.new"
  tmux_ new-session -d -s game -x 80 -y "${sizes[0]}" "$run; mv $work/status.new $work/status" ||
    fail "tmux could not start"
  tmux_ set-option -t game status off >/dev/null
  tmux_ set-option -w -t game remain-on-exit on >/dev/null
  tmux_ resize-window -t game -x 80 -y "${sizes[0]}" >/dev/null 2>&1
  local n rows
  for ((n = 0; n < ${#keys[@]}; n++)); do
    rows=$(tmux_ display-message -p -t game '#{pane_height}')
    eventually shows_whole "$work/screen.$n" ||
      fail "$game in $rows rows: screen $n is not in view whole; expected:$(echo; cat -A "$work/screen.$n")"
    # The typed letter echoes after the prompt.
    tmux_ send-keys -t game "${keys[n]}"
    eventually echoes "$(tail -n 1 "$work/screen.$n")${keys[n]}" ||
      fail "$game: the letter typed does not echo after the prompt"
    if ((${#sizes[@]} > 1)); then
      rows=${sizes[(n + 1) % ${#sizes[@]}]}
      tmux_ resize-window -t game -x 80 -y "$rows" >/dev/null
      # tmux tells the program's terminal a moment after its own window.
      eventually terminal_is "$rows" || fail "the terminal was not resized to $rows rows"
    fi
    tmux_ send-keys -t game Enter
  done
  if [[ -f $work/screen.$n ]]; then
    eventually shows_whole "$work/screen.$n" || fail "$game: the last screen is not in view whole"
    # Ctrl-D at the prompt ends the input, and with it the program.
    tmux_ send-keys -t game C-d
  fi
  eventually [ -f "$work/status" ] || fail "$game: the program did not end"
  [[ $(cat "$work/status") == 0 ]] || fail "$game: exit status $(cat "$work/status")"
}

for height in "${heights[@]}"; do
  for game in "${games[@]}"; do
    play "$game" "$height"
  done
done
play info_dungeon "${heights[@]}"
echo "played ${#games[@]} games in windows of ${heights[*]} rows, and resized at every key:" \
  "every screen in view whole, prompt on the bottom row"
