#pragma once

#include <span>
#include <string>
#include <string_view>

namespace verdane {

// Shows the title screen and carries out the player's choices until 'Q' or
// the end of input.
void run_title_menu();

// The whole program over the process's standard streams, given the command
// line's arguments without the program's name; returns the exit status.
// With no arguments it is the game.
int play_verdane(std::span<const char* const> arguments = {});

// The whole program over `input` as if typed, after `replayed` played as
// --load plays a game file's lines; returns everything it printed.
std::string play_verdane_in_memory(std::string_view input, std::string_view replayed = {});

}  // namespace verdane
