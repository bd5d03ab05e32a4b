// The world: regions of 10 by 10 squares, one Cell per square, and what
// happens when the player stands on one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "world/phrases.hpp"

namespace verdane {

// The areas of the world by area code (GameState::area), with the names
// the info screen prints. The first ones have cells: their region tables
// are listed in this order too (regions.hpp); the others have none yet.
inline constexpr std::array<std::string_view, 6> area_names = {
    "Outside", "Dungeon 1", "Dungeon 2", "Dungeon 3", "Dungeon 4", "Castle"};

constexpr char area_code(std::size_t region) {
  return static_cast<char>('0' + region);
}

inline constexpr char OUTSIDE = area_code(0);
inline constexpr char DUNGEON_1 = area_code(1);

enum class CellKind : std::uint8_t { UNDEFINED, PLAIN, PIT, KEY };

// Always taken in this order wherever several are printed.
enum class Direction : std::uint8_t { NORTH, EAST, SOUTH, WEST };
inline constexpr std::array<Direction, 4> all_directions = {Direction::NORTH, Direction::EAST,
                                                            Direction::SOUTH, Direction::WEST};

constexpr std::size_t index_of(Direction direction) {
  return static_cast<std::size_t>(direction);
}

// As the lines of the screens name them.
inline constexpr std::array<std::string_view, 4> direction_names = {"North", "East", "South",
                                                                    "West"};

// A square of the world, as the game state holds it: three digit characters.
struct Square {
  char area = OUTSIDE;
  char pos_x = '0';
  char pos_y = '0';

  // (clang-tidy 14 takes the defaulted comparison for a literal 0.)
  constexpr auto operator<=>(const Square&) const = default;  // NOLINT(modernize-use-nullptr)
};

// Where every game starts: the dirt road beside the town.
inline constexpr Square start_square{.area = OUTSIDE, .pos_x = '8', .pos_y = '7'};

struct Cell {
  CellKind kind = CellKind::UNDEFINED;
  // Plain cells only: the lines of the screen.
  PhraseCode stand = PhraseCode::NO_LINE;
  std::array<PhraseCode, 4> side{};  // North, East, South, West
  // Plain cells only: where each direction's command takes the player, if
  // anywhere, and which directions the screen offers.
  std::array<std::optional<Square>, 4> exits{};
  std::array<bool, 4> prompts{};
  // Plain cells only: where the whole screen, composed once when the program
  // is built, stands in the text of all screens (screen_of gives it). An
  // offset, not a pointer, so that the world needs no relocation when the
  // program starts.
  std::uint16_t screen_at = 0;
  std::uint16_t screen_size = 0;
  // The blank lines that stand before the screen's prompt.
  std::uint8_t blank_lines = 0;
};

inline constexpr std::size_t region_width = 10;
using Region = std::array<Cell, region_width * region_width>;  // by row, then column

// How many areas have cells: area codes '0' up to area_code(regions() - 1).
std::size_t regions();

// The cell the player stands on. Never fails: a square no region table lists,
// and every square of an area without a region, is UNDEFINED.
const Cell& cell_at(char area, char pos_x, char pos_y);

// The whole screen of a plain cell, ending with "Command:".
std::string_view screen_of(const Cell& cell);

// Prints the screen of a plain cell.
void print_plain_screen(const Cell& cell);

// The arrival event of a pit, the key or an undefined square; each one stops
// the game. A pit and the key wait for one key, read into `key`. Returns
// true when the player has found Key 1.
[[nodiscard]] bool arrive_special(const Cell& cell, char& key);

}  // namespace verdane
