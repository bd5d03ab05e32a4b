// The table of keys against every other place that lists them: the help
// the program prints and the browser page's on-screen keys are made from
// it; the README's key table and the manual page's KEYS section are written
// by hand, and must name the same keys, each on its own screen.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "frontend/title_menu.hpp"
#include "support/file_text.hpp"
#include "world/keys.hpp"
#include "world/world.hpp"

namespace verdane {
namespace {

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
        << "\" (from the table of keys, src/world/keys.hpp)";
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

TEST(Keys, ThePageGetsAnOnScreenKeyForEveryLetterNamedAsTheTableDoes) {
  // The page's build writes the keys page_keys prints: a line per letter,
  // "n<tab>N: North, or a new game", then for the title menu and a square a
  // line that screen alone shows and its keys, then a square's offers, then
  // the line on what a square's keys do.
  std::map<char, std::string> printed;
  std::string how;
  std::map<std::string, std::pair<std::string, std::string>> screens;
  std::string offers;
  FILE* pipe = popen(VERDANE_PAGE_KEYS, "r");
  ASSERT_NE(pipe, nullptr);
  std::string text;
  std::array<char, 256> chunk{};
  for (std::size_t got = 0; (got = fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) {
    text.append(chunk.data(), got);
  }
  ASSERT_EQ(pclose(pipe), 0);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    if (line.starts_with("how\t")) {
      how = line.substr(tab + 1);
    } else if (line.starts_with("offer\t")) {
      offers += line.substr(tab + 1) + "\n";
    } else if (line.starts_with("square\t") || line.starts_with("title\t")) {
      const std::size_t keys_at = line.find('\t', tab + 1);
      ASSERT_NE(keys_at, std::string::npos) << line;
      screens[line.substr(0, tab)] = {line.substr(tab + 1, keys_at - tab - 1),
                                      line.substr(keys_at + 1)};
    } else {
      ASSERT_EQ(tab, 1U) << line;
      EXPECT_TRUE(printed.emplace(line[0], line.substr(tab + 1)).second) << "twice: " << line;
    }
  }
  std::set<char> letters;
  for (const Key& key : keys) {
    const char typed = static_cast<char>(key.letter - 'A' + 'a');
    letters.insert(typed);
    ASSERT_EQ(printed.count(typed), 1U) << "no on-screen key for " << key.letter;
    const std::string& name = printed[typed];
    EXPECT_TRUE(name.starts_with(std::string{key.letter} + ": ")) << name;
    EXPECT_NE(name.find(key.name), std::string::npos) << name << " lacks " << key.name;
  }
  EXPECT_EQ(printed.size(), letters.size());
  EXPECT_EQ(how, key_line(KeyScreen::SQUARE).view());
  // A square's offers, for brief speech: each key's letter and line, in
  // the table's order.
  std::string offered;
  for (const Key& key : keys) {
    if (key.screen == KeyScreen::SQUARE) {
      offered += std::string{key.letter} + "\t" + std::string{key.shows} + "\n";
    }
  }
  EXPECT_EQ(offers, offered);
  // The keys of each screen, as the table gives them.
  for (const auto& [name, screen] :
       {std::pair{"title", KeyScreen::TITLE_MENU}, std::pair{"square", KeyScreen::SQUARE}}) {
    std::string typed;
    for (const Key& key : keys) {
      typed += key.screen == screen ? std::string{static_cast<char>(key.letter - 'A' + 'a')} : "";
    }
    EXPECT_EQ(screens[name].second, typed) << "the keys of the " << name;
  }
  // The page knows the title by its line, and a square by its own: every
  // plain cell's screen shows that line, and no other screen shows either.
  const std::string& title = screens["title"].first;
  ASSERT_FALSE(title.empty());
  EXPECT_NE(play_verdane_in_memory("").find("\n" + title + "\n"), std::string::npos);
  const std::string& square = screens["square"].first;
  ASSERT_FALSE(square.empty());
  std::size_t squares = 0;
  for (std::size_t region = 0; region < regions(); ++region) {
    for (char row = '0'; row <= '9'; ++row) {
      for (char column = '0'; column <= '9'; ++column) {
        const Cell& cell = cell_at(area_code(region), column, row);
        if (cell.kind == CellKind::PLAIN) {
          EXPECT_NE(screen_of(cell).find("\n" + square + "\n"), std::string_view::npos)
              << "the square " << area_code(region) << " " << column << "," << row;
          EXPECT_EQ(screen_of(cell).find(title), std::string_view::npos)
              << "the square " << area_code(region) << " " << column << "," << row;
          ++squares;
        }
      }
    }
  }
  EXPECT_GT(squares, 0U);
  for (const char* typed : {"", "h\n", "n\n", "n\nx\ni\n"}) {
    const std::string shown = play_verdane_in_memory(typed);
    const std::size_t last_screen = shown.rfind("Command:", shown.size() - 10);
    const std::size_t from = last_screen == std::string::npos ? 0 : last_screen;
    EXPECT_EQ(shown.find(square, from), std::string::npos)
        << "the line of a square on the screen after '" << typed << "'";
    EXPECT_TRUE(std::string_view(typed).empty() || shown.find(title, from) == std::string::npos)
        << "the line of the title on the screen after '" << typed << "'";
  }
}

TEST(Keys, TheHelpPageNamesTheKeysOfASquareThatDoMoreThanWalk) {
  // The help page is the design's own text; it names I and Q by letter, and
  // the walking keys by example.
  const std::string help = play_verdane_in_memory("h\n");
  const std::size_t start = help.find("HELP PAGE");
  ASSERT_NE(start, std::string::npos);
  for (const Key& key : keys) {
    if (key.screen == KeyScreen::SQUARE && key.does != "walk") {
      EXPECT_NE(help.find(std::string("Type ") + key.letter + " ", start), std::string::npos)
          << "the help page does not name " << key.letter << " (" << key.does << ")";
    }
  }
}

}  // namespace
}  // namespace verdane
