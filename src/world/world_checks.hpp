// The checks on the region tables, run while the program is compiled: a slip
// in a table fails the build, and the compiler's message names the rule it
// breaks and the place to edit.
//
// first_slip walks the tables entry by entry and returns the first slip it
// finds; world_is_sound<first_slip(...)> fails to compile on any slip, and
// g++ and clang alike print the slip as they instantiate the check for its
// kind of place:
//
// - an entry: the region's area code and the entry's column and row,
//     WorldCheck<verdane::Rule::SQUARE_LISTED_TWICE, '0', 3, 7>
//   (a rule about a whole region, the number of its cells, names column and
//   row -1; a rule about the list of regions names the area code of the
//   first table out of place);
// - an exit: its square, its direction, and the square it leads to (' ', -1,
//   -1 where it leads nowhere),
//     ExitCheck<verdane::Rule::EXIT_HAS_NO_WAY_BACK, '0', 3, 7,
//               verdane::Direction::EAST, '0', 4, 7>;
// - a phrase row: its code and the slot whose text is at fault, then the
//   first square that shows it,
//     PhraseCheck<verdane::Rule::SIDE_NAMES_ANOTHER_DIRECTION,
//                 verdane::PhraseCode::ROAD_1, verdane::Slot::NORTH, '0', 3, 7>.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "console/console.hpp"
#include "world/keys.hpp"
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
  // A side line names the direction of its slot, and no other.
  SIDE_NAMES_ANOTHER_DIRECTION,
  // No exit faces a side line that says the way is closed (closed_sides).
  EXIT_FACES_A_CLOSED_SIDE,
  // A screen needs at most the screen height's line breaks before its prompt.
  SCREEN_TOO_TALL,
  // A plain screen has from fewest_blank_lines to most_blank_lines blank
  // lines before its prompt.
  BLANK_LINES_OUT_OF_RANGE,
  // Every exit to a plain cell has a way back: that cell has an exit to this
  // square, unless the region's table lists the exit in `one_way`.
  EXIT_HAS_NO_WAY_BACK,
  // An exit listed in `one_way` is an exit, and has no way back.
  ONE_WAY_EXIT_IS_NOT_ONE,
  // Every cell can be reached from the start, unless its region's table
  // lists it in `cut_off`.
  CELL_UNREACHABLE,
  // A square listed in `cut_off` is a cell, and cannot be reached.
  CUT_OFF_SQUARE_IS_NOT_ONE,
};

// The blank lines of a plain screen: its description and the lines of the
// directions it offers take from 8 to 14 line breaks, and the lines of the
// keys every square shows come below them (two, Info and Quit: 8 to 14
// blank lines on the 24 of a console's screen). A new key on every square
// takes a blank line from each screen, not a bound to raise.
inline constexpr std::size_t tallest_description = 14;
inline constexpr std::size_t shortest_description = 8;
inline constexpr std::size_t tallest_plain_content = tallest_description + lines_on_every_square();
inline constexpr std::size_t shortest_plain_content =
    shortest_description + lines_on_every_square();
static_assert(screen_height >= tallest_plain_content,
              "screen_height leaves no blank line for the tallest screen of a square: "
              "tallest_plain_content must stay within it");
inline constexpr std::size_t fewest_blank_lines = screen_height - tallest_plain_content;
inline constexpr std::size_t most_blank_lines = screen_height - shortest_plain_content;

// What a rule is about, and so what its slip names.
enum class Place : std::uint8_t { ENTRY, EXIT, PHRASE };

constexpr Place place_of(Rule rule) {
  switch (rule) {
    case Rule::EXIT_LEADS_TO_NO_CELL:
    case Rule::PROMPT_IS_NO_EXIT:
    case Rule::EXIT_FACES_A_CLOSED_SIDE:
    case Rule::EXIT_HAS_NO_WAY_BACK:
    case Rule::ONE_WAY_EXIT_IS_NOT_ONE:
      return Place::EXIT;
    case Rule::PHRASE_HAS_NO_TEXT_IN_ITS_SLOT:
    case Rule::SIDE_NAMES_ANOTHER_DIRECTION:
      return Place::PHRASE;
    default:
      return Place::ENTRY;
  }
}

