// The page's on-screen keys, from the table of keys: the build runs this
// beside the game and writes the keys into the page. One line per key, in
// the order of a square's keys and then the title menu's: its letter as
// typed, a tab, and what a screen reader calls it ("N: North, or a new
// game"); then "square", a tab, and the line of its key that ends a game,
// which every square's screen shows (the page knows a square by it); then
// "how", a tab, and what a square's keys do, for the page's line on how to
// play.
#include <unistd.h>

#include <string>
#include <string_view>

#include "game/keys.hpp"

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
  for (const verdane::Key& key : verdane::keys) {
    if (key.screen == verdane::KeyScreen::SQUARE && key.action == verdane::KeyAction::END_GAME) {
      text += "square\t";
      text += key.shows;
      text += "\n";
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
