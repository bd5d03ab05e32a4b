// The entries the region tables are written in, and how an entry's exits are
// read.
//
// A plain cell's entry gives its column and row, its stand and side phrases,
// and its exits written as a person would: "N E S W", "none",
// "N E S to Dungeon 1 5,9" (the last direction listed leads to that square),
// or "S W; prompts: W only" (the screen offers fewer directions than work).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "world/phrases.hpp"
#include "world/world.hpp"

namespace verdane {

struct PlainEntry {
  int column;
  int row;
  PhraseCode stand;
  PhraseCode north;
  PhraseCode east;
  PhraseCode south;
  PhraseCode west;
  std::string_view exits;
};

struct SpecialEntry {
  int column;
  int row;
  CellKind kind;  // PIT or KEY
};

// How many cells of each kind a region was designed with; the build fails
// when its table lists another number.
struct DesignedCells {
  std::size_t plain;
  std::size_t pits;
  std::size_t keys;
};

// An exit that leads on with no way back: the square it leads to has no
// exit back to this one.
struct OneWayExit {
  int column;
  int row;
  Direction direction;
};

// A square the player cannot reach from the start of the game.
struct CutOffSquare {
  int column;
  int row;
};

struct RegionTable {
  char area;
  std::span<const PlainEntry> plain;
  std::span<const SpecialEntry> special;
  DesignedCells designed;
  std::span<const OneWayExit> one_way = {};
  std::span<const CutOffSquare> cut_off = {};
};

// What an exits text says.
struct Exits {
  bool well_formed = false;
  std::array<bool, 4> exit{};
  std::array<bool, 4> prompt{};
  // The one exit that leads somewhere other than the neighbouring square.
  std::optional<Direction> far_direction;
  Square far_target{};
};

namespace exits_detail {

constexpr std::optional<Direction> direction_of_letter(char letter) {
  switch (letter) {
    case 'N':
      return Direction::NORTH;
    case 'E':
      return Direction::EAST;
    case 'S':
      return Direction::SOUTH;
    case 'W':
      return Direction::WEST;
    default:
      return std::nullopt;
  }
}

// Reads "N E S" into `set`, stopping at the first word that is not a
// direction letter; returns what is left, or nothing if no letter was read.
constexpr std::optional<std::string_view> read_directions(std::string_view text,
                                                          std::array<bool, 4>& set,
                                                          std::optional<Direction>& last) {
  bool any = false;
  while (!text.empty()) {
    const auto direction = direction_of_letter(text.front());
    if (!direction || (text.size() > 1 && text[1] != ' ' && text[1] != ';')) {
      break;
    }
    set[index_of(*direction)] = true;
    last = direction;
    any = true;
    text.remove_prefix(1);
    if (text.starts_with(' ')) {
      text.remove_prefix(1);
    }
  }
  if (!any) {
    return std::nullopt;
  }
  return text;
}

constexpr bool is_digit(char ch) {
  return ch >= '0' && ch <= '9';
}

// "Outside 0,9" and the like: a region's name, a space, column and row.
constexpr std::optional<Square> read_square(std::string_view text) {
  for (std::size_t region = 0; region < area_names.size(); ++region) {
    const std::string_view name = area_names[region];
    if (text.size() == name.size() + 4 && text.starts_with(name) && text[name.size()] == ' ') {
      const std::string_view at = text.substr(name.size() + 1);
      if (is_digit(at[0]) && at[1] == ',' && is_digit(at[2])) {
        return Square{area_code(region), at[0], at[2]};
      }
    }
  }
  return std::nullopt;
}

}  // namespace exits_detail

constexpr Exits read_exits(std::string_view text) {
  using namespace exits_detail;
  Exits result;
  if (text == "none") {
    result.well_formed = true;
    return result;
  }
  std::optional<Direction> last;
  auto rest = read_directions(text, result.exit, last);
  if (!rest) {
    return result;
  }
  text = *rest;
  // The square a far exit leads to runs up to the prompts, if any.
  constexpr std::string_view prompts_mark = "; prompts: ";
  const std::size_t prompts_at = text.find(prompts_mark);
  if (text.starts_with("to ")) {
    const auto target = read_square(text.substr(
        3, prompts_at == std::string_view::npos ? std::string_view::npos : prompts_at - 3));
    if (!target) {
      return result;
    }
    result.far_target = *target;
    result.far_direction = last;
    text.remove_prefix(prompts_at == std::string_view::npos ? text.size() : prompts_at);
  }
  result.prompt = result.exit;
  if (text.starts_with(prompts_mark)) {
    text.remove_prefix(prompts_mark.size());
    result.prompt = {};
    std::optional<Direction> unused;
    rest = read_directions(text, result.prompt, unused);
    if (!rest || *rest != "only") {
      return result;
    }
    text = {};
  }
  result.well_formed = text.empty();
  return result;
}

}  // namespace verdane