// The first slip found, or Rule::NONE: the rule, the area code of the
// region, and the entry's column and row; for an exit, its direction and
// where it leads; for a phrase, the row's code and the slot.
struct Slip {
  char area = ' ';
  int column = -1;
  int row = -1;
  Rule rule = Rule::NONE;
  Direction direction = Direction::NORTH;
  Square leads_to = {' ', static_cast<char>('0' - 1), static_cast<char>('0' - 1)};
  PhraseCode code = PhraseCode::NO_LINE;
  Slot slot = Slot::STAND;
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

// The same slip, placed at the square of the entry it was found at.
constexpr Slip placed(Slip found, std::size_t region, int column, int row) {
  found.area = area_code(region);
  found.column = column;
  found.row = row;
  return found;
}

// A slip of an exit, or of a direction offered where there is none.
constexpr Slip exit_slip(Rule rule, Direction direction, const std::optional<Square>& leads_to) {
  Slip found;
  found.rule = rule;
  found.direction = direction;
  if (leads_to) {
    found.leads_to = *leads_to;
  }
  return found;
}

constexpr Slip phrase_slip(Rule rule, PhraseCode code, Slot slot) {
  Slip found;
  found.rule = rule;
  found.code = code;
  found.slot = slot;
  return found;
}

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

// The rules of one entry's own square: on the grid, and listed once.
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

// The cells of every region, built once the entries are sound on their own,
// for the rules that follow exits from cell to cell.
struct Grid {
  std::array<Region, area_names.size()> regions{};
  std::size_t count = 0;

  [[nodiscard]] constexpr bool is_cell(const Square& square) const {
    const auto region = static_cast<std::size_t>(square.area - '0');
    return region < count && on_grid(square.pos_x - '0', square.pos_y - '0') &&
           at(square).kind != CellKind::UNDEFINED;
  }
  [[nodiscard]] constexpr const Cell& at(const Square& square) const {
    return regions[static_cast<std::size_t>(square.area - '0')]
                  [square_index(square.pos_x - '0', square.pos_y - '0')];
  }
};

constexpr Grid grid_of(std::span<const RegionTable> tables) {
  Grid grid;
  grid.count = tables.size();
  for (std::size_t region = 0; region < tables.size(); ++region) {
    grid.regions[region] = build_region(tables[region]);
  }
  return grid;
}

constexpr Square square_of(char area, int column, int row) {
  return {area, digit(column), digit(row)};
}

// Whether `text` names `direction` and no other direction: one pass over
// the text, looking at the capitals a name begins with.
constexpr bool names_only(std::string_view text, Direction direction) {
  std::array<bool, 4> named{};
  std::size_t at = 0;
  for (const char ch : text) {
    if (ch == 'N' || ch == 'E' || ch == 'S' || ch == 'W') {
      const std::string_view rest = text.substr(at);
      for (const Direction other : all_directions) {
        named[index_of(other)] =
            named[index_of(other)] || rest.starts_with(direction_names[index_of(other)]);
      }
    }
    ++at;
  }
  for (const Direction other : all_directions) {
    if (named[index_of(other)] != (other == direction)) {
      return false;
    }
  }
  return true;
}

// What names_only found for each code in each side slot, kept while the
// cells are checked so that each line is read once.
struct NamesSeen {
  enum class Found : std::uint8_t { NOT_READ, ITS_OWN, ANOTHER };
  std::array<std::array<Found, 4>, phrase_code_count> found{};

