// The screens of the world's cells and the game's record, built from the
// game's own quoted texts.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "frontend/title_menu.hpp"
#include "game/game_state.hpp"
#include "world/keys.hpp"
#include "world/regions.hpp"
#include "world/world.hpp"
#include "world/world_checks.hpp"

namespace verdane {
namespace {

std::string screen_of(char area, char column, char row) {
  return std::string(screen_of(cell_at(area, column, row)));
}

// The plain cells of every region, as the tables list them.
std::size_t designed_plain_cells() {
  std::size_t cells = 0;
  for (const RegionTable& table : region_tables) {
    cells += table.designed.plain;
  }
  return cells;
}

TEST(CellScreens, EveryPlainScreenFillsTheScreenHeightWithTheBlankLinesTheChecksAllow) {
  // The build checks the blank lines of every table's screens from the
  // tables; these are the screens as the built game prints them.
  std::size_t screens = 0;
  for (const RegionTable& table : region_tables) {
    const char area = table.area;
    for (char row = '0'; row <= '9'; ++row) {
      for (char column = '0'; column <= '9'; ++column) {
        if (cell_at(area, column, row).kind != CellKind::PLAIN) {
          continue;
        }
        ++screens;
        const std::string screen = screen_of(area, column, row);
        const std::string where = std::string{area, ':', column, ',', row};
        ASSERT_GE(screen.size(), 8U) << where;
        EXPECT_EQ(screen.substr(screen.size() - 8), "Command:") << where;
        EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), screen_height) << where;
        // The blank lines follow the last line of text, whichever key's it is.
        const std::size_t blank_start = screen.find_last_not_of('\n', screen.size() - 9) + 2;
        const std::size_t blank = screen.size() - 8 - blank_start;
        EXPECT_GE(blank, fewest_blank_lines) << where;
        EXPECT_LE(blank, most_blank_lines) << where;
        EXPECT_EQ(screen.substr(blank_start, blank), std::string(blank, '\n')) << where;
      }
    }
  }
  EXPECT_EQ(screens, designed_plain_cells());
}

TEST(CellScreens, ShowTheDesignsEdgeCases) {
  // Every screen is compared whole with tests/cells/every_cell.screens; these
  // are the cases the design points out, each as what the screen must begin
  // with, hold, or lack.
  struct Case {
    Square square;
    std::string_view begins;
    std::string_view holds;
    std::string_view lacks;
  };
  const std::vector<Case> cases = {
      // An empty North slot: the stand line is followed by the East line.
      {{OUTSIDE, '0', '5'},
       "You are standing in a grassland.\n\nTo the East is grassland for about 2 miles.\n\n",
       "",
       "To the North"},
      // Empty North and East: the stand line, the South town lines, West.
      {{OUTSIDE, '9', '6'},
       "You are standing in a grassland.\n\nTo the South is your town only when you have saved\n"
       "   the food supply may you enter it again.\n\nTo the West",
       "",
       "To the East"},
      // From the start square only North and West are offered.
      {start_square, "", "\n\nType 'N' to go North\nType 'W' to go West\nType 'I' for Info\n",
       "Type 'E'"},
      // No exits at all: no direction is offered.
      {{OUTSIDE, '9', '9'}, "", ".\n\nType 'I' for Info\nType 'Q' to QUIT\n", "to go"},
      // The road far: no comma after "To the East".
      {{OUTSIDE, '0', '9'}, "", "To the East the dirt road continues as far as you can see.\n", ""},
      // South works at 8,7 of Dungeon 1 but only West is offered.
      {{DUNGEON_1, '8', '7'}, "", "\n\nType 'W' to go West\nType 'I' for Info\n", "Type 'S'"},
      // The capital Y of the line before the way out.
      {{DUNGEON_1, '5', '8'}, "", "If You go South you will be at the exit to Dungeon 1.\n\n", ""},
  };
  for (const Case& c : cases) {
    const std::string screen = screen_of(c.square.area, c.square.pos_x, c.square.pos_y);
    const std::string where{c.square.area, ':', c.square.pos_x, ',', c.square.pos_y};
    EXPECT_TRUE(screen.starts_with(c.begins)) << where << ":\n" << screen;
    EXPECT_NE(screen.find(c.holds), std::string::npos) << where << ":\n" << screen;
    if (!c.lacks.empty()) {
      EXPECT_EQ(screen.find(c.lacks), std::string::npos) << where << ":\n" << screen;
    }
  }
  // The start square shows 9 blank lines before its prompt on the 24 line
  // breaks of a 25-line console: the 15 line breaks above them are its
  // description (11), its North and West lines, and the lines every square
  // shows for its keys (Info and Quit), which end it.
  std::string last_line;
  for (const Key& key : keys) {
    if (key.screen == KeyScreen::SQUARE && !direction_of(key.action) && !key.shows.empty()) {
      last_line = key.shows;
    }
  }
  const std::string start = screen_of(start_square.area, start_square.pos_x, start_square.pos_y);
  const std::size_t above = 13 + lines_on_every_square();
  EXPECT_EQ(std::count(start.begin(), start.end(), '\n'), screen_height);
  EXPECT_TRUE(
      start.ends_with(last_line + std::string(screen_height - above + 1, '\n') + "Command:"))
      << start;
}

