#include "frontend/arguments.hpp"

#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#include "console/console.hpp"
#include "console/game_file.hpp"
#include "verdane/version.hpp"
#include "world/fixed_text.hpp"
#include "world/keys.hpp"

namespace verdane {
namespace {

// `number` in decimal, added to `text`.
template <std::size_t size>
constexpr void add_number(FixedText<size>& text, std::size_t number) {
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
  FixedText<2048> text;
  text.add(
      "Usage: verdane [--load FILE] [--save FILE]\n"
      "       verdane -h | --help | --version\n"
      "\n"
      "A text adventure for the console. Walk the country around the town of\n"
      "Farmin one square at a time, find your way through the tunnels of\n"
      "Dungeon 1 without falling into a pit, and look for Key 1.\n"
      "\n"
      "At each prompt type a letter and Enter:\n"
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
  text.add(
      "); in a terminal of fewer lines they give up blank lines, so that\n"
      "each one fits whole. Play in a terminal of at least 80 columns.\n"
      "\n"
      "Options:\n"
      "  --load FILE  play the game kept in FILE, unseen, up to its last screen,\n"
      "               and go on from there\n"
      "  --save FILE  keep each line typed in FILE as it is read (after the lines\n"
      "               already there, when FILE is also the one loaded)\n"
      "  -h, --help   show this help and exit\n"
      "  --version    show the version and exit\n"
      "\n"
      "Exit status: 0, 1 when reading the input or writing the screens failed\n"
      "or FILE could not be loaded or kept, 2 for an argument it does not take.\n");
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

// A refused command line: one line that says why, naming `name`, and the
// hint.
int refuse(std::string_view why, std::string_view name) {
  print_diagnostic("verdane: ");
  print_diagnostic(why);
  print_diagnostic(" '");
  print_diagnostic_name(name);
  print_diagnostic("'\nTry 'verdane --help'.\n");
  return 2;
}

// The options that take a file, as --NAME FILE or --NAME=FILE.
constexpr std::string_view load_option = "--load";
constexpr std::string_view save_option = "--save";

// Why a file over the limit is refused, in whole megabytes as the page says it.
constexpr std::size_t megabyte = std::size_t{1024} * 1024;
static_assert(game_file_limit % megabyte == 0);
constexpr auto too_long = [] {
  FixedText<64> text;
  text.add("it is over ");
  add_number(text, game_file_limit / megabyte);
  text.add(" MB, longer than any game is kept");
  return text;
}();

// A file that cannot be a game file, said on one line naming it.
int refuse_file(std::string_view doing, const char* path, GameFileResult result) {
  print_diagnostic("verdane: cannot ");
  print_diagnostic(doing);
  print_diagnostic(" '");
  print_diagnostic_name(path);
  print_diagnostic("': ");
  switch (result.fault) {
    case GameFileFault::CANNOT_READ:
    case GameFileFault::CANNOT_WRITE:
      print_diagnostic(std::strerror(result.error));
      break;
    case GameFileFault::HOLDS_NUL:
      print_diagnostic("it holds NUL bytes, so it is no saved game");
      break;
    case GameFileFault::NOT_UTF8:
      print_diagnostic("it is not UTF-8 text, so it is no saved game");
      break;
    case GameFileFault::TOO_LONG:
      print_diagnostic(too_long.view());
      break;
    case GameFileFault::HOLDS_A_GAME:
      print_diagnostic("it already holds a game (--load it with --save to go on with it)");
      break;
    case GameFileFault::NONE:
      break;
  }
  print_diagnostic("\n");
  return 1;
}

}  // namespace

std::optional<int> read_arguments(std::span<const char* const> arguments, Options& options) {
  // Every argument must be an option; then the first that answers is
  // answered, as the usual tools do ("--help --help" prints the help once).
  std::string_view answer;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    const char** file = nullptr;
    std::string_view option;
    for (const auto& [name, slot] :
         {std::pair{load_option, &options.load}, std::pair{save_option, &options.save}}) {
      if (argument == name || (argument.starts_with(name) && argument.size() > name.size() &&
                               argument[name.size()] == '=')) {
        option = name;
        file = slot;
      }
    }
    if (file != nullptr) {
      if (*file != nullptr) {
        return refuse("option given twice:", option);
      }
      if (argument.size() > option.size()) {
        *file = arguments[at] + option.size() + 1;
      } else if (at + 1 < arguments.size()) {
        *file = arguments[++at];
      } else {
        return refuse("a file name must follow", option);
      }
    } else if (const std::string_view text = answer_of(argument); !text.empty()) {
      answer = answer.empty() ? text : answer;
    } else {
      return refuse("unrecognized argument", argument);
    }
  }
  if (!answer.empty()) {
    return print_and_exit(answer);
  }
  return std::nullopt;
}

std::optional<int> open_game_files(const Options& options) {
  if constexpr (!keeps_game_files) {
    if (options.load != nullptr || options.save != nullptr) {
      print_diagnostic("verdane: this build keeps no game files\n");
      return 1;
    }
    return std::nullopt;
  }
  if (options.load != nullptr) {
    std::string_view lines;
    if (const GameFileResult result = read_game_file(options.load, lines);
        result.fault != GameFileFault::NONE) {
      return refuse_file("load", options.load, result);
    }
    replay_first(lines);
  }
  if (options.save != nullptr) {
    int fd = -1;
    if (const GameFileResult result = open_save_file(options.save, fd);
        result.fault != GameFileFault::NONE) {
      return refuse_file("save to", options.save, result);
    }
    keep_lines_in(fd, options.save, stand_in_key);
  }
  return std::nullopt;
}

}  // namespace verdane
