// Every command in both its cases, at every screen that reads one: the title
// menu's N, H and Q, and a square's N, E, S, W, I and Q. Each case plays a
// game in memory up to the screen, types the command, and checks what the
// game shows next, from the game's own texts.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frontend/title_menu.hpp"
#include "support/screen_shapes.hpp"
#include "world/keys.hpp"

namespace verdane {
namespace {

// What the game prints after `keys`, past what it printed after `before`
// (without the line break that closes a run at the end of its input).
std::string shown_after(const std::string& before, const std::string& keys) {
  const std::string earlier = play_verdane_in_memory(before);
  const std::string whole = play_verdane_in_memory(keys);
  EXPECT_EQ(whole.substr(0, earlier.size() - 1), earlier.substr(0, earlier.size() - 1));
  return whole.substr(earlier.size() - 1);
}

TEST(Commands, TakeEitherCaseAtEveryScreenThatReadsOne) {
  struct Case {
    std::string screen;  // the keys that lead to the screen
    char command;        // in lower case; upper case is tried too
    std::string after;   // keys typed after the command
    std::string shows;   // how what follows the command begins
  };
  // From the start square N leads to 8,6, the crossroads with all four exits.
  const std::string crossroads = "n x n ";
  const std::vector<Case> cases = {
      {"", 'n', "", "\nFarmin, the town that you lived in, that is \n"},
      {"", 'h', "", "\nHELP PAGE\n"},
      // Q leaves: the H typed after it is never read.
      {"", 'q', " h", "\n"},
      {crossroads, 'n', "",
       "You are standing on a bridge over the river.\n\nTo the East is a great river"},
      {crossroads, 'e', "",
       "You are standing in a grassland.\n\nTo the South is your town only when"},
      {crossroads, 's', "",
       "You are standing on a dirt road.\n\nTo the North, the dirt road continues for "
       "about 1 mile.\n\nTo the East is your town"},
      {crossroads, 'w', "",
       "You are standing in a grassland.\n\nTo the North is a great river you can not"},
      {crossroads, 'i', "",
       "                   SUBSCREEN\n*********************************************\n"
       "*Key 1 = Dou't Have                         *\n"},
      {crossroads, 'q', "", "Verdane Demo v1.0.0\n"},
  };
  // Every key of the table, and no other, has its case here.
  std::set<std::pair<bool, char>> tried;
  for (const Case& c : cases) {
    tried.insert({c.screen.empty(), static_cast<char>(std::toupper(c.command))});
  }
  std::set<std::pair<bool, char>> table;
  for (const Key& key : keys) {
    table.insert({key.screen == KeyScreen::TITLE_MENU, key.letter});
  }
  EXPECT_EQ(tried, table) << "the cases and the table of keys (src/world/keys.hpp) differ";
  for (const Case& c : cases) {
    for (const char command : {c.command, static_cast<char>(std::toupper(c.command))}) {
      const std::string shown = shown_after(c.screen, c.screen + command + c.after);
      const std::string where = "'" + std::string{command} + "' after \"" + c.screen + "\"";
      if (c.after.empty()) {
        EXPECT_TRUE(shown.starts_with(c.shows)) << where << " shows:\n" << shown.substr(0, 200);
      } else {
        EXPECT_EQ(shown, c.shows) << where;
      }
    }
  }
}

TEST(Commands, EveryByteAtEveryScreenThatReadsOneGivesWholeScreens) {
  // Any byte at all, the ones no key uses and those beyond ASCII included:
  // the game looks each up in its table of keys (under the sanitizers, a
  // look-up outside the table is caught), and shows whole screens on.
  const std::vector<std::string> screens = {
      "",                                          // the title menu
      "n ",                                        // the story
      "n x ",                                      // the start square
      "n x i ",                                    // the info screen
      "h ",                                        // the help page
      "n x wwwwwswwwss nnn ",                      // the pit at 5,6 of Dungeon 1
      "n x wwwwwswwwss nnwwwwnnneennneeeesswws ",  // Key 1
  };
  for (const std::string& screen : screens) {
    for (int byte = 0; byte < 256; ++byte) {
      const std::string keys = screen + static_cast<char>(byte) + " q q q";
      testing::ScreenChecker checker;
      checker.feed(play_verdane_in_memory(keys));
      EXPECT_TRUE(checker.finish()) << "byte " << byte << " after \"" << screen << "\"";
    }
  }
}

}  // namespace
}  // namespace verdane
