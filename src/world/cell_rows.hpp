// The rows the region tables are written in, and how a row's exits are read.
//
// A plain cell's row gives its column and row, its stand and side phrases,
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

struct PlainRow {
  int column;
  int row;
  PhraseCode stand;
  PhraseCode north;
  PhraseCode east;
  PhraseCode south;
  PhraseCode west;
  std::string_view exits;
};

struct SpecialRow {
  int column;
  int row;
  CellKind kind;  // PIT or KEY
};

struct RegionTable {
  char area;
  std::span<const PlainRow> plain;
  std::span<const SpecialRow> special;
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
  if (text.starts_with("to ")) {
    text.remove_prefix(3);
    if (text.starts_with("Outside ")) {
      result.far_target.area = OUTSIDE;
      text.remove_prefix(8);
    } else if (text.starts_with("Dungeon 1 ")) {
      result.far_target.area = DUNGEON_1;
      text.remove_prefix(10);
    } else {
      return result;
    }
    if (text.size() < 3 || !is_digit(text[0]) || text[1] != ',' || !is_digit(text[2])) {
      return result;
    }
    result.far_target.pos_x = text[0];
    result.far_target.pos_y = text[2];
    result.far_direction = last;
    text.remove_prefix(3);
  }
  result.prompt = result.exit;
  if (text.starts_with("; prompts: ")) {
    text.remove_prefix(11);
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
