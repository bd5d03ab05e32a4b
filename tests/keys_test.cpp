// The table of keys against every other place that lists them: the help
// the program prints is made from it; the README's key table, the manual
// page's KEYS section and the browser page's on-screen keys are written by
// hand, and must name the same keys, each on its own screen.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/keys.hpp"

namespace verdane {
namespace {

std::string file_text(const std::string& path) {
  std::ifstream file(path);
  std::stringstream whole;
  whole << file.rdbuf();
  return whole.str();
}

std::set<char> letters_of(KeyScreen screen) {
  std::set<char> letters;
  for (const Key& key : keys) {
    if (key.screen == screen) {
      letters.insert(key.letter);
    }
  }
  return letters;
}

TEST(Keys, TheReadmeListsEachScreensKeysAsTheTableDoes) {
  const std::string readme = file_text(VERDANE_SOURCE_DIR "/README.md");
  for (const KeyScreen screen : {KeyScreen::TITLE_MENU, KeyScreen::SQUARE}) {
    const std::string line(key_line(screen, "`", "`").view());
    EXPECT_NE(readme.find("| " + line + " |"), std::string::npos)
        << "README.md's table of keys lacks the row \"" << line
        << "\" (from the table of keys, src/game/keys.hpp)";
  }
}

// The letters the manual page gives in a subsection of KEYS: those of its
// ".B N" and ".BR N \", \" E" lines.
std::set<char> manual_letters(const std::string& page, const std::string& subsection) {
  std::set<char> letters;
  const std::size_t start = page.find(".SS \"" + subsection + "\"");
  if (start == std::string::npos) {
    return letters;
  }
  const std::size_t end = page.find("\n.S", start + 1);
  std::istringstream lines(page.substr(start, end - start));
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(".B ") || line.starts_with(".BR ")) {
      for (std::size_t at = line.find(' '); at + 1 < line.size(); ++at) {
        const bool alone = (at + 2 == line.size() || line[at + 2] == ' ') && line[at] == ' ';
        if (alone && line[at + 1] >= 'A' && line[at + 1] <= 'Z') {
          letters.insert(line[at + 1]);
        }
      }
    }
  }
  return letters;
}

TEST(Keys, TheManualPageGivesEachScreensKeys) {
  const std::string page = file_text(VERDANE_SOURCE_DIR "/docs/verdane.6.in");
  EXPECT_EQ(manual_letters(page, "Title menu"), letters_of(KeyScreen::TITLE_MENU))
      << "docs/verdane.6.in, KEYS, \"Title menu\"";
  EXPECT_EQ(manual_letters(page, "A square of the world"), letters_of(KeyScreen::SQUARE))
      << "docs/verdane.6.in, KEYS, \"A square of the world\"";
}

TEST(Keys, ThePageHasAnOnScreenKeyForEveryKeyAndContinue) {
  const std::string page = file_text(VERDANE_SOURCE_DIR "/web/index.html");
  std::set<char> on_screen;
  const std::string mark = "data-key=\"";
  for (std::size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at + 1)) {
    on_screen.insert(page[at + mark.size()]);
  }
  std::set<char> wanted = {'c'};  // Continue: any key goes on from a screen that waits
  for (const Key& key : keys) {
    wanted.insert(static_cast<char>(key.letter - 'A' + 'a'));
  }
  EXPECT_EQ(on_screen, wanted) << "web/index.html's on-screen keys (data-key)";
}

}  // namespace
}  // namespace verdane
