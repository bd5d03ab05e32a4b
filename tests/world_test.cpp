// The world as the game finds it through cell_at: which squares are cells,
// where their exits lead, and which cells a player can reach. The regions,
// and the number of cells each was designed with, come from the tables.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "support/reachable.hpp"
#include "world/phrases.hpp"
#include "world/regions.hpp"
#include "world/world.hpp"
#include "world/world_build.hpp"

namespace verdane {

// Names a square in a failure as area:column,row.
void PrintTo(const Square& square, std::ostream* out) {
  *out << square.area << ':' << square.pos_x << ',' << square.pos_y;
}

namespace {

std::string named(const Square& square) {
  return ::testing::PrintToString(square);
}

}  // namespace

namespace {

std::vector<Square> squares_of(char area) {
  std::vector<Square> squares;
  for (char row = '0'; row <= '9'; ++row) {
    for (char column = '0'; column <= '9'; ++column) {
      squares.push_back({area, column, row});
    }
  }
  return squares;
}

const Cell& cell_of(const Square& square) {
  return cell_at(square.area, square.pos_x, square.pos_y);
}

TEST(World, EveryRegionHoldsTheCellsItsTableWasDesignedWith) {
  ASSERT_EQ(std::size(region_tables), regions());
  for (const RegionTable& table : region_tables) {
    std::size_t plain = 0;
    std::size_t pits = 0;
    std::size_t keys = 0;
    for (const Square& square : squares_of(table.area)) {
      const CellKind kind = cell_of(square).kind;
      plain += kind == CellKind::PLAIN ? 1U : 0U;
      pits += kind == CellKind::PIT ? 1U : 0U;
      keys += kind == CellKind::KEY ? 1U : 0U;
    }
    EXPECT_EQ(plain, table.designed.plain) << "area " << table.area;
    EXPECT_EQ(pits, table.designed.pits) << "area " << table.area;
    EXPECT_EQ(keys, table.designed.keys) << "area " << table.area;
  }
}

TEST(World, PitsAndTheKeyStandWhereDesigned) {
  const std::set<Square> pits = {
      {'1', '1', '2'}, {'1', '3', '5'}, {'1', '5', '6'}, {'1', '8', '5'}};
  for (const Square& square : squares_of(DUNGEON_1)) {
    EXPECT_EQ(cell_of(square).kind == CellKind::PIT, pits.count(square) == 1) << named(square);
  }
  EXPECT_EQ(cell_at('1', '5', '4').kind, CellKind::KEY);
}

TEST(World, SquaresOutsideTheTablesAreUndefined) {
  // Unlisted squares, areas without a region, and characters that are no
  // digits at all.
  const std::vector<Square> undefined = {
      {'0', '0', '0'}, {'0', '9', '4'}, {'0', '6', '5'},    {'0', '8', '9'},    {'1', '0', '0'},
      {'1', '9', '9'}, {'1', '4', '9'}, {'2', '5', '5'},    {'5', '0', '0'},    {'0', ':', '5'},
      {'0', '5', '/'}, {'/', '5', '5'}, {'\0', '\0', '\0'}, {'\xff', '8', '7'}, {'0', 'a', '7'}};
  for (const Square& square : undefined) {
    EXPECT_EQ(cell_of(square).kind, CellKind::UNDEFINED) << named(square);
  }
}

TEST(World, TheFirstCharacterPastEachBoundIsUndefined) {
  // One past '9' in a column or row, and the first area code without a
  // region, chosen so that a bound taken one too far would land on a cell:
  // column ':' of row 6 would be Outside 0,7, a forest; row ':' of Dungeon 1
  // lies past the last region; area code '2' past the list of regions.
  const char past_last_area = area_code(std::size(region_tables));
  ASSERT_EQ(cell_at('0', '0', '7').kind, CellKind::PLAIN);
  const std::vector<Square> past = {{'0', ':', '6'},
                                    {'1', ':', '3'},
                                    {'1', '1', ':'},
                                    {'0', '4', ':'},
                                    {past_last_area, '8', '7'},
                                    {past_last_area, '0', '0'}};
  for (const Square& square : past) {
    EXPECT_EQ(cell_of(square).kind, CellKind::UNDEFINED) << named(square);
  }
}

TEST(World, TheTwoRegionsMeetOnlyAtTheGate) {
  const auto& south_from_gate = cell_at('0', '0', '9').exits[index_of(Direction::SOUTH)];
  ASSERT_TRUE(south_from_gate);
  EXPECT_EQ(*south_from_gate, (Square{'1', '5', '9'}));
  const auto& south_from_way_out = cell_at('1', '5', '9').exits[index_of(Direction::SOUTH)];
  ASSERT_TRUE(south_from_way_out);
  EXPECT_EQ(*south_from_way_out, (Square{'0', '0', '9'}));
}

TEST(World, HiddenExitsWorkButAreNotOffered) {
  const Cell& upper = cell_at('1', '8', '7');
  const Cell& lower = cell_at('1', '8', '8');
  EXPECT_TRUE(upper.exits[index_of(Direction::SOUTH)]);
  EXPECT_FALSE(upper.prompts[index_of(Direction::SOUTH)]);
  EXPECT_TRUE(upper.prompts[index_of(Direction::WEST)]);
  EXPECT_TRUE(lower.exits[index_of(Direction::NORTH)]);
  EXPECT_FALSE(lower.prompts[index_of(Direction::NORTH)]);
  EXPECT_TRUE(lower.prompts[index_of(Direction::WEST)]);
}

TEST(World, TheWalkOfTheMapToolReachesAllButTheCellsTheTablesCutOff) {
  // The build checks the tables' cut-off lists with its own walk; the map
  // tool walks the built world, and must agree.
  const std::set<Square> reachable = reachable_from(start_square);
  std::set<Square> cut_off;
  for (const RegionTable& table : region_tables) {
    for (const CutOffSquare& square : table.cut_off) {
      cut_off.insert({table.area, digit(square.column), digit(square.row)});
    }
  }
  EXPECT_EQ(cut_off.size(), 4U) << "Outside's row 5, columns 0 to 2, and 9,9";
  for (const RegionTable& table : region_tables) {
    for (const Square& square : squares_of(table.area)) {
      if (cell_of(square).kind == CellKind::UNDEFINED) {
        EXPECT_EQ(reachable.count(square), 0U) << "an exit leads to " << named(square);
      } else {
        EXPECT_NE(reachable.count(square) == 1, cut_off.count(square) == 1) << named(square);
      }
    }
  }
}

TEST(World, EveryDungeonCellCanBeReachedFromTheWayOut) {
  const std::set<Square> reachable = reachable_from({'1', '5', '9'});
  for (const Square& square : squares_of(DUNGEON_1)) {
    if (cell_of(square).kind != CellKind::UNDEFINED) {
      EXPECT_EQ(reachable.count(square), 1U) << named(square);
    }
  }
}

// What the exits reader makes of a text, and whether it takes it at all.
TEST(ExitsText, ReadsWhatARowSaysAndNothingElse) {
  struct Case {
    std::string_view text;
    bool well_formed;
    std::string_view exits;    // directions that move the player, as letters
    std::string_view prompts;  // directions the screen offers
    std::string_view far;      // "S 159": a far exit and its square
  };
  const std::vector<Case> cases = {
      {"N E S W", true, "NESW", "NESW", ""},
      {"E", true, "E", "E", ""},
      {"none", true, "", "", ""},
      {"N E S to Dungeon 1 5,9", true, "NES", "NES", "S 159"},
      {"N S to Outside 0,9", true, "NS", "NS", "S 009"},
      {"S W; prompts: W only", true, "SW", "W", ""},
      {"N S to Outside 0,9; prompts: N only", true, "NS", "N", "S 009"},
      {"", false, "", "", ""},
      {"NE", false, "", "", ""},
      {"E, S", false, "", "", ""},
      {"N E x", false, "", "", ""},
      {"S W; prompts: W maybe", false, "", "", ""},
      {"S W; prompts: W", false, "", "", ""},
      {"S W; prompts: only", false, "", "", ""},
      // Any area's name reads; one with no cells there is the world check's
      // EXIT_LEADS_TO_NO_CELL.
      {"N to Castle 1,1", true, "N", "N", "N 511"},
      {"N to Atlantis 1,1", false, "", "", ""},
      {"N to Outside 1", false, "", "", ""},
      {"N to Outside 1,1 and more", false, "", "", ""},
      {"N to Outside a,1", false, "", "", ""},
      {"none ", false, "", "", ""},
  };
  constexpr std::string_view letters = "NESW";
  for (const Case& c : cases) {
    const Exits exits = read_exits(c.text);
    EXPECT_EQ(exits.well_formed, c.well_formed) << '"' << c.text << '"';
    if (!c.well_formed || !exits.well_formed) {
      continue;
    }
    std::string exit_letters;
    std::string prompt_letters;
    for (const Direction direction : all_directions) {
      if (exits.exit[index_of(direction)]) {
        exit_letters += letters[index_of(direction)];
      }
      if (exits.prompt[index_of(direction)]) {
        prompt_letters += letters[index_of(direction)];
      }
    }
    EXPECT_EQ(exit_letters, c.exits) << c.text;
    EXPECT_EQ(prompt_letters, c.prompts) << c.text;
    std::string far;
    if (exits.far_direction) {
      far = std::string{letters[index_of(*exits.far_direction)], ' ', exits.far_target.area,
                        exits.far_target.pos_x, exits.far_target.pos_y};
    }
    EXPECT_EQ(far, c.far) << c.text;
  }
}

// The catalogue's own check: one row per code, in the order of the codes,
// and the code it names is where to look.
TEST(PhraseCatalogue, TheOrderCheckNamesTheFirstCodeOutOfPlace) {
  using enum PhraseCode;
  const std::vector<PhraseRow> sound(phrase_catalogue.begin(), phrase_catalogue.end());
  const auto at = [](PhraseCode code) { return static_cast<std::ptrdiff_t>(code); };
  std::vector<PhraseRow> swapped = sound;
  std::swap(swapped[3], swapped[4]);
  std::vector<PhraseRow> short_one = sound;
  short_one.pop_back();
  std::vector<PhraseRow> long_one = sound;
  long_one.push_back(sound[static_cast<std::size_t>(FOREST)]);
  std::vector<PhraseRow> one_twice = sound;  // a code listed twice, the next one missing
  one_twice[4] = one_twice[3];
  std::vector<PhraseRow> first_renamed = sound;
  first_renamed[0].code = ROAD;
  const struct {
    const char* name;
    std::vector<PhraseRow> rows;
    PhraseCode named;
  } cases[] = {
      {"in order", sound, END_OF_CODES},
      {"two rows swapped", swapped, static_cast<PhraseCode>(3)},
      {"the last row missing", short_one, WAY_OUT_LEAVE},
      {"a row past the last", long_one, FOREST},
      {"the first row missing", {sound.begin() + 1, sound.end()}, NO_LINE},
      {"a row twice", one_twice, static_cast<PhraseCode>(4)},
      {"the first row's code changed", first_renamed, NO_LINE},
      {"every row from the grass row on missing",
       {sound.begin(), sound.begin() + at(GRASS)},
       GRASS},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(first_row_out_of_order(c.rows), c.named) << c.name;
  }
}

}  // namespace
}  // namespace verdane