  constexpr bool names_only(PhraseCode code, Direction direction,
                            std::span<const PhraseRow> catalogue) {
    Found& seen = found[static_cast<std::size_t>(code)][index_of(direction)];
    if (seen == Found::NOT_READ) {
      const std::string_view text = phrase_text(code, side_slot(direction), catalogue);
      seen = checks_detail::names_only(text, direction) ? Found::ITS_OWN : Found::ANOTHER;
    }
    return seen == Found::ITS_OWN;
  }
};

constexpr bool is_closed(PhraseCode code) {
  return std::ranges::find(closed_sides, code) != closed_sides.end();
}

// The rules of a plain cell as the game will show it.
constexpr Slip cell_slip(const Grid& grid, const Cell& cell, std::span<const PhraseRow> catalogue,
                         NamesSeen& names) {
  for (const Direction direction : all_directions) {
    const auto& exit = cell.exits[index_of(direction)];
    if (exit && !grid.is_cell(*exit)) {
      return exit_slip(Rule::EXIT_LEADS_TO_NO_CELL, direction, exit);
    }
  }
  for (const Direction direction : all_directions) {
    if (cell.prompts[index_of(direction)] && !cell.exits[index_of(direction)]) {
      return exit_slip(Rule::PROMPT_IS_NO_EXIT, direction, std::nullopt);
    }
  }
  if (phrase_text(cell.stand, Slot::STAND, catalogue).empty()) {
    return phrase_slip(Rule::PHRASE_HAS_NO_TEXT_IN_ITS_SLOT, cell.stand, Slot::STAND);
  }
  for (const Direction direction : all_directions) {
    const PhraseCode code = cell.side[index_of(direction)];
    if (code != PhraseCode::NO_LINE && phrase_text(code, side_slot(direction), catalogue).empty()) {
      return phrase_slip(Rule::PHRASE_HAS_NO_TEXT_IN_ITS_SLOT, code, side_slot(direction));
    }
  }
  for (const Direction direction : all_directions) {
    const PhraseCode code = cell.side[index_of(direction)];
    if (code != PhraseCode::NO_LINE && !names.names_only(code, direction, catalogue)) {
      return phrase_slip(Rule::SIDE_NAMES_ANOTHER_DIRECTION, code, side_slot(direction));
    }
  }
  for (const Direction direction : all_directions) {
    const auto& exit = cell.exits[index_of(direction)];
    if (exit && is_closed(cell.side[index_of(direction)])) {
      return exit_slip(Rule::EXIT_FACES_A_CLOSED_SIDE, direction, exit);
    }
  }
  const std::size_t breaks = plain_content_breaks(cell, catalogue);
  Slip found;
  if (breaks > screen_height) {
    found.rule = Rule::SCREEN_TOO_TALL;
  } else if (breaks < shortest_plain_content || breaks > tallest_plain_content) {
    found.rule = Rule::BLANK_LINES_OUT_OF_RANGE;
  }
  return found;
}

// Each plain cell of a region, as the game will show it.
constexpr Slip cells_slip(const Grid& grid, const RegionTable& table, std::size_t region,
                          std::span<const PhraseRow> catalogue, NamesSeen& names) {
  for (const PlainEntry& entry : table.plain) {
    const Slip found =
        cell_slip(grid, grid.at(square_of(table.area, entry.column, entry.row)), catalogue, names);
    if (found.rule != Rule::NONE) {
      return placed(found, region, entry.column, entry.row);
    }
  }
  return {};
}

constexpr bool listed_one_way(const RegionTable& table, int column, int row, Direction direction) {
  return std::ranges::any_of(table.one_way, [&](const OneWayExit& exit) {
    return exit.column == column && exit.row == row && exit.direction == direction;
  });
}

// Whether the cell at `to` has an exit to `from`. A pit or the key ends the
// game, so no way back is asked of it.
constexpr bool leads_back(const Grid& grid, const Square& to, const Square& from) {
  const Cell& cell = grid.at(to);
  if (cell.kind != CellKind::PLAIN) {
    return true;
  }
  return std::ranges::find(cell.exits, std::optional<Square>{from}) != cell.exits.end();
}

// The exits of a region's plain cells as ways there and back, and the exits
// its table lists as one-way.
constexpr Slip ways_slip(const Grid& grid, const RegionTable& table, std::size_t region) {
  for (const PlainEntry& entry : table.plain) {
    const Square here = square_of(table.area, entry.column, entry.row);
    for (const Direction direction : all_directions) {
      const auto& exit = grid.at(here).exits[index_of(direction)];
      if (exit && !listed_one_way(table, entry.column, entry.row, direction) &&
          !leads_back(grid, *exit, here)) {
        return placed(exit_slip(Rule::EXIT_HAS_NO_WAY_BACK, direction, exit), region, entry.column,
                      entry.row);
      }
    }
  }
  for (const OneWayExit& listed : table.one_way) {
    const Square here = square_of(table.area, listed.column, listed.row);
    const std::optional<Square> exit =
        grid.is_cell(here) ? grid.at(here).exits[index_of(listed.direction)] : std::nullopt;
    if (!exit || leads_back(grid, *exit, here)) {
      return placed(exit_slip(Rule::ONE_WAY_EXIT_IS_NOT_ONE, listed.direction, exit), region,
                    listed.column, listed.row);
    }
  }
  return {};
}

// The cells that can be reached from a square, by region and square index.
using Reached = std::array<std::array<bool, region_width * region_width>, area_names.size()>;

constexpr Reached reached_from(const Grid& grid, const Square& start) {
  Reached reached{};
  std::array<Square, area_names.size() * region_width * region_width> waiting{};
  std::size_t count = 0;
  const auto reach = [&](const Square& square) {
    bool& seen = reached[static_cast<std::size_t>(square.area - '0')]
                        [square_index(square.pos_x - '0', square.pos_y - '0')];
    if (!seen) {
      seen = true;
      waiting[count++] = square;
    }
  };
  if (grid.is_cell(start)) {
    reach(start);
  }
  while (count > 0) {
    // A pit or the key has no exits: the game ends there.
    for (const auto& exit : grid.at(waiting[--count]).exits) {
      if (exit) {
        reach(*exit);
      }
    }
  }
  return reached;
}

constexpr bool listed_cut_off(const RegionTable& table, int column, int row) {
  return std::ranges::any_of(table.cut_off, [&](const CutOffSquare& square) {
    return square.column == column && square.row == row;
  });
}

// Which cells of a region the start reaches, against its table's `cut_off`.
constexpr Slip reach_slip(const Grid& grid, const Reached& reached, const RegionTable& table,
                          std::size_t region) {
  const auto unreached = [&](int column, int row) {
    return !reached[region][square_index(column, row)] && !listed_cut_off(table, column, row);
  };
  for (const PlainEntry& entry : table.plain) {
    if (unreached(entry.column, entry.row)) {
      return slip(region, entry.column, entry.row, Rule::CELL_UNREACHABLE);
    }
  }
  for (const SpecialEntry& entry : table.special) {
    if (unreached(entry.column, entry.row)) {
      return slip(region, entry.column, entry.row, Rule::CELL_UNREACHABLE);
    }
  }
  for (const CutOffSquare& square : table.cut_off) {
    const Square listed = square_of(table.area, square.column, square.row);
    if (!on_grid(square.column, square.row) || !grid.is_cell(listed) ||
        reached[region][square_index(square.column, square.row)]) {
      return slip(region, square.column, square.row, Rule::CUT_OFF_SQUARE_IS_NOT_ONE);
    }
  }
  return {};
}

}  // namespace checks_detail

