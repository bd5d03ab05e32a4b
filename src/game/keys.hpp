// Every key that does something of its own: on the title menu and on a
// square of the world. The title menu and the game loop act on a key by
// this table, and the help that --help prints lists it; a key is taken in
// either case. Keys next to each other that do the same are listed as one
// ("N E S W walk").
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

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
  std::string_view does;
};

// clang-format off
inline constexpr std::array<Key, 9> keys = {{
    {KeyScreen::TITLE_MENU, 'N', KeyAction::NEW_GAME,  "new game"},
    {KeyScreen::TITLE_MENU, 'H', KeyAction::HELP_PAGE, "help page"},
    {KeyScreen::TITLE_MENU, 'Q', KeyAction::LEAVE,     "leave the program"},
    {KeyScreen::SQUARE,     'N', KeyAction::NORTH,     "walk"},
    {KeyScreen::SQUARE,     'E', KeyAction::EAST,      "walk"},
    {KeyScreen::SQUARE,     'S', KeyAction::SOUTH,     "walk"},
    {KeyScreen::SQUARE,     'W', KeyAction::WEST,      "walk"},
    {KeyScreen::SQUARE,     'I', KeyAction::INFO,      "info screen"},
    {KeyScreen::SQUARE,     'Q', KeyAction::END_GAME,  "end the game"},
}};
// clang-format on

namespace keys_detail {

// By screen and character: 0 for a key that does nothing, else the action
// plus one. Made once from the table, so that a key is looked up at once.
constexpr auto action_table = [] {
  std::array<std::array<std::uint8_t, 256>, 2> table{};
  for (const Key& key : keys) {
    const auto action = static_cast<std::uint8_t>(static_cast<std::uint8_t>(key.action) + 1U);
    auto& row = table[static_cast<std::size_t>(key.screen)];
    row[static_cast<unsigned char>(key.letter)] = action;
    row[static_cast<unsigned char>(key.letter - 'A' + 'a')] = action;
  }
  return table;
}();

}  // namespace keys_detail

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
template <std::size_t size = 128>
struct KeyLine {
  std::array<char, size> chars{};
  std::size_t length = 0;

  constexpr void add(std::string_view text) {
    for (const char ch : text) {
      chars[length++] = ch;
    }
  }
  [[nodiscard]] constexpr std::string_view view() const { return {chars.data(), length}; }
};

constexpr KeyLine<> key_line(KeyScreen screen, std::string_view open = "",
                             std::string_view close = "") {
  KeyLine<> line;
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
