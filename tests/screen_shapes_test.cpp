// The screen checker that the fuzzer and the stream tests rely on: it must
// accept whole runs and catch every kind of malformed output.
#include "support/screen_shapes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "frontend/title_menu.hpp"

namespace verdane::testing {
namespace {

// Feeds the output in pieces of `piece` bytes. The results of feed() can be ignored because a
// fault is kept until finish(). With the default npos the first substr takes everything and `at`
// becomes npos, which ends the loop. Empty output is never fed, and finish() alone judges it. A
// `piece` of 0 would never advance.
bool well_formed(const std::string& output, std::size_t piece = std::string::npos) {
  ScreenChecker checker;
  for (std::size_t at = 0; at < output.size(); at += piece) {
    checker.feed(std::string_view(output).substr(at, piece));
  }
  return checker.finish();
}

// The first line must bring exactly one line break of its own, so breaks - 1 are added: 24 becomes
// 1 + 23. A count of 0 would wrap around, as it is unsigned.
std::string screen(const std::string& first_line, std::size_t breaks, const char* prompt) {
  return first_line + std::string(breaks - 1, '\n') + prompt;
}

// Each the screen height's line breaks before its prompt; the info screen
// one fewer.
const std::string title = screen("Verdane Demo v1.0.0\n", screen_height, "Command:");
const std::string story =
    screen("Farmin, the town that you lived in, that is \n", screen_height, "Commmand:");
const std::string cell = screen("You are standing on a dirt road.\n", screen_height, "Command:");
const std::string info = screen("                   SUBSCREEN\n", screen_height - 1, "Command:");

TEST(ScreenChecker, AcceptsWholeRunsInPiecesOfAnySize) {
  const std::string run = play_verdane_in_memory("x h x n x i x w e wwwwwswwwss nnn x hq");
  // Single bytes split every first line and prompt; at 7 bytes no piece can hold a whole 8-byte
  // "Command:". The last size gives the run in one piece.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, run.size()}) {
    EXPECT_TRUE(well_formed(run, piece)) << "pieces of " << piece;
  }
  // Input that ends at the title menu: the one line break serves both as the menu's and as the
  // closing one.
  EXPECT_TRUE(well_formed(title + "\n"));
  EXPECT_TRUE(well_formed(title + "\n" + story + cell + info + cell + "\n"));
}

TEST(ScreenChecker, CatchesMalformedOutput) {
  // The checker stops at its first fault, so each entry keeps what comes before its slip well
  // formed.
  const std::vector<std::pair<std::string, std::string>> faults = {
      {"", "nothing at all"},
      {title, "no line break after the last prompt"},
      {title + "\n\n", "two line breaks after the title screen"},
      {title + story, "the title menu's line break is missing"},
      {title + "\n" + story + cell + "\n\n", "two closing line breaks"},
      {title + "\n" + story + cell + "\n" + cell + "\n", "output after the closing line break"},
      {title + "\n" + story + screen("You are standing here.\n", 23, "Command:") + "\n",
       "a cell screen one line short"},
      {title + "\n" + story + screen("You are standing here.\n", 25, "Command:") + "\n",
       "a cell screen one line long"},
      {title + "\n" + story + cell + info.substr(0, info.size() - 8) + "\n" + "Command:\n",
       "an info screen of 24 lines"},
      {title + "\n" + story + cell + "ERROR QUITING" + title + "\n", "an undefined square"},
      {title + "\n" + info + "\n", "the info screen straight after the title menu"},
      {title + "\n" + story + title + "\n", "the title screen straight after the story"},
      {title + "\n" + screen("Something else\n", 24, "Command:") + "\n", "an unknown screen"},
      {title + "\n" + story.substr(0, 200), "a run cut off inside a screen"},
  };
  for (const auto& [output, what] : faults) {
    EXPECT_FALSE(well_formed(output)) << what;
  }
}

}  // namespace
}  // namespace verdane::testing
