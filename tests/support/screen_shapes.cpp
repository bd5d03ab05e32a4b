/*
 * Checks a run's output as it arrives, screen by screen, against a table of known shapes and the
 * order in which they may follow each other. Each piece is added to the pending text, from which
 * whole screens and the line breaks between them are taken off the front; an unfinished screen
 * stays there for the next piece. The first fault is kept and stops the checking. Whether the run
 * ended properly can only be judged once no more output comes, so `finish` belongs after the last
 * `feed`.
 */
#include "support/screen_shapes.hpp"

#include <algorithm>
#include <array>

#include "console/console.hpp"

namespace verdane::testing {
namespace {

struct Shape {
  ScreenKind kind;
  // Compared as a prefix, so it may stop before the line does: "Verdane Demo v" accepts any
  // version.
  std::string_view first_line;
  std::size_t line_breaks;  // before the prompt
  std::string_view prompt;
};

// No first line may be the beginning of another, since the search takes the last row that matches.
// The size must equal the number of rows: a spare one would have an empty first line, which
// matches everything.
constexpr std::array<Shape, 7> shapes = {{
    {ScreenKind::TITLE, "Verdane Demo v", screen_height, "Command:"},
    {ScreenKind::STORY, "Farmin, the town that you lived in, that is \n", screen_height,
     "Commmand:"},
    {ScreenKind::HELP, "HELP PAGE\n", screen_height, "Command:"},
    {ScreenKind::CELL, "You are standing ", screen_height, "Command:"},
    // A line shorter than the others.
    {ScreenKind::INFO_SCREEN, "                   SUBSCREEN\n", screen_height - 1, "Command:"},
    {ScreenKind::PIT, "As you walk this way you fall down into a pit\n", screen_height, "Command:"},
    {ScreenKind::KEY, "At last! You have found 'Key 1'.\n", screen_height, "Command:"},
}};

// Which screens may follow which.
bool may_follow(ScreenKind before, ScreenKind next) {
  switch (before) {
    // Nothing has been shown yet, so a run has to open with the title.
    case ScreenKind::NONE:
    case ScreenKind::HELP:
    case ScreenKind::PIT:
    case ScreenKind::KEY:
      return next == ScreenKind::TITLE;
    case ScreenKind::TITLE:
      return next == ScreenKind::TITLE || next == ScreenKind::STORY || next == ScreenKind::HELP;
    case ScreenKind::STORY:
    case ScreenKind::INFO_SCREEN:
      return next == ScreenKind::CELL;
    case ScreenKind::CELL:
      return next == ScreenKind::CELL || next == ScreenKind::INFO_SCREEN ||
             next == ScreenKind::PIT || next == ScreenKind::KEY || next == ScreenKind::TITLE;
  }
  return false;
}

// Where a fault of a screen's shape sends the reader: the known shapes, and
// which may follow which, are this file's.
const std::string shapes_are_here = std::string(" (the screens' shapes: ") + __FILE__ + ")";

// The longest screen is well under this; a longer run without a prompt is a
// fault, not a reason to hold more output.
constexpr std::size_t longest_screen = 4096;

}  // namespace

// `at` counts from the start of the pending text and `offset_` adds the bytes already dropped: 100
// dropped and `at` 5 give "at byte 105". Returning false lets callers write `condition ||
// fail(...)`.
bool ScreenChecker::fail(std::string message, std::size_t at) {
  if (fault_.empty()) {
    fault_ = "at byte " + std::to_string(offset_ + at) + ": " + std::move(message);
  }
  return false;
}

// True means no fault so far, not that the run is complete. After a fault, further pieces are
// ignored.
bool ScreenChecker::feed(std::string_view piece) {
  if (!fault_.empty()) {
    return false;
  }
  pending_.append(piece);
  return take_screens();
}

bool ScreenChecker::take_screens() {
  std::size_t at = 0;
  bool good = true;
  while (good && at < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(at);
    // The order of these tests matters: the title's own line break must be taken before the
    // general line break test, which would reject it.
    if (closed_) {
      good = fail("output after the closing line break", at);
    } else if (expect_break_) {
      // The title menu prints one line break after reading its key; at the
      // end of input it is the closing one.
      good = rest.front() == '\n' || fail("no line break after the title screen", at);
      expect_break_ = false;
      ++at;
    } else if (rest.front() == '\n') {
      // The end of input closes the prompt line of the last screen.
      good = (previous_ != ScreenKind::NONE && previous_ != ScreenKind::TITLE) ||
             fail("a line break where a screen should start", at);
      closed_ = true;
      ++at;
    } else if (rest.starts_with("ERROR QUITING")) {
      good = fail("ERROR QUITING: the player reached an undefined square", at);
    } else {
      const Shape* shape = nullptr;
      bool could_match = false;
      for (const Shape& candidate : shapes) {
        // Only the part that has arrived is compared: "You are" could still become a cell screen,
        // so it sets `could_match` but no shape.
        const std::size_t length = std::min(rest.size(), candidate.first_line.size());
        if (rest.substr(0, length) == candidate.first_line.substr(0, length)) {
          could_match = true;
          if (length == candidate.first_line.size()) {
            shape = &candidate;
          }
        }
      }
      if (shape == nullptr) {
        good = could_match || fail("a screen that starts with none of the known first lines: " +
                                       std::string(rest.substr(0, 40)) + shapes_are_here,
                                   at);
        // `at` still points to the start of this screen, so its text stays pending and is matched
        // again from there.
        break;  // or wait for more output
      }
      const std::size_t prompt = rest.find(shape->prompt);
      if (prompt == std::string_view::npos) {
        good = rest.size() < longest_screen || fail("a screen without its prompt", at);
        break;
      }
      const std::string_view screen = rest.substr(0, prompt);
      const auto breaks = static_cast<std::size_t>(std::count(screen.begin(), screen.end(), '\n'));
      if (breaks != shape->line_breaks) {
        good = fail(std::to_string(breaks) + " line breaks before the prompt of a screen that " +
                        "needs " + std::to_string(shape->line_breaks) + ": " +
                        std::string(screen.substr(0, 40)) + shapes_are_here,
                    at);
      } else if (screen.find("ERROR QUITING") != std::string_view::npos) {
        good = fail("ERROR QUITING: the player reached an undefined square", at);
      } else if (!may_follow(previous_, shape->kind)) {
        good = fail("a screen in a place where it cannot follow the one before: " +
                        std::string(screen.substr(0, 40)) + shapes_are_here,
                    at);
      }
      previous_ = shape->kind;
      // The break may come in a later piece, so the wait for it is kept in a member.
      expect_break_ = shape->kind == ScreenKind::TITLE;
      ++screens_;
      at += prompt + shape->prompt.size();
    }
  }
  // Both change by the same amount, which keeps reported positions counted from the start of the
  // run.
  pending_.erase(0, at);
  offset_ += at;
  return good;
}

bool ScreenChecker::finish() {
  if (fault_.empty() && !pending_.empty()) {
    return fail("the output ends inside a screen", 0);
  }
  // Two endings are good: a closing break after a later screen, or a title whose own break has
  // been read. Empty output has neither and fails here.
  if (fault_.empty() && !closed_ && !(previous_ == ScreenKind::TITLE && !expect_break_)) {
    return fail("the output does not end with one line break after a prompt", 0);
  }
  return fault_.empty();
}

}  // namespace verdane::testing
