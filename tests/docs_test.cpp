// What the prose shows of the game, against the game: the README, the manual
// page, CONTRIBUTING and the package's description (in CMakeLists.txt) say
// how many lines a screen has and a terminal needs, written by hand, and
// every "NN-line", "NN lines" and "NN line breaks" there is the height; the
// README's square is a screen the game shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "console/console.hpp"
#include "support/file_text.hpp"
#include "world/regions.hpp"
#include "world/world.hpp"

namespace verdane {
namespace {

TEST(Docs, EveryCountOfLinesIsTheScreensHeight) {
  // Two digits, not part of a longer number ("10,000 lines" is a game, not
  // a screen).
  const std::regex count(R"((^|[^0-9,.])([0-9]{2})( line breaks|-line|[ \n]lines?\b))");
  std::size_t found = 0;
  for (const char* name : {"README.md", "CONTRIBUTING.md", "docs/verdane.6.in", "CMakeLists.txt"}) {
    const std::string text = file_text(std::string(VERDANE_SOURCE_DIR "/") + name);
    ASSERT_FALSE(text.empty()) << name;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), count);
         match != std::sregex_iterator(); ++match) {
      const std::size_t number = std::stoul((*match)[2]);
      const bool breaks = (*match)[3] == " line breaks";
      const auto line = std::count(text.begin(), text.begin() + match->position(), '\n') + 1;
      EXPECT_EQ(number, breaks ? screen_height : screen_height + 1)
          << name << ":" << line << ": \"" << (*match)[0]
          << "\" (screen_height in src/console/console.hpp is " << screen_height
          << " line breaks, a screen of " << screen_height + 1 << " lines)";
      ++found;
    }
  }
  EXPECT_GE(found, 8U) << "the prose no longer gives the height where it did";
}

TEST(Docs, TheReadmesSquareIsAScreenTheGameShows) {
  const std::string readme = file_text(VERDANE_SOURCE_DIR "/README.md");
  const std::string fence = "```\n";
  const std::size_t from = readme.find(fence, readme.find("A square of the world"));
  ASSERT_NE(from, std::string::npos) << "README.md: no square after \"A square of the world\"";
  const std::size_t to = readme.find("\n" + fence, from + fence.size());
  ASSERT_NE(to, std::string::npos) << "README.md: the square's block does not end";
  const std::string shown = readme.substr(from + fence.size(), to - from - fence.size());
  bool found = false;
  for (const RegionTable& table : region_tables) {
    for (char row = '0'; row <= '9'; ++row) {
      for (char column = '0'; column <= '9'; ++column) {
        const Cell& cell = cell_at(table.area, column, row);
        found = found || (cell.kind == CellKind::PLAIN && screen_of(cell) == shown);
      }
    }
  }
  EXPECT_TRUE(found)
      << "README.md's square is no screen of the game (tests/cells/every_cell.screens "
         "has them all):\n"
      << shown;
}

}  // namespace
}  // namespace verdane
