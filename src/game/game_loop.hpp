#pragma once

namespace verdane {

// Plays turn after turn from the square the game state names, until a pit,
// the key, an undefined square, 'Q' or the end of input stops the game.
void run_game_loop();

// One turn: the square's screen and one command, or the square's arrival
// event.
void play_turn();

}  // namespace verdane