// The first slip in `tables`, which are indexed by area code, with the
// phrases of `catalogue` and the game starting at `start`: first the list of
// regions, then every entry on its own, then the number of cells of every
// region, then every plain cell, then the ways between cells, then which
// cells can be reached.
constexpr Slip first_slip(std::span<const RegionTable> tables,
                          std::span<const PhraseRow> catalogue = phrase_catalogue,
                          const Square& start = start_square) {
  using namespace checks_detail;
  Slip found = region_list_slip(tables);
  for (std::size_t region = 0; found.rule == Rule::NONE && region < tables.size(); ++region) {
    found = entries_slip(tables[region], region);
  }
  for (std::size_t region = 0; found.rule == Rule::NONE && region < tables.size(); ++region) {
    found = counts_slip(tables[region], region);
  }
  if (found.rule != Rule::NONE) {
    return found;
  }
  const Grid grid = grid_of(tables);
  NamesSeen names;
  for (std::size_t region = 0; found.rule == Rule::NONE && region < tables.size(); ++region) {
    found = cells_slip(grid, tables[region], region, catalogue, names);
  }
  for (std::size_t region = 0; found.rule == Rule::NONE && region < tables.size(); ++region) {
    found = ways_slip(grid, tables[region], region);
  }
  if (found.rule != Rule::NONE) {
    return found;
  }
  const Reached reached = reached_from(grid, start);
  for (std::size_t region = 0; found.rule == Rule::NONE && region < tables.size(); ++region) {
    found = reach_slip(grid, reached, tables[region], region);
  }
  return found;
}

// Instantiated with the first slip of a world, one for each kind of place:
// the one for the slip's fails to compile, naming the slip, unless there is
// none.
template <Rule rule, char area, int column, int row>
struct WorldCheck {
  static_assert(rule == Rule::NONE,
                "a table of the world breaks a rule: the WorldCheck named above gives the rule, "
                "the region's area code, and the entry's column and row");
  static constexpr bool passed = true;
};

template <Rule rule, char area, int column, int row, Direction direction, char to_area,
          int to_column, int to_row>
struct ExitCheck {
  static_assert(rule == Rule::NONE,
                "an exit of the world breaks a rule: the ExitCheck named above gives the rule, "
                "the exit's area code, column and row, its direction, and the area code, column "
                "and row it leads to");
  static constexpr bool passed = true;
};

template <Rule rule, PhraseCode code, Slot slot, char area, int column, int row>
struct PhraseCheck {
  static_assert(rule == Rule::NONE,
                "a phrase row breaks a rule: the PhraseCheck named above gives the rule, the "
                "row's code and the slot whose text is at fault, and the area code, column and "
                "row of the first square that shows it");
  static constexpr bool passed = true;
};

namespace checks_detail {
constexpr Rule rule_if(const Slip& slip, Place place) {
  return place_of(slip.rule) == place ? slip.rule : Rule::NONE;
}
}  // namespace checks_detail

template <Slip slip>
inline constexpr bool world_is_sound = WorldCheck<checks_detail::rule_if(slip, Place::ENTRY),
                                                  slip.area, slip.column, slip.row>::passed&&
    ExitCheck<checks_detail::rule_if(slip, Place::EXIT), slip.area, slip.column, slip.row,
              slip.direction, slip.leads_to.area, slip.leads_to.pos_x - '0',
              slip.leads_to.pos_y - '0'>::passed&&
        PhraseCheck<checks_detail::rule_if(slip, Place::PHRASE), slip.code, slip.slot, slip.area,
                    slip.column, slip.row>::passed;

}  // namespace verdane
