// The checks on the region tables, run while the program is compiled: a slip
// in a table fails the build, and the compiler's message names the rule it
// breaks, the region's area code, and the column and row of the entry.
//
// first_slip walks the tables entry by entry and returns the first slip it
// finds; world_is_sound<first_slip(...)> fails to compile on any slip, and
// g++ and clang alike print the slip as they instantiate the check:
//
//   In instantiation of 'struct verdane::WorldCheck<verdane::Rule::
//   EXIT_LEADS_TO_NO_CELL, '0', 3, 7>'
//
// A rule about a whole region (the number of its cells) names column and row
// -1; a rule about the list of regions names the area code of the first
// table out of place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/console.hpp"
#include "world/phrases.hpp"
#include "world/region_table.hpp"
#include "world/world.hpp"
#include "world/world_build.hpp"

namespace verdane {

// Every rule a table must keep, in the order they are checked.
enum class Rule : std::uint8_t {
  NONE,
  // The tables are listed one per area, in the order of area codes.
  REGION_LIST_DIFFERS,
  // An entry names a square of the 10 by 10 grid.
  SQUARE_OFF_THE_GRID,
  // No square is listed twice in a region.
  SQUARE_LISTED_TWICE,
  // An entry's exits text reads (see read_exits).
  EXITS_DO_NOT_READ,
  // A special entry is a pit or the key.
  SPECIAL_IS_NOT_A_PIT_OR_THE_KEY,
  // The region lists as many plain cells, pits and keys as it was designed
  // with.
  WRONG_NUMBER_OF_CELLS,
  // Every exit leads to a cell (plain, pit or key) of a region.
  EXIT_LEADS_TO_NO_CELL,
  // A screen offers only directions that move the player.
  PROMPT_IS_NO_EXIT,
  // Every stand code has a stand text, and every side code a text for the
  // direction it stands in.
  PHRASE_HAS_NO_TEXT_IN_ITS_SLOT,
  // A screen needs at most the screen height's line breaks before its prompt.
  SCREEN_TOO_TALL,
};

// The first slip found, or Rule::NONE: the rule, the area code of the
// region, and the entry's column and row.
struct Slip {
  char area = ' ';
  int column = -1;
  int row = -1;
  Rule rule = Rule::NONE;
};

namespace checks_detail {

constexpr Slip slip(std::size_t region, int column, int row, Rule rule) {
  Slip found;
  found.area = area_code(region);
  found.column = column;
  found.row = row;
  found.rule = rule;
  return found;
}

// The entry of a region's table for a square, if any: plain, special, or
// neither.
constexpr CellKind kind_listed(const RegionTable& table, int column, int row) {
  for (const PlainEntry& entry : table.plain) {
    if (entry.column == column && entry.row == row) {
      return CellKind::PLAIN;
    }
  }
  for (const SpecialEntry& entry : table.special) {
    if (entry.column == column && entry.row == row) {
      return entry.kind;
    }
  }
  return CellKind::UNDEFINED;
}

constexpr bool leads_to_cell(std::span<const RegionTable> tables, const Square& to) {
  const auto region = static_cast<std::size_t>(to.area - '0');
  const int column = to.pos_x - '0';
  const int row = to.pos_y - '0';
  return region < tables.size() && on_grid(column, row) &&
         kind_listed(tables[region], column, row) != CellKind::UNDEFINED;
}

// The rules of one entry's own text: the square and the exits.
constexpr Rule entry_slip(const RegionTable& table, std::size_t index, int column, int row) {
  if (!on_grid(column, row)) {
    return Rule::SQUARE_OFF_THE_GRID;
  }
  std::size_t at = 0;
  for (const PlainEntry& entry : table.plain) {
    if (at++ < index && entry.column == column && entry.row == row) {
      return Rule::SQUARE_LISTED_TWICE;
    }
  }
  for (const SpecialEntry& entry : table.special) {
    if (at++ < index && entry.column == column && entry.row == row) {
      return Rule::SQUARE_LISTED_TWICE;
    }
  }
  return Rule::NONE;
}

// The rules of a plain cell as the game will show it.
constexpr Rule cell_slip(std::span<const RegionTable> tables, const RegionTable& table,
                         const PlainEntry& entry, std::span<const PhraseRow> catalogue) {
  const Cell cell = plain_cell(table.area, entry);
  for (const auto& exit : cell.exits) {
    if (exit && !leads_to_cell(tables, *exit)) {
      return Rule::EXIT_LEADS_TO_NO_CELL;
    }
  }
  for (const Direction direction : all_directions) {
    if (cell.prompts[index_of(direction)] && !cell.exits[index_of(direction)]) {
      return Rule::PROMPT_IS_NO_EXIT;
    }
  }
  if (phrase_text(cell.stand, Slot::STAND, catalogue).empty()) {
    return Rule::PHRASE_HAS_NO_TEXT_IN_ITS_SLOT;
  }
  for (const Direction direction : all_directions) {
    const PhraseCode code = cell.side[index_of(direction)];
    if (code != PhraseCode::NO_LINE && phrase_text(code, side_slot(direction), catalogue).empty()) {
      return Rule::PHRASE_HAS_NO_TEXT_IN_ITS_SLOT;
    }
  }
  if (count_line_breaks(plain_screen_content(cell, catalogue).view()) > screen_height) {
    return Rule::SCREEN_TOO_TALL;
  }
  return Rule::NONE;
}

}  // namespace checks_detail

namespace checks_detail {

// The tables stand one per area, in the order of area codes, and no more
// than there are areas.
constexpr Slip region_list_slip(std::span<const RegionTable> tables) {
  if (tables.empty() || tables.size() > area_names.size()) {
    return slip(area_names.size(), -1, -1, Rule::REGION_LIST_DIFFERS);
  }
  for (std::size_t region = 0; region < tables.size(); ++region) {
    if (tables[region].area != area_code(region)) {
      return slip(region, -1, -1, Rule::REGION_LIST_DIFFERS);
    }
  }
  return {};
}

// Each entry of a region's table on its own.
constexpr Slip entries_slip(const RegionTable& table, std::size_t region) {
  std::size_t index = 0;
  for (const PlainEntry& entry : table.plain) {
    Rule rule = entry_slip(table, index++, entry.column, entry.row);
    if (rule == Rule::NONE && !read_exits(entry.exits).well_formed) {
      rule = Rule::EXITS_DO_NOT_READ;
    }
    if (rule != Rule::NONE) {
      return slip(region, entry.column, entry.row, rule);
    }
  }
  for (const SpecialEntry& entry : table.special) {
    Rule rule = entry_slip(table, index++, entry.column, entry.row);
    if (rule == Rule::NONE && entry.kind != CellKind::PIT && entry.kind != CellKind::KEY) {
      rule = Rule::SPECIAL_IS_NOT_A_PIT_OR_THE_KEY;
    }
    if (rule != Rule::NONE) {
      return slip(region, entry.column, entry.row, rule);
    }
  }
  return {};
}

// A region as a whole: the number of its cells of each kind.
constexpr Slip counts_slip(const RegionTable& table, std::size_t region) {
  std::size_t pits = 0;
  std::size_t keys = 0;
  for (const SpecialEntry& entry : table.special) {
    pits += entry.kind == CellKind::PIT ? 1U : 0U;
    keys += entry.kind == CellKind::KEY ? 1U : 0U;
  }
  const DesignedCells& designed = table.designed;
  if (table.plain.size() != designed.plain || pits != designed.pits || keys != designed.keys) {
    return slip(region, -1, -1, Rule::WRONG_NUMBER_OF_CELLS);
  }
  return {};
}

// Each plain cell of a region, as the game will show it.
constexpr Slip cells_slip(std::span<const RegionTable> tables, std::size_t region,
                          std::span<const PhraseRow> catalogue) {
  for (const PlainEntry& entry : tables[region].plain) {
    const Rule rule = cell_slip(tables, tables[region], entry, catalogue);
    if (rule != Rule::NONE) {
      return slip(region, entry.column, entry.row, rule);
    }
  }
  return {};
}

}  // namespace checks_detail

// The first slip in `tables`, which are indexed by area code, with the
// phrases of `catalogue`: first the list of regions, then every entry on its
// own, then the number of cells of every region, then every plain cell.
constexpr Slip first_slip(std::span<const RegionTable> tables,
                          std::span<const PhraseRow> catalogue = phrase_catalogue) {
  using namespace checks_detail;
  Slip found = region_list_slip(tables);
  for (std::size_t region = 0; found.rule == Rule::NONE && region < tables.size(); ++region) {
    found = entries_slip(tables[region], region);
  }
  for (std::size_t region = 0; found.rule == Rule::NONE && region < tables.size(); ++region) {
    found = counts_slip(tables[region], region);
  }
  for (std::size_t region = 0; found.rule == Rule::NONE && region < tables.size(); ++region) {
    found = cells_slip(tables, region, catalogue);
  }
  return found;
}

// Instantiated with the first slip of a world: fails to compile, naming the
// slip's rule, area code, column and row, unless there is none.
template <Rule rule, char area, int column, int row>
struct WorldCheck {
  static_assert(rule == Rule::NONE,
                "a table of the world breaks a rule: the WorldCheck named above gives the rule, "
                "the region's area code, and the entry's column and row");
  static constexpr bool passed = true;
};

template <Slip slip>
inline constexpr bool world_is_sound =
    WorldCheck<slip.rule, slip.area, slip.column, slip.row>::passed;

}  // namespace verdane
