// The page's on-screen keys, from the table of keys: the build runs this
// beside the game and writes the keys into the page. One line per key, in
// the order of a square's keys and then the title menu's: its letter as
// typed, a tab, and what a screen reader calls it ("N: North, or a new
// game"); then for the title menu and for a square: "title" or "square", a
// tab, a line that screen alone shows (the line of its first key; on a
// square, of the key that ends a game, which every square shows), a tab,
// and the letters of its keys (the page knows the screen by that line, and
// dims the keys it does not take); then for each of a square's keys,
// "offer", a tab, its letter, a tab, and the line that offers it (brief
// speech says them as one line); then "how", a tab, and what a square's
// keys do, for the page's line on how to play.
#include <unistd.h>

#include <string>
#include <string_view>
#include <tuple>

#include "world/keys.hpp"

namespace {

std::string page_keys() {
  std::string letters;
  for (const verdane::KeyScreen screen :
       {verdane::KeyScreen::SQUARE, verdane::KeyScreen::TITLE_MENU}) {
    for (const verdane::Key& key : verdane::keys) {
      if (key.screen == screen && letters.find(key.letter) == std::string::npos) {
        letters += key.letter;
      }
    }
  }
  std::string text;
  for (const char letter : letters) {
    std::string name;
    for (const verdane::KeyScreen screen :
         {verdane::KeyScreen::SQUARE, verdane::KeyScreen::TITLE_MENU}) {
      for (const verdane::Key& key : verdane::keys) {
        if (key.screen == screen && key.letter == letter &&
            name.find(key.name) == std::string::npos) {
          name += name.empty() ? "" : ", or ";
          name += key.name;
        }
      }
    }
    text += static_cast<char>(letter - 'A' + 'a');
    text += '\t';
    text += letter;
    text += ": " + name + "\n";
  }
  for (const auto& [name, screen, action] :
       {std::tuple{"title", verdane::KeyScreen::TITLE_MENU, verdane::KeyAction::NEW_GAME},
        std::tuple{"square", verdane::KeyScreen::SQUARE, verdane::KeyAction::END_GAME}}) {
    std::string typed;
    std::string_view shows;
    for (const verdane::Key& key : verdane::keys) {
      if (key.screen == screen) {
        typed += static_cast<char>(key.letter - 'A' + 'a');
        shows = key.action == action ? key.shows : shows;
      }
    }
    text += name;
    text += '\t';
    text += shows;
    text += '\t';
    text += typed;
    text += '\n';
  }
  for (const verdane::Key& key : verdane::keys) {
    if (key.screen == verdane::KeyScreen::SQUARE) {
      text += "offer\t";
      text += key.letter;
      text += '\t';
      text += key.shows;
      text += '\n';
    }
  }
  text += "how\t";
  text += verdane::key_line(verdane::KeyScreen::SQUARE).view();
  text += "\n";
  return text;
}

}  // namespace

// Written with the one call the page's system answers for output, as the
// game's console writes.
int main() {
  const std::string text = page_keys();
  return write(1, text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1;
}
