#pragma once

namespace verdane {

// The info screen: whether Key 1 has been found, the region's name and the
// coordinates of the square. Waits for one key, which is not a command.
void show_info_screen();

}  // namespace verdane
