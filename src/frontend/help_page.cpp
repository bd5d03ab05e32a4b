/*
 * Prints one fixed screen and holds it until a key is read, leaving the end of input for
 * run_title_menu to notice.
 */
#include "frontend/help_page.hpp"

#include "console/console.hpp"

namespace verdane {

void show_help_page() {
  print_screen(
      "HELP PAGE\n"
      "Moving Around\n"
      "When you are playing the game, it will tell you if you can move\n"
      "in a direction or not. Type the letter for that direction\n"
      "(S for South, N for North, etc.) Upper or Lower Case does not\n"
      "matter. Type I while playing for the info screen. Type Q to Quit.\n"
      "Enjoy Verdane.\n",
      "Type any Letter or number key to continue.\n", "Command:");
  // Read only to wait, then dropped: a 'Q' typed here does not quit.
  char scratch = ' ';
  read_command_key(scratch);
}

}  // namespace verdane
