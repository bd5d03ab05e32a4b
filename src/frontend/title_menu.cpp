#include "frontend/title_menu.hpp"

#include <optional>

#include "console/console.hpp"
#include "frontend/arguments.hpp"
#include "frontend/help_page.hpp"
#include "frontend/story_intro.hpp"
#include "game/game_state.hpp"
#include "world/fixed_text.hpp"
#include "world/keys.hpp"

namespace verdane {
namespace {

// The title screen, line by line, and then the line of each key of the
// title menu. The credit labels are 14 characters wide, so the names stand
// in one column.
constexpr auto title_text = [] {
  FixedText<1024> text;
  // clang-format off
  text.add(
      "Verdane Demo v1.0.0\n"
      "A game of the Verdane team, made with care in 2026\n"
      "www.verdane.example\n"
      "team@verdane.example\n"
      "\n"
      "CREDITS\n"
      "Programming : The Verdane team\n"
      "Story       : The Verdane team\n"
      "Game Testers: The people of Farmin\n"
      "              The night shift\n"
      "\n"
      "\n");
  // clang-format on
  for (const Key& key : keys) {
    if (key.screen == KeyScreen::TITLE_MENU) {
      text.add(key.shows);
      text.add("\n");
    }
  }
  return text;
}();
constexpr std::string_view title_screen = title_text.view();

// The program runs from a clean state every time, also when it runs more
// than once in one process.
void run_program() {
  game = GameState{};
  run_title_menu();
}

}  // namespace

void run_title_menu() {
  char choice = ' ';
  for (;;) {
    print_screen(title_screen, "", "Command:");
    read_command_key(choice);
    if (input_ended()) {
      return;
    }
    print_text("\n");
    const std::optional<KeyAction> action = action_of(KeyScreen::TITLE_MENU, choice);
    if (action == KeyAction::NEW_GAME) {
      start_new_game();
    } else if (action == KeyAction::HELP_PAGE) {
      show_help_page();
    } else if (action == KeyAction::LEAVE) {
      return;
    }
    if (input_ended()) {
      return;
    }
  }
}

namespace {

// The program over the streams chosen. A game file loaded may leave the
// program at the title, as its player did: then the program starts again,
// as it would for that player, and goes on with the rest.
void run_programs() {
  do {
    run_program();
  } while (replaying());
}

}  // namespace

int play_verdane(std::span<const char* const> arguments) {
  Options options;
  if (const std::optional<int> status = read_arguments(arguments, options)) {
    return *status;
  }
  use_standard_streams();
  if (const std::optional<int> status = open_game_files(options)) {
    return *status;
  }
  run_programs();
  return finish_output();
}

std::string play_verdane_in_memory(std::string_view input, std::string_view replayed) {
  std::string output;
  use_memory_streams(input, output);
  replay_first(replayed);
  run_programs();
  static_cast<void>(finish_output());
  return output;
}

}  // namespace verdane
