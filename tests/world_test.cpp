// The world as the game finds it through cell_at: which squares are cells,
// where their exits lead, and which cells a player can reach.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "world/world.hpp"

namespace verdane {
namespace {

using Place = std::tuple<char, char, char>;  // area, column, row

std::vector<Place> squares_of(char area) {
  std::vector<Place> squares;
  for (char row = '0'; row <= '9'; ++row) {
    for (char column = '0'; column <= '9'; ++column) {
      squares.emplace_back(area, column, row);
    }
  }
  return squares;
}

const Cell& cell_of(const Place& place) {
  return cell_at(std::get<0>(place), std::get<1>(place), std::get<2>(place));
}

// Every cell reachable from `start` by following exits; the game stops on a
// pit or the key, so nothing is followed from them.
std::set<Place> reachable_from(Place start) {
  std::set<Place> seen = {start};
  std::vector<Place> todo = {start};
  while (!todo.empty()) {
    const Place place = todo.back();
    todo.pop_back();
    for (const auto& exit : cell_of(place).exits) {
      if (exit && seen.insert({exit->area, exit->pos_x, exit->pos_y}).second) {
        todo.emplace_back(exit->area, exit->pos_x, exit->pos_y);
      }
    }
  }
  return seen;
}

TEST(World, RegionsHoldTheirDesignedCells) {
  struct Case {
    char area;
    int plain, pits, keys;
  };
  for (const Case c : {Case{OUTSIDE, 30, 0, 0}, Case{DUNGEON_1, 37, 4, 1}}) {
    int plain = 0, pits = 0, keys = 0;
    for (const Place& place : squares_of(c.area)) {
      const CellKind kind = cell_of(place).kind;
      plain += kind == CellKind::PLAIN ? 1 : 0;
      pits += kind == CellKind::PIT ? 1 : 0;
      keys += kind == CellKind::KEY ? 1 : 0;
    }
    EXPECT_EQ(plain, c.plain) << "area " << c.area;
    EXPECT_EQ(pits, c.pits) << "area " << c.area;
    EXPECT_EQ(keys, c.keys) << "area " << c.area;
  }
}

TEST(World, PitsAndTheKeyStandWhereDesigned) {
  const std::set<Place> pits = {{'1', '1', '2'}, {'1', '3', '5'}, {'1', '5', '6'}, {'1', '8', '5'}};
  for (const Place& place : squares_of(DUNGEON_1)) {
    EXPECT_EQ(cell_of(place).kind == CellKind::PIT, pits.count(place) == 1);
  }
  EXPECT_EQ(cell_at('1', '5', '4').kind, CellKind::KEY);
}

TEST(World, SquaresOutsideTheTablesAreUndefined) {
  // Unlisted squares, areas without a region, and characters that are no
  // digits at all.
  const std::vector<Place> undefined = {
      {'0', '0', '0'}, {'0', '9', '4'}, {'0', '6', '5'},    {'0', '8', '9'},    {'1', '0', '0'},
      {'1', '9', '9'}, {'1', '4', '9'}, {'2', '5', '5'},    {'5', '0', '0'},    {'0', ':', '5'},
      {'0', '5', '/'}, {'/', '5', '5'}, {'\0', '\0', '\0'}, {'\xff', '8', '7'}, {'0', 'a', '7'}};
  for (const Place& place : undefined) {
    EXPECT_EQ(cell_of(place).kind, CellKind::UNDEFINED)
        << std::get<0>(place) << std::get<1>(place) << std::get<2>(place);
  }
}

TEST(World, TheTwoRegionsMeetOnlyAtTheGate) {
  const auto& south_from_gate = cell_at('0', '0', '9').exits[index_of(Direction::SOUTH)];
  ASSERT_TRUE(south_from_gate);
  EXPECT_EQ(std::string({south_from_gate->area, south_from_gate->pos_x, south_from_gate->pos_y}),
            "159");
  const auto& south_from_way_out = cell_at('1', '5', '9').exits[index_of(Direction::SOUTH)];
  ASSERT_TRUE(south_from_way_out);
  EXPECT_EQ(
      std::string({south_from_way_out->area, south_from_way_out->pos_x, south_from_way_out->pos_y}),
      "009");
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

TEST(World, EveryCellButFourCanBeReachedFromTheStartSquare) {
  const std::set<Place> reachable = reachable_from({'0', '8', '7'});
  const std::set<Place> cut_off = {
      {'0', '0', '5'}, {'0', '1', '5'}, {'0', '2', '5'}, {'0', '9', '9'}};
  for (const char area : {OUTSIDE, DUNGEON_1}) {
    for (const Place& place : squares_of(area)) {
      if (cell_of(place).kind == CellKind::UNDEFINED) {
        EXPECT_EQ(reachable.count(place), 0U) << "an exit leads to an undefined square";
      } else {
        EXPECT_NE(reachable.count(place) == 1, cut_off.count(place) == 1)
            << std::get<0>(place) << ":" << std::get<1>(place) << "," << std::get<2>(place);
      }
    }
  }
}

TEST(World, EveryDungeonCellCanBeReachedFromTheWayOut) {
  const std::set<Place> reachable = reachable_from({'1', '5', '9'});
  for (const Place& place : squares_of(DUNGEON_1)) {
    if (cell_of(place).kind != CellKind::UNDEFINED) {
      EXPECT_EQ(reachable.count(place), 1U) << std::get<1>(place) << "," << std::get<2>(place);
    }
  }
}

}  // namespace
}  // namespace verdane
