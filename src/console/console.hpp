// The console: the only code that touches the player's input and output.
//
// Every screen goes out through print_text and print_blank_lines, and every
// choice the player makes comes in through read_command_key, one character at
// a time. Output is held in a buffer and written out before any read that has
// to wait for the player, and when the program finishes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace verdane {

// Every full screen puts its prompt after this many line breaks, so that on a
// 25-line console the prompt stands on the bottom line.
inline constexpr std::size_t screen_height = 24;

constexpr std::size_t count_line_breaks(std::string_view text) {
  std::size_t breaks = 0;
  for (const char ch : text) {
    breaks += ch == '\n' ? 1U : 0U;
  }
  return breaks;
}

// The console reads the process's standard input and writes its standard
// output.
void use_standard_streams();

// The console reads `input` as if the player had typed it and appends
// everything printed to `output`. Nothing of an earlier run is kept.
void use_memory_streams(std::string_view input, std::string& output);

// Writes `text` exactly as passed; nothing is added.
void print_text(std::string_view text);

// Writes `count` line breaks (0 to 24) in one piece.
void print_blank_lines(std::size_t count);

// Writes the blank lines of a screen that puts its prompt after `height`
// line breaks, `count` of them blank lines. On a terminal with fewer rows
// than the screen has lines, fewer: as many go as keep the screen's first
// line in view with its prompt on the bottom row, and none where its text
// alone is taller. Anywhere else, `count` of them.
void print_padding(std::size_t count, std::size_t height = screen_height);

// Writes one full screen: `content`, then the blank lines that bring the line
// breaks before `prompt` to screen_height, then `instruction` (a last line
// such as "Type any Letter or Number key to continue\n", or empty), then
// `prompt`. The blank lines are fitted to a terminal as print_padding fits
// them.
void print_screen(std::string_view content, std::string_view instruction, std::string_view prompt);

// Writes a full screen composed whole, whose `padding` line breaks right
// before its last `tail` characters are its blank lines, fitted to a
// terminal as print_padding fits them.
void print_composed_screen(std::string_view screen, std::size_t padding, std::size_t tail);

// Before anything of the streams is read, the console takes `lines` as
// typed, unseen: of all that is printed while they are read, only what
// follows the last key taken from them is written. Then it reads the
// streams. `lines` must stay in place until the program finishes.
void replay_first(std::string_view lines);

// True while the keys come from the lines of replay_first.
bool replaying();

// Every line read from the streams from now on is added to the file open
// on `fd` as soon as a key of it is taken, before the next screen: the
// whole line, with each byte a file of lines could not hold (a NUL, or one
// that is not part of UTF-8 text) written as `stand_in`. When a write
// fails, the console says so once on standard error, naming `name`, keeps
// nothing more and goes on; finish_output then returns 1.
void keep_lines_in(int fd, std::string_view name, char stand_in);

// Takes the player's next character into `key`, skipping white space. Once
// input has ended, `key` keeps its value and input_ended() says so; at a
// real end of input the console has already ended the prompt line with one
// "\n".
//
// Every caller reads the same way: read, then, where what comes next
// depends on it, ask input_ended().
void read_command_key(char& key);

// True once read_command_key has found the end of input, or once nobody is
// left to play: the reader of the output has gone away, or a read or write
// failed.
bool input_ended();

// Writes out everything printed so far.
void flush_output();

// How many pieces the output has been handed on in since the streams were
// chosen: write calls to standard output, or appends to the memory string.
std::size_t output_writes();

// Writes a message for the person who started the program to standard
// error, at once.
void print_diagnostic(std::string_view text);

// Writes `name` (a file's or an argument's, as given) to standard error the
// way it was given, with every byte a terminal would act on (control
// characters, and bytes beyond ASCII) and the backslash written as a
// backslash and three octal digits.
void print_diagnostic_name(std::string_view name);

// Ends the program's use of the streams: writes out everything printed, and
// gives back to a seekable input what was read ahead of the line of the
// last key taken. Returns the exit status: 0, or 1 when a read or write
// failed, after one line on standard error that gives the system's reason,
// such as "verdane: write error: No space left on device", or when the
// lines could not all be kept (keep_lines_in has said so). A reader of the
// output that went away is no failure: the game just ended.
int finish_output();

}  // namespace verdane
