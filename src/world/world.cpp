#include "world/world.hpp"

#include <array>
#include <cstddef>
#include <string_view>

#include "console/console.hpp"
#include "game/game_state.hpp"
#include "world/dungeon_1.hpp"
#include "world/outside.hpp"
#include "world/world_build.hpp"
#include "world/world_checks.hpp"

namespace verdane {
namespace {

using World = std::array<Region, 2>;  // indexed by area code

constexpr World bare_world = {build_region(outside_table), build_region(dungeon_1_table)};

static_assert(rows_well_formed(outside_table) && rows_well_formed(dungeon_1_table),
              "a row names a square off the grid or twice, or its exits do not read");
static_assert(has_cell_counts(bare_world[0], 30, 0, 0),
              "the region does not hold the cells it was designed with: Outside has 30 plain "
              "cells and no pit or key");
static_assert(has_cell_counts(bare_world[1], 37, 4, 1),
              "the region does not hold the cells it was designed with: Dungeon 1 has 37 plain "
              "cells, 4 pits and the key");
static_assert(exits_lead_to_cells(bare_world), "an exit leads to a square that is not a cell");
static_assert(prompts_are_exits(bare_world[0]) && prompts_are_exits(bare_world[1]),
              "a prompt offers a direction that is not an exit");
static_assert(phrases_have_texts(bare_world[0]) && phrases_have_texts(bare_world[1]),
              "a phrase code stands in a slot that has no text for it");
static_assert(screens_fit(bare_world[0]) && screens_fit(bare_world[1]),
              "a plain cell's screen needs more than 24 line breaks");

// Every plain cell's screen, one after the other, composed by the compiler.
constexpr std::size_t all_screens_size() {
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

constexpr World with_screens() {
  World world = bare_world;
  std::size_t next = 0;
  for (Region& region : world) {
    for (Cell& cell : region) {
      if (cell.kind == CellKind::PLAIN) {
        const std::size_t size = plain_screen(cell).size;
        cell.screen = std::string_view(all_screens.data() + next, size);
        next += size;
      }
    }
  }
  return world;
}

constexpr World world = with_screens();

constexpr Cell undefined_cell{};

}  // namespace

const Cell& cell_at(char area, char pos_x, char pos_y) {
  const auto region = static_cast<unsigned char>(area - '0');
  const auto column = static_cast<unsigned char>(pos_x - '0');
  const auto row = static_cast<unsigned char>(pos_y - '0');
  if (region >= world.size() || column >= region_width || row >= region_width) {
    return undefined_cell;
  }
  return world[region][static_cast<std::size_t>(row) * region_width + column];
}

void print_plain_screen(const Cell& cell) {
  print_text(cell.screen);
}

void arrive_special(const Cell& cell) {
  switch (cell.kind) {
    case CellKind::PIT:
      print_screen(
          "As you walk this way you fall down into a pit\n"
          "YOU HAVE FAILED\n"
          "THE END\n\n",
          "Type any Letter or Number key to continue\n", "Command:");
      read_command_key(game.last_command);
      break;
    case CellKind::KEY:
      game.has_key_1 = '1';
      print_screen("At last! You have found 'Key 1'.\n\n",
                   "Type any letter or number key to quit.\n", "Command:");
      read_command_key(game.last_command);
      break;
    case CellKind::UNDEFINED:
    case CellKind::PLAIN:
      print_text("ERROR QUITING");
      break;
  }
  game.play_state = STOPPED;
}

}  // namespace verdane
