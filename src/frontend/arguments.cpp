#include "frontend/arguments.hpp"

#include <array>
#include <string_view>

#include "console/console.hpp"
#include "game/keys.hpp"
#include "verdane/version.hpp"

namespace verdane {
namespace {

// `number` in decimal, added to `text`.
template <std::size_t size>
constexpr void add_number(KeyLine<size>& text, std::size_t number) {
  std::array<char, 20> digits{};
  std::size_t count = 0;
  do {
    digits.at(count++) = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0);
  while (count > 0) {
    text.add({&digits.at(--count), 1});
  }
}

// The usage, with the keys of the title menu and of a square as the game
// itself knows them, and the console's height as the screens are padded to
// it: the prompt on the line after screen_height line breaks, the info
// screen a line shorter.
constexpr auto usage_text = [] {
  KeyLine<2048> text;
  text.add(
      "Usage: verdane [-h | --help | --version]\n"
      "\n"
      "A text adventure for the console. Walk the country around the town of\n"
      "Farmin one square at a time, find your way through the tunnels of\n"
      "Dungeon 1 without falling into a pit, and look for Key 1.\n"
      "\n"
      "With no arguments the game starts. At each prompt type a letter and Enter:\n"
      "  title menu        ");
  text.add(key_line(KeyScreen::TITLE_MENU).view());
  text.add("\n  a square          ");
  text.add(key_line(KeyScreen::SQUARE).view());
  text.add(
      "\n"
      "  other screens     any key but a space continues\n"
      "Upper or lower case does not matter. Screens are ");
  add_number(text, screen_height + 1);
  text.add(" lines high (the info\nscreen ");
  add_number(text, screen_height);
  text.add("): play in a terminal of at least 80 columns and ");
  add_number(text, screen_height + 1);
  text.add(
      " lines.\n"
      "\n"
      "Options:\n"
      "  -h, --help  show this help and exit\n"
      "  --version   show the version and exit\n"
      "\n"
      "verdane takes no other arguments. Exit status: 0, 1 when reading the\n"
      "input or writing the screens failed, 2 for an argument it does not take.\n");
  return text;
}();
constexpr std::string_view usage = usage_text.view();

constexpr std::string_view version = "verdane " VERDANE_VERSION "\n";

// The text an option answers with, or nothing for an argument that is none.
constexpr std::string_view answer_of(std::string_view argument) {
  if (argument == "--help" || argument == "-h") {
    return usage;
  }
  if (argument == "--version") {
    return version;
  }
  return {};
}

int print_and_exit(std::string_view text) {
  use_standard_streams();
  print_text(text);
  return finish_output();
}

// Names an argument on standard error the way it was given, with every byte
// a terminal would act on (control characters, and bytes beyond ASCII) and
// the backslash written as a backslash and three octal digits.
void print_argument(std::string_view argument) {
  while (!argument.empty()) {
    std::size_t length = 0;
    while (length < argument.size() && static_cast<unsigned char>(argument[length]) >= 0x20 &&
           static_cast<unsigned char>(argument[length]) < 0x7f && argument[length] != '\\') {
      ++length;
    }
    print_diagnostic(argument.substr(0, length));
    if (length == argument.size()) {
      return;
    }
    const auto byte = static_cast<unsigned char>(argument[length]);
    const std::array<char, 4> escaped = {'\\', static_cast<char>('0' + (byte >> 6U)),
                                         static_cast<char>('0' + ((byte >> 3U) & 7U)),
                                         static_cast<char>('0' + (byte & 7U))};
    print_diagnostic({escaped.data(), escaped.size()});
    argument.remove_prefix(length + 1);
  }
}

}  // namespace

int answer_arguments(std::span<const char* const> arguments) {
  // Every argument must be an option; then the first one is answered, as
  // the usual tools do ("--help --help" prints the help once).
  for (const std::string_view argument : arguments) {
    if (answer_of(argument).empty()) {
      print_diagnostic("verdane: unrecognized argument '");
      print_argument(argument);
      print_diagnostic("'\nTry 'verdane --help'.\n");
      return 2;
    }
  }
  return print_and_exit(answer_of(arguments.front()));
}

}  // namespace verdane
