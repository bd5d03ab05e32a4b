#include "game/game_loop.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "console/console.hpp"
#include "game/game_state.hpp"
#include "game/info_screen.hpp"
#include "game/keys.hpp"
#include "world/world.hpp"
#include "world/world_build.hpp"

namespace verdane {
namespace {

// A square's screen offers its keys with the world's own lines: each is the
// line the table of keys gives the key (a key it does not offer has none).
constexpr std::string_view line_of(KeyAction action) {
  switch (action) {
    case KeyAction::NORTH:
      return prompt_lines[index_of(Direction::NORTH)];
    case KeyAction::EAST:
      return prompt_lines[index_of(Direction::EAST)];
    case KeyAction::SOUTH:
      return prompt_lines[index_of(Direction::SOUTH)];
    case KeyAction::WEST:
      return prompt_lines[index_of(Direction::WEST)];
    case KeyAction::INFO:
      return info_line;
    case KeyAction::END_GAME:
      return quit_line;
    case KeyAction::NEW_GAME:
    case KeyAction::HELP_PAGE:
    case KeyAction::LEAVE:
      break;
  }
  return {};
}

constexpr bool square_lines_are_the_keys() {
  return std::ranges::all_of(keys, [](const Key& key) {
    const std::string_view line = line_of(key.action);
    return key.screen != KeyScreen::SQUARE || (line.empty() && key.shows.empty()) ||
           (line.size() == key.shows.size() + 1 && line.starts_with(key.shows) &&
            line.ends_with('\n'));
  });
}
static_assert(square_lines_are_the_keys(),
              "a line that offers a key on a square (world_build.hpp) differs from what the table "
              "of keys (keys.hpp) says it shows");

void move(const Cell& cell, Direction direction) {
  // A direction moves the player only if it is an exit, whether or not the
  // screen offers it; otherwise nothing happens and the screen comes again.
  if (const std::optional<Square>& to = cell.exits[index_of(direction)]) {
    game.area = to->area;
    game.pos_x = to->pos_x;
    game.pos_y = to->pos_y;
  }
}

void carry_out(const Cell& cell, char command) {
  const std::optional<KeyAction> action = action_of(KeyScreen::SQUARE, command);
  if (!action) {
    return;  // any other key: the same screen again
  }
  switch (*action) {
    case KeyAction::NORTH:
      move(cell, Direction::NORTH);
      break;
    case KeyAction::EAST:
      move(cell, Direction::EAST);
      break;
    case KeyAction::SOUTH:
      move(cell, Direction::SOUTH);
      break;
    case KeyAction::WEST:
      move(cell, Direction::WEST);
      break;
    case KeyAction::INFO:
      show_info_screen();
      break;
    case KeyAction::END_GAME:
      game.play_state = STOPPED;
      break;
    case KeyAction::NEW_GAME:
    case KeyAction::HELP_PAGE:
    case KeyAction::LEAVE:
      break;  // title menu keys, never found on a square
  }
}

}  // namespace

void play_turn() {
  const Cell& cell = cell_at(game.area, game.pos_x, game.pos_y);
  if (cell.kind == CellKind::PLAIN) {
    print_plain_screen(cell);
    read_command_key(game.last_command);
    if (!input_ended()) {
      carry_out(cell, game.last_command);
    }
  } else {
    // A pit, the key or an undefined square: the game stops here.
    if (arrive_special(cell, game.last_command)) {
      game.has_key_1 = '1';
    }
    game.play_state = STOPPED;
  }
  // Once input has ended (here or on the info screen) nobody is left to play.
  if (input_ended()) {
    game.play_state = STOPPED;
  }
}

void run_game_loop() {
  game.play_state = PLAYING;
  do {
    play_turn();
  } while (game.play_state == PLAYING);
}

}  // namespace verdane
