// Checks on the region tables, run while the program is compiled: a slip in
// a table fails the build instead of reaching a player.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>

#include "console/console.hpp"
#include "world/cell_rows.hpp"
#include "world/world.hpp"
#include "world/world_build.hpp"

namespace verdane {

// Every row names a square on the grid, once, and its exits text reads.
constexpr bool rows_well_formed(const RegionTable& table) {
  std::array<bool, region_width * region_width> listed{};
  const auto take = [&listed](int column, int row) {
    if (!on_grid(column, row) || listed[square_index(column, row)]) {
      return false;
    }
    listed[square_index(column, row)] = true;
    return true;
  };
  for (const PlainRow& row : table.plain) {
    if (!take(row.column, row.row) || !read_exits(row.exits).well_formed) {
      return false;
    }
  }
  return std::ranges::all_of(table.special, [&take](const SpecialRow& row) {
    return take(row.column, row.row) && (row.kind == CellKind::PIT || row.kind == CellKind::KEY);
  });
}

// The region holds exactly the cells it was designed with.
constexpr bool has_cell_counts(const Region& region, std::size_t plain, std::size_t pits,
                               std::size_t keys) {
  std::size_t counts[4] = {};
  for (const Cell& cell : region) {
    ++counts[static_cast<std::size_t>(cell.kind)];
  }
  return counts[static_cast<std::size_t>(CellKind::PLAIN)] == plain &&
         counts[static_cast<std::size_t>(CellKind::PIT)] == pits &&
         counts[static_cast<std::size_t>(CellKind::KEY)] == keys;
}

// Every exit of every region leads to a cell (plain, pit or key) of a
// region of `world`, which is indexed by area code.
constexpr bool exits_lead_to_cells(std::span<const Region> world) {
  for (const Region& region : world) {
    for (const Cell& cell : region) {
      for (const auto& exit : cell.exits) {
        if (!exit) {
          continue;
        }
        const auto area = static_cast<std::size_t>(exit->area - '0');
        const int column = exit->pos_x - '0';
        const int row = exit->pos_y - '0';
        if (area >= world.size() || !on_grid(column, row) ||
            world[area][square_index(column, row)].kind == CellKind::UNDEFINED) {
          return false;
        }
      }
    }
  }
  return true;
}

// A screen offers only directions that move the player.
constexpr bool prompts_are_exits(const Region& region) {
  for (const Cell& cell : region) {
    for (const Direction direction : all_directions) {
      const std::size_t d = index_of(direction);
      if (cell.prompts[d] && !cell.exits[d]) {
        return false;
      }
    }
  }
  return true;
}

// Every stand code has a stand text, and every side code a text for the
// direction it stands in.
constexpr bool phrases_have_texts(const Region& region,
                                  std::span<const PhraseRow> catalogue = phrase_catalogue) {
  for (const Cell& cell : region) {
    if (cell.kind != CellKind::PLAIN) {
      continue;
    }
    if (phrase_text(cell.stand, Slot::STAND, catalogue).empty()) {
      return false;
    }
    for (const Direction direction : all_directions) {
      const PhraseCode code = cell.side[index_of(direction)];
      if (code != PhraseCode::NO_LINE &&
          phrase_text(code, side_slot(direction), catalogue).empty()) {
        return false;
      }
    }
  }
  return true;
}

// Every plain cell's screen fits: its lines need at most the screen height's
// line breaks before the prompt.
constexpr bool screens_fit(const Region& region,
                           std::span<const PhraseRow> catalogue = phrase_catalogue) {
  return std::ranges::all_of(region, [catalogue](const Cell& cell) {
    return cell.kind != CellKind::PLAIN ||
           count_line_breaks(plain_screen_content(cell, catalogue).view()) <= screen_height;
  });
}

}  // namespace verdane
