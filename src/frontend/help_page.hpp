#pragma once

namespace verdane {

// The controls, until the player presses a key.
void show_help_page();

}  // namespace verdane
