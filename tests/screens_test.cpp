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
#include "world/regions.hpp"
#include "world/world.hpp"

namespace verdane {
namespace {

std::string padded(const std::string& content) {
  std::size_t breaks = 0;
  for (const char ch : content) {
    breaks += ch == '\n' ? 1U : 0U;
  }
  return content + std::string(screen_height - breaks, '\n') + "Command:";
}

std::string screen_of(char area, char column, char row) {
  return std::string(cell_at(area, column, row).screen);
}

// The plain cells of every region, as the tables list them.
std::size_t designed_plain_cells() {
  std::size_t cells = 0;
  for (const RegionTable& table : region_tables) {
    cells += table.designed.plain;
  }
  return cells;
}

TEST(CellScreens, EveryPlainScreenIsTwentyFourLinesWithEightToFourteenBlank) {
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
        const std::string quit_line = "Type 'Q' to QUIT\n";
        const std::size_t blank_start = screen.find(quit_line) + quit_line.size();
        const std::size_t blank = screen.size() - 8 - blank_start;
        EXPECT_GE(blank, 8U) << where;
        EXPECT_LE(blank, 14U) << where;
        EXPECT_EQ(screen.substr(blank_start, blank), std::string(blank, '\n')) << where;
      }
    }
  }
  EXPECT_EQ(screens, designed_plain_cells());
}

TEST(CellScreens, AreComposedFromTheirLinesInOrder) {
  struct Case {
    char area, column, row;
    std::string content;
  };
  const std::vector<Case> cases = {
      // The start square: the town to the East, 9 blank lines.
      {'0', '8', '7',
       "You are standing on a dirt road.\n\n"
       "To the North, the dirt road continues for about 1 mile.\n\n"
       "To the East is your town only when you have saved\n"
       "   the food supply may you enter it again.\n\n"
       "To the South are great mountains, it would not be a good idea to enter them.\n\n"
       "To the West, the dirt road continues for about 1 mile.\n\n"
       "Type 'N' to go North\nType 'W' to go West\nType 'I' for Info\nType 'Q' to QUIT\n"},
      // An empty North slot: the stand line is followed by the East line.
      {'0', '0', '5',
       "You are standing in a grassland.\n\n"
       "To the East is grassland for about 2 miles.\n\n"
       "To the South are great mountains, it would not be a good idea to enter them.\n\n"
       "To the West are great mountains, it would not be a good idea to enter them.\n\n"
       "Type 'E' to go East\nType 'I' for Info\nType 'Q' to QUIT\n"},
      // Empty North and East, the town to the South.
      {'0', '9', '6',
       "You are standing in a grassland.\n\n"
       "To the South is your town only when you have saved\n"
       "   the food supply may you enter it again.\n\n"
       "To the West, the dirt road continues for about 1 mile.\n\n"
       "Type 'W' to go West\nType 'I' for Info\nType 'Q' to QUIT\n"},
      // No exits at all.
      {'0', '9', '9',
       "You are standing in a massive forest.\n\n"
       "To the East is a massive forest.\n\n"
       "To the South are great mountains, it would not be a good idea to enter them.\n\n"
       "To the West are great mountains, it would not be a good idea to enter them.\n\n"
       "Type 'I' for Info\nType 'Q' to QUIT\n"},
      // The gate, with the road far to the East (no comma).
      {'0', '0', '9',
       "You are standing at the entrance to Dungeon 1.\n\n"
       "To the North is a massive forest.\n\n"
       "To the East the dirt road continues as far as you can see.\n\n"
       "If you go South you will enter Dungeon 1.\n\n"
       "To the West are great mountains, it would not be a good idea to enter them.\n\n"
       "Type 'N' to go North\nType 'E' to go East\nType 'S' to go South\n"
       "Type 'I' for Info\nType 'Q' to QUIT\n"},
      // The way out of the dungeon.
      {'1', '5', '9',
       "You are standing at the exit to Dungeon 1.\n\n"
       "To the North the Tunnel continues on as far as you can see.\n\n"
       "To the East the Tunnel ends.\n\n"
       "If you go South you will exit Dungeon 1.\n\n"
       "To the West the Tunnel ends.\n\n"
       "Type 'N' to go North\nType 'S' to go South\nType 'I' for Info\nType 'Q' to QUIT\n"},
      // South works here but only West is offered.
      {'1', '8', '7',
       "You are standing in a dark Tunnel.\n\n"
       "To the North the Tunnel ends.\n\n"
       "To the East the Tunnel ends.\n\n"
       "To the South the Tunnel continues for about 100 feet.\n\n"
       "To the West the Tunnel continues on as far as you can see.\n\n"
       "Type 'W' to go West\nType 'I' for Info\nType 'Q' to QUIT\n"},
      // The capital Y of the line before the way out.
      {'1', '5', '8',
       "You are standing in a dark Tunnel.\n\n"
       "To the North the Tunnel continues for about 200 feet.\n\n"
       "To the East the Tunnel ends.\n\n"
       "If You go South you will be at the exit to Dungeon 1.\n\n"
       "To the West the Tunnel ends.\n\n"
       "Type 'N' to go North\nType 'S' to go South\nType 'I' for Info\nType 'Q' to QUIT\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(screen_of(c.area, c.column, c.row), padded(c.content))
        << c.area << ":" << c.column << "," << c.row;
  }
  EXPECT_TRUE(cell_at('0', '8', '7')
                  .screen.ends_with("Type 'Q' to QUIT\n" + std::string(9, '\n') + "Command:"))
      << "the start square has 9 blank lines";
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
        << "an expected screen for " << where << ", which is no plain cell";
    EXPECT_EQ(screen_of(where[0], where[1], where[2]), screen)
        << where[0] << ":" << where[1] << "," << where[2];
  }
  std::size_t plain_cells = 0;
  for (const RegionTable& table : region_tables) {
    for (char row = '0'; row <= '9'; ++row) {
      for (char column = '0'; column <= '9'; ++column) {
        if (cell_at(table.area, column, row).kind == CellKind::PLAIN) {
          ++plain_cells;
          EXPECT_EQ(expected.count(std::string{table.area, column, row}), 1U)
              << table.area << ":" << column << "," << row << " has no expected screen";
        }
      }
    }
  }
  EXPECT_EQ(plain_cells, designed_plain_cells());
}

