#pragma once

#include <optional>
#include <span>

#include "world/keys.hpp"

namespace verdane {

// What the command line asks of the game: a game file to go on with, a file
// to keep the game's lines in.
struct Options {
  const char* load = nullptr;
  const char* save = nullptr;
};

// Reads the command line's arguments, without the program's name: -h or
// --help prints a short usage, --version the version (the first of them
// given is answered), --load FILE and --save FILE (or --load=FILE) go into
// `options`, and anything else is refused with a line that names it on
// standard error. Returns the exit status where the program ends here: 0,
// 1 when the answer could not be written, or 2 for an argument the program
// does not take; nothing where the game is to be played.
std::optional<int> read_arguments(std::span<const char* const> arguments, Options& options);

// Before any screen: reads the game file to go on with, and opens the one
// to keep the lines in, over the console's streams. Returns 1 for a file
// refused, after one line on standard error that names it and says why;
// nothing when the game may start.
std::optional<int> open_game_files(const Options& options);

// What a saved game holds in place of a byte that a file of lines cannot
// hold (a NUL, or a byte that is no part of UTF-8 text): a key that, like
// them, is no command on any screen and continues where any key does, so
// that the game played again goes the same way.
inline constexpr char stand_in_key = '?';
static_assert(!action_of(KeyScreen::TITLE_MENU, stand_in_key) &&
                  !action_of(KeyScreen::SQUARE, stand_in_key),
              "the stand-in of saved games (arguments.hpp) must be no key of the table of keys "
              "(keys.hpp)");

}  // namespace verdane
