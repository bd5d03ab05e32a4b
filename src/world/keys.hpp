// Every key that does something of its own: on the title menu and on a
// square of the world. The title menu and the game loop act on a key by
// this table, a square's screen offers its keys with the lines it gives,
// and the help that --help prints lists it; a key is taken in either case.
// Keys next to each other that do the same are listed as one ("N E S W
// walk").
//
// A new key shown on every square costs its row here (its line comes after
// those above it on every square's screen), its action in the game loop,
// and one command that gives every expected screen the line (here after
// the Quit line):
//   tools/repad_screens.py --add-line "Type 'Q' to QUIT" "Type 'H' for Help"
//   tests/transcripts/*.screens tests/cells/every_cell.screens
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "world/fixed_text.hpp"
#include "world/world.hpp"

namespace verdane {

// Where a key is read.
enum class KeyScreen : std::uint8_t { TITLE_MENU, SQUARE };

enum class KeyAction : std::uint8_t {
  NEW_GAME,
  HELP_PAGE,
  LEAVE,
  NORTH,
  EAST,
  SOUTH,
  WEST,
  INFO,
  END_GAME,
};

struct Key {
  KeyScreen screen;
  char letter;  // upper case; the lower case letter does the same
  KeyAction action;
  std::string_view does;   // what the help that --help prints says it does
  std::string_view shows;  // the line of its screen that offers it, if any
                           // (on a square: the directions where they are
                           // exits, the others on every square)
  std::string_view name;   // what the page's on-screen key says it does
};

// clang-format off
inline constexpr std::array<Key, 9> keys = {{
//   screen                 key  action              does                 shows                    name
    {KeyScreen::TITLE_MENU, 'N', KeyAction::NEW_GAME,  "new game",          "Type 'N' for New Game", "a new game"},
    {KeyScreen::TITLE_MENU, 'H', KeyAction::HELP_PAGE, "help page",         "Type 'H' for Help",     "Help"},
    {KeyScreen::TITLE_MENU, 'Q', KeyAction::LEAVE,     "leave the program", "Type 'Q' to Quit",      "Quit"},
    {KeyScreen::SQUARE,     'N', KeyAction::NORTH,     "walk",              "Type 'N' to go North",  "North"},
    {KeyScreen::SQUARE,     'E', KeyAction::EAST,      "walk",              "Type 'E' to go East",   "East"},
    {KeyScreen::SQUARE,     'S', KeyAction::SOUTH,     "walk",              "Type 'S' to go South",  "South"},
    {KeyScreen::SQUARE,     'W', KeyAction::WEST,      "walk",              "Type 'W' to go West",   "West"},
    {KeyScreen::SQUARE,     'I', KeyAction::INFO,      "info screen",       "Type 'I' for Info",     "Info"},
    {KeyScreen::SQUARE,     'Q', KeyAction::END_GAME,  "end the game",      "Type 'Q' to QUIT",      "Quit"},
}};
// clang-format on

namespace keys_detail {

constexpr char lower_case(char letter) {
  return static_cast<char>(letter - 'A' + 'a');
}

// By screen and character: 0 for a key that does nothing, else the action
// plus one. Made once from the table, so that a key is looked up at once.
using ActionTable = std::array<std::array<std::uint8_t, 256>, 2>;

constexpr ActionTable action_table_of(std::span<const Key> table) {
  ActionTable actions{};
  for (const Key& key : table) {
    const auto action = static_cast<std::uint8_t>(static_cast<std::uint8_t>(key.action) + 1U);
    auto& row = actions[static_cast<std::size_t>(key.screen)];
    row[static_cast<unsigned char>(key.letter)] = action;
    row[static_cast<unsigned char>(lower_case(key.letter))] = action;
  }
  return actions;
}

constexpr ActionTable action_table = action_table_of(keys);

}  // namespace keys_detail

// Every rule the table of keys keeps, in the order they are checked.
enum class KeyRule : std::uint8_t {
  NONE,
  // A key is written as its upper case letter, A to Z.
  LETTER_NOT_UPPER_CASE,
  // A letter does one thing on a screen: it is listed once there.
  LETTER_LISTED_TWICE,
  // The lower case letter does what the upper case one does.
  LOWER_CASE_DOES_OTHERWISE,
};

// The first slip in a table of keys: the rule, the screen and the letter as
// written.
struct KeySlip {
  KeyRule rule = KeyRule::NONE;
  KeyScreen screen = KeyScreen::TITLE_MENU;
  char letter = ' ';
};

constexpr KeySlip first_key_slip(std::span<const Key> table) {
  for (const Key& key : table) {
    if (key.letter < 'A' || key.letter > 'Z') {
      return {KeyRule::LETTER_NOT_UPPER_CASE, key.screen, key.letter};
    }
  }
  for (std::size_t i = 0; i < table.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (table[j].screen == table[i].screen && table[j].letter == table[i].letter) {
        return {KeyRule::LETTER_LISTED_TWICE, table[i].screen, table[i].letter};
      }
    }
  }
  const keys_detail::ActionTable actions = keys_detail::action_table_of(table);
  for (const Key& key : table) {
    const auto& row = actions[static_cast<std::size_t>(key.screen)];
    if (row[static_cast<unsigned char>(keys_detail::lower_case(key.letter))] !=
        row[static_cast<unsigned char>(key.letter)]) {
      return {KeyRule::LOWER_CASE_DOES_OTHERWISE, key.screen, key.letter};
    }
  }
  return {};
}

