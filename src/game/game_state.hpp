// The one record of the player's progress. Every field is a single character;
// the numeric ones hold ASCII digits and are stored, compared and printed as
// characters.
#pragma once

namespace verdane {

// Values of GameState::play_state.
inline constexpr char PLAYING = '1';
inline constexpr char STOPPED = '2';

struct GameState {
  char has_key_1 = '0';  // '1' once Key 1 has been found
  char area = '0';       // '0' Outside, '1' Dungeon 1, ... '5' Castle
  char pos_x = '0';      // column: a larger digit is further East
  char pos_y = '0';      // row: a larger digit is further South
  char play_state = STOPPED;
  char last_command = ' ';  // the last character read at a cell prompt
};

// The single instance, for the whole run of the program.
extern GameState game;

}  // namespace verdane