// tests/cells/every_cell.screens: each cell's expected screen after a line
// "@@" and its area, column and row, with one line break after the prompt.
std::map<std::string, std::string> expected_cell_screens() {
  std::ifstream file(VERDANE_TESTS_DIR "/cells/every_cell.screens", std::ios::binary);
  std::stringstream whole;
  whole << file.rdbuf();
  const std::string text = whole.str();
  std::map<std::string, std::string> screens;
  for (std::size_t at = text.find("@@"); at != std::string::npos;) {
    const std::string where = text.substr(at + 2, 3);
    const std::size_t start = at + 6;
    const std::size_t end = text.find("Command:\n", start) + 8;
    screens[where] = text.substr(start, end - start);
    at = text.find("@@", end);
  }
  return screens;
}

// Both ways: every expected screen belongs to a plain cell that shows it,
// and every plain cell of the world has an expected screen.
TEST(CellScreens, EveryCellShowsItsExpectedScreen) {
  const std::map<std::string, std::string> expected = expected_cell_screens();
  for (const auto& [where, screen] : expected) {
    EXPECT_EQ(cell_at(where[0], where[1], where[2]).kind, CellKind::PLAIN)
        << "tests/cells/every_cell.screens has a block @@" << where
        << " for a square that is no plain cell of the region tables";
    EXPECT_EQ(screen_of(where[0], where[1], where[2]), screen)
        << "the entry " << where[1] << "," << where[2] << " of the table of "
        << area_names[static_cast<std::size_t>(where[0] - '0')] << " does not show the block @@"
        << where << " of tests/cells/every_cell.screens";
  }
  std::size_t plain_cells = 0;
  for (const RegionTable& table : region_tables) {
    for (char row = '0'; row <= '9'; ++row) {
      for (char column = '0'; column <= '9'; ++column) {
        if (cell_at(table.area, column, row).kind == CellKind::PLAIN) {
          ++plain_cells;
          EXPECT_EQ(expected.count(std::string{table.area, column, row}), 1U)
              << "tests/cells/every_cell.screens has no block @@" << table.area << column << row
              << " for the entry " << column << "," << row << " of the table of "
              << area_names[static_cast<std::size_t>(table.area - '0')];
        }
      }
    }
  }
  EXPECT_EQ(plain_cells, designed_plain_cells())
      << "the plain cells of the world are not the sum of each region table's `designed.plain`";
}

TEST(PhraseTexts, DescriptionLinesTakeTwoLineBreaksAndTheTownThree) {
  const PhraseCode town = PhraseCode::TOWN;
  for (const PhraseRow& row : phrase_catalogue) {
    for (const std::string_view text : row.text) {
      if (text.empty()) {
        continue;
      }
      const auto breaks = std::count(text.begin(), text.end(), '\n');
      EXPECT_EQ(breaks, row.code == town ? 3 : 2) << text;
      EXPECT_TRUE(text.ends_with(".\n\n")) << text;
    }
  }
  EXPECT_TRUE(phrase_text(PhraseCode::NO_LINE, Slot::NORTH).empty());
  EXPECT_TRUE(phrase_text(PhraseCode::TOWN, Slot::NORTH).empty());
  EXPECT_TRUE(phrase_text(PhraseCode::GATE_ENTER, Slot::WEST).empty());
}

// Whole runs of the program in memory.
TEST(GameRecord, ANewGameStartsFreshAfterAnyEarlierRun) {
  // Deep in the dungeon when input ends; then a second run.
  play_verdane_in_memory("n x wwwwwswwwss nnwwww");
  EXPECT_EQ(game.area, '1');
  const std::string output = play_verdane_in_memory("n x i");
  EXPECT_NE(output.find("*Key 1 = Dou't Have                         *\n"), std::string::npos);
  EXPECT_NE(output.find("*Your Location is Outside                   *\n"), std::string::npos);
  EXPECT_NE(output.find("*Cor. 8,7                                   *\n"), std::string::npos);
}

TEST(GameRecord, ANewGameAfterFindingTheKeyStartsWithoutIt) {
  // Key 1 found, then a second game: its info screen says the key is not
  // had, and where the new game began.
  const std::string output =
      play_verdane_in_memory("n x wwwwwswwwss nnwwwwnnneennneeeesswws x n x i");
  const std::size_t second_game = output.rfind("Good Luck");
  ASSERT_NE(second_game, std::string::npos);
  const std::string after = output.substr(second_game);
  EXPECT_NE(after.find("*Key 1 = Dou't Have                         *\n"), std::string::npos);
  EXPECT_NE(after.find("*Cor. 8,7                                   *\n"), std::string::npos);
}

}  // namespace
}  // namespace verdane
