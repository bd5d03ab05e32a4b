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

// Cuts `output` into pieces of `piece` bytes and returns the final verdict. What `feed` returns
// can go unused, because the checker keeps its first fault and `finish` reports it. `piece` must
// not be 0, or the loop would not advance; the default takes everything in one pass.
bool well_formed(const std::string& output, std::size_t piece = std::string::npos) {
  ScreenChecker checker;
  for (std::size_t at = 0; at < output.size(); at += piece) {
    checker.feed(std::string_view(output).substr(at, piece));
  }
  return checker.finish();
}

// `first_line` brings its own line break, so `breaks - 1` more make up the total: for 24, one in
// the first line and 23 after it. `breaks` must be at least 1, as 0 would wrap around to a huge
// count.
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
  // Single bytes cut every first line and prompt apart, so the checker has to carry an unfinished
  // screen from one `feed` to the next.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, run.size()}) {
    EXPECT_TRUE(well_formed(run, piece)) << "pieces of " << piece;
  }
  // A run may end at the title, whose own line break then also closes the output; after a cell the
  // closing break is a separate one.
  EXPECT_TRUE(well_formed(title + "\n"));
  EXPECT_TRUE(well_formed(title + "\n" + story + cell + info + cell + "\n"));
}

// Each fault for its own reason, whatever the screen's height; a fault of a
// screen's shape names the file that holds the shapes.
TEST(ScreenChecker, CatchesMalformedOutput) {
  // The message puts the words "line breaks" after the count it found, not after the count it
  // needs, so these match only the count found.
  const std::string short_by_one = std::to_string(screen_height - 1) + " line breaks";
  const std::string long_by_one = std::to_string(screen_height + 1) + " line breaks";
  // The last row is cut inside the story's first line: 38 of the screen's 77 characters are kept,
  // and that line alone has 45. The checker takes this for a screen still arriving, until `finish`
  // is called.
  const struct {
    std::string output;
    const char* what;
    std::string fault;
  } faults[] = {
      {"", "nothing at all", "does not end with one line break"},
      {title, "no line break after the last prompt", "does not end with one line break"},
      {title + "\n\n", "two line breaks after the title screen", "a line break where a screen"},
      {title + story, "the title menu's line break is missing", "no line break after the title"},
      {title + "\n" + story + cell + "\n\n", "two closing line breaks", "output after the closing"},
      {title + "\n" + story + cell + "\n" + cell + "\n", "output after the closing line break",
       "output after the closing"},
      {title + "\n" + story + screen("You are standing here.\n", screen_height - 1, "Command:") +
           "\n",
       "a cell screen one line short", short_by_one},
      {title + "\n" + story + screen("You are standing here.\n", screen_height + 1, "Command:") +
           "\n",
       "a cell screen one line long", long_by_one},
      {title + "\n" + story + cell +
           screen("                   SUBSCREEN\n", screen_height, "Command:") + "\n",
       "an info screen as tall as the others", std::to_string(screen_height) + " line breaks"},
      {title + "\n" + story + cell + "ERROR QUITING" + title + "\n", "an undefined square",
       "ERROR QUITING"},
      {title + "\n" + info + "\n", "the info screen straight after the title menu",
       "cannot follow"},
      {title + "\n" + story + title + "\n", "the title screen straight after the story",
       "cannot follow"},
      {title + "\n" + screen("Something else\n", screen_height, "Command:") + "\n",
       "an unknown screen", "none of the known first lines"},
      {title + "\n" + story.substr(0, story.size() / 2), "a run cut off inside a screen",
       "ends inside a screen"},
  };
  for (const auto& c : faults) {
    ScreenChecker checker;
    checker.feed(c.output);
    // `finish` has to run before `fault` is read: a missing last line break or a cut-off screen is
    // recorded only there.
    EXPECT_FALSE(checker.finish()) << c.what;
    EXPECT_NE(checker.fault().find(c.fault), std::string::npos)
        << c.what << ": " << checker.fault();
    // The plural matters: "does not end with one line break" concerns the end of the run and names
    // no file.
    const bool of_a_shape = c.fault.ends_with("line breaks") || c.fault == "cannot follow" ||
                            c.fault == "none of the known first lines";
    EXPECT_EQ(checker.fault().find("support/screen_shapes.cpp") != std::string::npos, of_a_shape)
        << c.what << ": " << checker.fault();
  }
}

}  // namespace
}  // namespace verdane::testing
