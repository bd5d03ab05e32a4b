#pragma once

#include <span>

namespace verdane {

// The command line's arguments, without the program's name: -h or --help
// prints a short usage, --version the version (the first option given is
// answered), anything else a line that names it on standard error. Returns
// the exit status: 0, 1 when the answer could not be written, or 2 for an
// argument the program does not take. Only called with at least one argument: with none
// the program is the game.
int answer_arguments(std::span<const char* const> arguments);

}  // namespace verdane
