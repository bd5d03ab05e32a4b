#include "game/game_loop.hpp"

#include <optional>
#include <string_view>

#include "console/console.hpp"
#include "game/game_state.hpp"
#include "game/info_screen.hpp"
#include "world/keys.hpp"
#include "world/world.hpp"
#include "world/world_build.hpp"

namespace verdane {
namespace {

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
  if (const std::optional<Direction> direction = direction_of(*action)) {
    move(cell, *direction);
    return;
  }
  switch (*action) {
    case KeyAction::INFO:
      show_info_screen();
      break;
    case KeyAction::END_GAME:
      game.play_state = STOPPED;
      break;
    default:
      break;  // the title menu's keys, never found on a square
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
