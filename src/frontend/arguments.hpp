#pragma once

#include <span>

namespace verdane {

// The command line's arguments, without the program's name: --help prints a
// short usage, --version the version, anything else a line that names it on
// standard error. Returns the exit status (0, or 2 for an argument the
// program does not take). Only called with at least one argument: with none
// the program is the game.
int answer_arguments(std::span<const char* const> arguments);

}  // namespace verdane
