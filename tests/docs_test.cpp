// The screen's height as the prose gives it: the README, the manual page,
// CONTRIBUTING and the package's description (in CMakeLists.txt) say how
// many lines a screen has and a terminal needs, written by hand. Every
// "NN-line", "NN lines" and "NN line breaks" there is the height.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "console/console.hpp"
#include "support/file_text.hpp"

namespace verdane {
namespace {

TEST(Docs, EveryCountOfLinesIsTheScreensHeight) {
  // Two digits, not part of a longer number ("10,000 lines" is a game, not
  // a screen).
  const std::regex count(R"((^|[^0-9,.])([0-9]{2})( line breaks|-line|[ \n]lines?\b))");
  std::size_t found = 0;
  for (const char* name : {"README.md", "CONTRIBUTING.md", "docs/verdane.6.in", "CMakeLists.txt"}) {
    const std::string text = file_text(std::string(VERDANE_SOURCE_DIR "/") + name);
    ASSERT_FALSE(text.empty()) << name;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), count);
         match != std::sregex_iterator(); ++match) {
      const std::size_t number = std::stoul((*match)[2]);
      const bool breaks = (*match)[3] == " line breaks";
      EXPECT_EQ(number, breaks ? screen_height : screen_height + 1)
          << name << ": \"" << (*match)[0] << "\" (screen_height in src/console/console.hpp is "
          << screen_height << " line breaks, a screen of " << screen_height + 1 << " lines)";
      ++found;
    }
  }
  EXPECT_GE(found, 8U) << "the prose no longer gives the height where it did";
}

}  // namespace
}  // namespace verdane