// Instantiated with the first slip of a table of keys: fails to compile,
// naming the slip's rule, screen and letter, unless there is none.
template <KeyRule rule, KeyScreen screen, char letter>
struct KeyCheck {
  static_assert(rule == KeyRule::NONE,
                "the table of keys breaks a rule: the KeyCheck named above gives the rule, "
                "the screen and the letter");
  static constexpr bool passed = true;
};

template <KeySlip slip>
inline constexpr bool keys_are_sound = KeyCheck<slip.rule, slip.screen, slip.letter>::passed;

static_assert(keys_are_sound<first_key_slip(keys)>);

// The direction a key walks, if it walks.
constexpr std::optional<Direction> direction_of(KeyAction action) {
  switch (action) {
    case KeyAction::NORTH:
      return Direction::NORTH;
    case KeyAction::EAST:
      return Direction::EAST;
    case KeyAction::SOUTH:
      return Direction::SOUTH;
    case KeyAction::WEST:
      return Direction::WEST;
    default:
      return std::nullopt;
  }
}

// How many lines every square's screen shows for its keys, whatever its
// exits: those of the keys that do not walk.
constexpr std::size_t lines_on_every_square(std::span<const Key> table = keys) {
  std::size_t count = 0;
  for (const Key& key : table) {
    count += key.screen == KeyScreen::SQUARE && !key.shows.empty() && !direction_of(key.action)
                 ? 1U
                 : 0U;
  }
  return count;
}

// What `typed` does on `screen`, if anything: the letter in either case.
constexpr std::optional<KeyAction> action_of(KeyScreen screen, char typed) {
  const std::uint8_t entry = keys_detail::action_table[static_cast<std::size_t>(screen)]
                                                      [static_cast<unsigned char>(typed)];
  if (entry == 0) {
    return std::nullopt;
  }
  return static_cast<KeyAction>(entry - 1);
}

// The keys of `screen` as one line of text, each group of keys that do the
// same followed by what they do: "N new game, H help page, Q leave the
// program". `open` and `close` stand around each letter (a backquote each
// for Markdown).
constexpr FixedText<128> key_line(KeyScreen screen, std::string_view open = "",
                                  std::string_view close = "") {
  FixedText<128> line;
  bool first = true;
  std::string_view previous_does;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Key& key = keys[i];
    if (key.screen != screen) {
      continue;
    }
    if (!first) {
      line.add(previous_does == key.does ? " " : ", ");
    }
    line.add(open);
    line.add({&key.letter, 1});
    line.add(close);
    const bool group_ends =
        i + 1 == keys.size() || keys[i + 1].screen != screen || keys[i + 1].does != key.does;
    if (group_ends) {
      line.add(" ");
      line.add(key.does);
    }
    first = false;
    previous_does = key.does;
  }
  return line;
}

}  // namespace verdane
