#pragma once

namespace verdane {

// Tells the story, puts the player on the road beside the town and plays
// until the game stops.
void start_new_game();

}  // namespace verdane
