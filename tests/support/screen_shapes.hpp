// Reads the output of a whole run and checks that it is a sequence of whole
// screens of the game's shapes: each screen starts with one of the known
// first lines, puts its prompt after exactly 24 line breaks (23 for the info
// screen), and follows a screen that may lead to it; the run ends with one line
// break after its last prompt. "ERROR QUITING" (an undefined square) is a
// fault. Output can be fed in pieces of any size, so that runs far larger
// than memory can be checked as they stream past.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace verdane::testing {

enum class ScreenKind { NONE, TITLE, STORY, HELP, CELL, INFO_SCREEN, PIT, KEY };

class ScreenChecker {
 public:
  // Takes the next piece of output; false once a fault has been found.
  bool feed(std::string_view piece);
  // After the last piece: true if the whole output was well formed.
  bool finish();

  const std::string& fault() const { return fault_; }
  std::size_t screens() const { return screens_; }

 private:
  bool take_screens();
  bool fail(std::string message, std::size_t at);  // at: into pending_

  std::string pending_;                     // output not yet checked
  std::size_t offset_ = 0;                  // of pending_ in the whole output
  ScreenKind previous_ = ScreenKind::NONE;  // the last whole screen
  bool expect_break_ = false;               // the title menu's line break is due
  bool closed_ = false;                     // the closing line break has been seen
  std::size_t screens_ = 0;
  std::string fault_;
};

}  // namespace verdane::testing
