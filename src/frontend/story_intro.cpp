/*
 * Tells the story, waits for a key, then puts the start square into the shared game state, from
 * which the game loop takes its first turn.
 */
#include "frontend/story_intro.hpp"

#include "console/console.hpp"
#include "game/game_loop.hpp"
#include "game/game_state.hpp"
#include "world/world.hpp"

namespace verdane {

void start_new_game() {
  print_screen(
      "Farmin, the town that you lived in, that is \n"
      "until the food supply was stolen. You were \n"
      "ordered to go and get back the food supply \n"
      "from the man who stole it. He lives to the \n"
      "North of town, in a huge castle. The gate is \n"
      "locked with 4 keys, the keys are in the 4 \n"
      "corners of the world.\n"
      "Good Luck\n",
      "Press Any Letter Or Number Key To Continue\n", "Commmand:");
  char scratch = ' ';
  read_command_key(scratch);
  // Without this return the loop would still play one turn after the input had ended.
  if (input_ended()) {
    return;
  }
  // The start square, without the key.
  game.pos_y = start_square.pos_y;
  game.pos_x = start_square.pos_x;
  game.area = start_square.area;
  game.has_key_1 = '0';
  // Sets play_state to PLAYING itself, so a game stopped earlier does not block this one.
  run_game_loop();
}

}  // namespace verdane
