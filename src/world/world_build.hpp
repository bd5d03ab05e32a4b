// How the region tables become the world, while the program is compiled: the
// grid of cells of each region, and the screen of every plain cell.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "console/console.hpp"
#include "world/fixed_text.hpp"
#include "world/keys.hpp"
#include "world/region_table.hpp"
#include "world/world.hpp"

namespace verdane {

constexpr bool on_grid(int column, int row) {
  return column >= 0 && column < static_cast<int>(region_width) && row >= 0 &&
         row < static_cast<int>(region_width);
}

constexpr std::size_t square_index(int column, int row) {
  return static_cast<std::size_t>(row) * region_width + static_cast<std::size_t>(column);
}

constexpr char digit(int value) {
  return static_cast<char>('0' + value);
}

// The square one step in `direction` from a square of the same region.
constexpr Square neighbour(char area, int column, int row, Direction direction) {
  switch (direction) {
    case Direction::NORTH:
      row -= 1;
      break;
    case Direction::EAST:
      column += 1;
      break;
    case Direction::SOUTH:
      row += 1;
      break;
    case Direction::WEST:
      column -= 1;
      break;
  }
  return {area, digit(column), digit(row)};
}

constexpr Cell plain_cell(char area, const PlainEntry& entry) {
  Cell cell;
  cell.kind = CellKind::PLAIN;
  cell.stand = entry.stand;
  cell.side = {entry.north, entry.east, entry.south, entry.west};
  const Exits exits = read_exits(entry.exits);
  for (const Direction direction : all_directions) {
    const std::size_t d = index_of(direction);
    if (exits.exit[d]) {
      cell.exits[d] = neighbour(area, entry.column, entry.row, direction);
    }
    cell.prompts[d] = exits.prompt[d];
  }
  if (exits.far_direction) {
    cell.exits[index_of(*exits.far_direction)] = exits.far_target;
  }
  return cell;
}

// The grid of a region; entries off the grid are left out (the checks report
// them).
constexpr Region build_region(const RegionTable& table) {
  Region region{};
  for (const PlainEntry& entry : table.plain) {
    if (on_grid(entry.column, entry.row)) {
      region[square_index(entry.column, entry.row)] = plain_cell(table.area, entry);
    }
  }
  for (const SpecialEntry& entry : table.special) {
    if (on_grid(entry.column, entry.row)) {
      region[square_index(entry.column, entry.row)].kind = entry.kind;
    }
  }
  return region;
}

// A screen being composed; large enough for any plain cell's screen.
using ScreenText = FixedText<1024>;

// What a square's screen ends with, after its blank lines.
inline constexpr std::string_view square_prompt = "Command:";

// The slot of the side line for a direction: the slots follow the stand
// slot in the order of the directions.
constexpr Slot side_slot(Direction direction) {
  return static_cast<Slot>(index_of(direction) + 1);
}
static_assert(side_slot(Direction::NORTH) == Slot::NORTH &&
              side_slot(Direction::EAST) == Slot::EAST &&
              side_slot(Direction::SOUTH) == Slot::SOUTH &&
              side_slot(Direction::WEST) == Slot::WEST);

// Whether a plain cell's screen offers `key` with its line: a direction
// where the cell offers it, every other key of a square always.
constexpr bool offers(const Key& key, const Cell& cell) {
  const std::optional<Direction> direction = direction_of(key.action);
  return key.screen == KeyScreen::SQUARE && !key.shows.empty() &&
         (!direction || cell.prompts[index_of(*direction)]);
}

// Everything of a plain cell's screen above its blank lines.
constexpr ScreenText plain_screen_content(const Cell& cell,
                                          std::span<const PhraseRow> catalogue = phrase_catalogue) {
  ScreenText screen;
  screen.add(phrase_text(cell.stand, Slot::STAND, catalogue));
  for (const Direction direction : all_directions) {
    screen.add(phrase_text(cell.side[index_of(direction)], side_slot(direction), catalogue));
  }
  // The lines of its keys, in the order of the table of keys.
  for (const Key& key : keys) {
    if (offers(key, cell)) {
      screen.add(key.shows);
      screen.add("\n");
    }
  }
  return screen;
}

// The line breaks of plain_screen_content, counted without composing it.
constexpr std::size_t plain_content_breaks(
    const Cell& cell, std::span<const PhraseRow> catalogue = phrase_catalogue) {
  std::size_t breaks = count_line_breaks(phrase_text(cell.stand, Slot::STAND, catalogue));
  for (const Direction direction : all_directions) {
    breaks += count_line_breaks(
        phrase_text(cell.side[index_of(direction)], side_slot(direction), catalogue));
  }
  for (const Key& key : keys) {
    breaks += offers(key, cell) ? 1U : 0U;
  }
  return breaks;
}

// The whole screen: content, blank lines up to the screen height, prompt.
constexpr ScreenText plain_screen(const Cell& cell) {
  ScreenText screen = plain_screen_content(cell);
  const std::size_t breaks = count_line_breaks(screen.view());
  for (std::size_t line = breaks; line < screen_height; ++line) {
    screen.add("\n");
  }
  screen.add(square_prompt);
  return screen;
}

}  // namespace verdane
