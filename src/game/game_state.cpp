#include "game/game_state.hpp"

namespace verdane {

GameState game;

}  // namespace verdane
