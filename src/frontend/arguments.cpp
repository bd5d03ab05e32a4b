#include "frontend/arguments.hpp"

#include <string_view>

#include "console/console.hpp"
#include "verdane/version.hpp"

namespace verdane {
namespace {

constexpr std::string_view usage =
    "Usage: verdane [--help | --version]\n"
    "\n"
    "A text adventure for the console. Walk the country around the town of\n"
    "Farmin one square at a time, find your way through the tunnels of\n"
    "Dungeon 1 without falling into a pit, and look for Key 1.\n"
    "\n"
    "With no arguments the game starts. At each prompt type a letter and Enter:\n"
    "  title menu        N new game, H help page, Q leave the program\n"
    "  a square          N E S W walk, I info screen, Q end the game\n"
    "  other screens     any letter or number key continues\n"
    "Upper or lower case does not matter. Every screen is 25 lines high: play\n"
    "in a terminal of at least 80 columns and 25 lines.\n"
    "\n"
    "Options:\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "verdane takes no other arguments.\n";

int print_and_exit(std::string_view text) {
  use_standard_streams();
  print_text(text);
  flush_output();
  return 0;
}

}  // namespace

int answer_arguments(std::span<const char* const> arguments) {
  const std::string_view first = arguments.front();
  if (arguments.size() == 1 && first == "--help") {
    return print_and_exit(usage);
  }
  if (arguments.size() == 1 && first == "--version") {
    return print_and_exit("verdane " VERDANE_VERSION "\n");
  }
  // The argument the program does not take: the first that is no option, or
  // the one after a lone option.
  std::string_view culprit = arguments.size() > 1 ? arguments[1] : first;
  for (const std::string_view argument : arguments) {
    if (argument != "--help" && argument != "--version") {
      culprit = argument;
      break;
    }
  }
  print_diagnostic("verdane: unrecognized argument '");
  print_diagnostic(culprit);
  print_diagnostic("'\nTry 'verdane --help'.\n");
  return 2;
}

}  // namespace verdane
