// The cells a player can reach, walking from a square by the exits the game
// follows. Shared by the world tests and the world map tool.
#pragma once

#include <set>

#include "world/world.hpp"

namespace verdane {

// Every square reachable from `start` by following exits, `start` included.
// A pit or the key stops the game, so nothing is followed from them (they
// have no exits).
std::set<Square> reachable_from(Square start);

}  // namespace verdane
