/*
 * Builds the world at compile time and answers lookups from it while the game runs. The region
 * tables are checked and built into bare cells, whose plain screens are joined into one character
 * array; a second pass then gives each plain cell its place in that array. At run time cell_at
 * finds a cell, and its kind decides whether print_plain_screen or arrive_special suits it.
 */
#include "world/world.hpp"

#include <array>
#include <cstddef>
#include <string_view>

#include "console/console.hpp"
#include "world/regions.hpp"
#include "world/world_build.hpp"
#include "world/world_checks.hpp"

namespace verdane {
namespace {

static_assert(world_is_sound<first_slip(region_tables)>);

using World = std::array<Region, std::size(region_tables)>;  // indexed by area code

constexpr World build_world() {
  World world{};
  for (std::size_t region = 0; region < world.size(); ++region) {
    world[region] = build_region(region_tables[region]);
  }
  return world;
}

constexpr World bare_world = build_world();

// Every plain cell's screen, one after the other, composed by the compiler.
constexpr std::size_t all_screens_size() {
  // The array's length is part of its type, so the sizes are summed in a pass before any text is
  // copied.
  std::size_t size = 0;
  for (const Region& region : bare_world) {
    for (const Cell& cell : region) {
      if (cell.kind == CellKind::PLAIN) {
        size += plain_screen(cell).size;
      }
    }
  }
  return size;
}

constexpr std::array<char, all_screens_size()> compose_all_screens() {
  std::array<char, all_screens_size()> text{};
  std::size_t next = 0;
  for (const Region& region : bare_world) {
    for (const Cell& cell : region) {
      if (cell.kind == CellKind::PLAIN) {
        const ScreenText screen = plain_screen(cell);
        for (const char ch : screen.view()) {
          text[next++] = ch;
        }
      }
    }
  }
  return text;
}

constexpr auto all_screens = compose_all_screens();
// No single screen is longer than the whole array, so this covers the narrowing of screen_size as
// well.
static_assert(all_screens.size() <= 0xffff, "a screen's offset must fit in 16 bits");

constexpr World with_screens() {
  // Must visit the cells in the same order as compose_all_screens, or the running offset no longer
  // points at each cell's own text.
  World world = bare_world;
  std::size_t next = 0;
  for (Region& region : world) {
    for (Cell& cell : region) {
      if (cell.kind == CellKind::PLAIN) {
        const std::size_t size = plain_screen(cell).size;
        cell.screen_at = static_cast<std::uint16_t>(next);
        cell.screen_size = static_cast<std::uint16_t>(size);
        cell.blank_lines = static_cast<std::uint8_t>(screen_height - plain_content_breaks(cell));
        next += size;
      }
    }
  }
  return world;
}

constexpr World world = with_screens();

constexpr Cell undefined_cell{};

}  // namespace

std::size_t regions() {
  return world.size();
}

const Cell& cell_at(char area, char pos_x, char pos_y) {
  // A character below '0' wraps round to a large value: area '/' gives 255, so the upper bound
  // alone turns it away.
  const auto region = static_cast<unsigned char>(area - '0');
  const auto column = static_cast<unsigned char>(pos_x - '0');
  const auto row = static_cast<unsigned char>(pos_y - '0');
  if (region >= world.size() || column >= region_width || row >= region_width) {
    return undefined_cell;
  }
  return world[region][square_index(column, row)];
}

std::string_view screen_of(const Cell& cell) {
  return {all_screens.data() + cell.screen_at, cell.screen_size};
}

void print_plain_screen(const Cell& cell) {
  print_composed_screen(screen_of(cell), cell.blank_lines, square_prompt.size());
}

// True only for the key. A pit also waits for a keypress but returns false; the other kinds print
// an error and return false without waiting.
bool arrive_special(const Cell& cell, char& key) {
  switch (cell.kind) {
    case CellKind::PIT:
      print_screen(
          "As you walk this way you fall down into a pit\n"
          "YOU HAVE FAILED\n"
          "THE END\n\n",
          "Type any Letter or Number key to continue\n", "Command:");
      read_command_key(key);
      return false;
    case CellKind::KEY:
      print_screen("At last! You have found 'Key 1'.\n\n",
                   "Type any letter or number key to quit.\n", "Command:");
      read_command_key(key);
      return true;
    case CellKind::UNDEFINED:
    case CellKind::PLAIN:
      break;
  }
  print_text("ERROR QUITING");
  return false;
}

}  // namespace verdane