TEST(PhraseTexts, DescriptionLinesTakeTwoLineBreaksAndTheTownThree) {
  const PhraseCode town = PhraseCode::TOWN;
  for (auto code = static_cast<int>(PhraseCode::ROAD);
       code <= static_cast<int>(PhraseCode::WAY_OUT_LEAVE); ++code) {
    for (const Slot slot : {Slot::STAND, Slot::NORTH, Slot::EAST, Slot::SOUTH, Slot::WEST}) {
      const std::string_view text = phrase_text(static_cast<PhraseCode>(code), slot);
      if (text.empty()) {
        continue;
      }
      const auto breaks = std::count(text.begin(), text.end(), '\n');
      EXPECT_EQ(breaks, static_cast<PhraseCode>(code) == town ? 3 : 2) << text;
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

TEST(GameRecord, HoldsItsLastValuesWhenAGameEnds) {
  play_verdane_in_memory("n x wwwwwswwwss nnwwwwnnneennneeeesswws x q");
  EXPECT_EQ(game.has_key_1, '1');
  EXPECT_EQ(game.area, '1');
  EXPECT_EQ(game.pos_x, '5');
  EXPECT_EQ(game.pos_y, '4');
  EXPECT_EQ(game.play_state, STOPPED);
  EXPECT_EQ(game.last_command, 'x');
  play_verdane_in_memory("n x n e q q");
  EXPECT_EQ(game.has_key_1, '0');
  EXPECT_EQ(game.pos_x, '9');
  EXPECT_EQ(game.pos_y, '6');
  EXPECT_EQ(game.last_command, 'q');
}

}  // namespace
}  // namespace verdane
