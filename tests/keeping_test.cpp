// A game kept and taken back: which files are game files, a game file played
// on from the screen it reaches, and the lines of a game kept as they are
// read.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/game_file.hpp"
#include "frontend/arguments.hpp"
#include "frontend/title_menu.hpp"
#include "game/game_state.hpp"
#include "support/file_text.hpp"

namespace verdane {
namespace {

using namespace std::string_literals;

// The files the page's Load game takes are game files, and no others: its
// decoder refuses every byte that is no part of UTF-8 text.
TEST(GameFile, TakesTheFilesThePageTakes) {
  struct Case {
    std::string bytes;
    GameFileFault fault;
    const char* what;
  };
  const std::vector<Case> cases = {
      {"", GameFileFault::NONE, "an empty file"},
      {"n\nx\nw\n", GameFileFault::NONE, "lines"},
      {"n\r\nx\r\nw", GameFileFault::NONE, "CR LF line ends, no last line break"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\n", GameFileFault::NONE,
       "two, three, four bytes"},
      {"\xed\x9f\xbf\xee\x80\x80\xf4\x8f\xbf\xbf", GameFileFault::NONE, "U+D7FF, U+E000, U+10FFFF"},
      {"\xc2\x80\xdf\xbf", GameFileFault::NONE, "U+0080 and U+07FF, the ends of two bytes"},
      {"\xe0\xa0\x80\xef\xbf\xbf", GameFileFault::NONE,
       "U+0800 and U+FFFF, the ends of three bytes"},
      {std::string(game_file_limit, '\n'), GameFileFault::NONE, "as long as the page keeps"},
      {std::string(game_file_limit + 1, '\n'), GameFileFault::TOO_LONG, "one byte longer"},
      {"n\n\0x\n"s, GameFileFault::HOLDS_NUL, "a NUL"},
      {"\0\xff"s, GameFileFault::HOLDS_NUL, "a NUL before a byte that is no UTF-8"},
      {"\x80", GameFileFault::NOT_UTF8, "a continuation byte alone"},
      {"\xc0\x80", GameFileFault::NOT_UTF8, "an overlong NUL"},
      {"\xc1\xbf", GameFileFault::NOT_UTF8, "an overlong two-byte form"},
      {"\xe0\x9f\xbf", GameFileFault::NOT_UTF8, "an overlong three-byte form"},
      {"\xf0\x8f\xbf\xbf", GameFileFault::NOT_UTF8, "an overlong four-byte form"},
      {"\xed\xa0\x80", GameFileFault::NOT_UTF8, "a surrogate"},
      {"\xf4\x90\x80\x80", GameFileFault::NOT_UTF8, "beyond U+10FFFF"},
      {"\xf5\x80\x80\x80", GameFileFault::NOT_UTF8, "a lead byte of no sequence"},
      {"\xff", GameFileFault::NOT_UTF8, "FF"},
      {"n\xc3", GameFileFault::NOT_UTF8, "a sequence cut off by the file's end"},
      {"\xe2\x82\n", GameFileFault::NOT_UTF8, "a sequence cut off by a line break"},
      {"\xc3\x41", GameFileFault::NOT_UTF8, "a sequence broken off by a letter"},
      {"n\n\xe9t\xe9\n", GameFileFault::NOT_UTF8, "Latin-1 text"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fault_of(c.bytes), c.fault) << c.what;
  }
}

std::string transcript(const std::string& name, const std::string& part) {
  return file_text(VERDANE_TESTS_DIR "/transcripts/" + name + "." + part);
}

bool is_white_space(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// Where each screen of a transcript ends: after each of its prompts, where
// the program reads its next key.
std::vector<std::size_t> screen_ends(const std::string& screens) {
  std::vector<std::size_t> ends;
  for (std::size_t at = screens.find("Comm"); at != std::string::npos;
       at = screens.find("Comm", at + 1)) {
    for (const std::string_view prompt : {"Command:", "Commmand:"}) {
      if (screens.compare(at, prompt.size(), prompt) == 0) {
        ends.push_back(at + prompt.size());
      }
    }
  }
  return ends;
}

// A game file of the first lines of a transcript's keys, played on with the
// rest typed: the program shows what the whole game through a pipe shows,
// from the screen the file's last key reaches on. That holds for every
// transcript cut after each of its lines, but where the file would hold
// the key that leaves the program.
TEST(Load, PlaysOnFromTheScreenTheFileReachesAsAPipeWould) {
  std::size_t splits = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VERDANE_TESTS_DIR "/transcripts")) {
    if (entry.path().extension() != ".keys") {
      continue;
    }
    const std::string name = entry.path().stem().string();
    const std::string keys = transcript(name, "keys");
    const std::string screens = transcript(name, "screens");
    const std::vector<std::size_t> ends = screen_ends(screens);
    std::size_t keys_before = 0;
    for (std::size_t cut = 0; cut <= keys.size(); ++cut) {
      if (cut > 0 && keys[cut - 1] != '\n' && cut < keys.size()) {
        keys_before += is_white_space(keys[cut - 1]) ? 0U : 1U;
        continue;
      }
      keys_before += cut > 0 && !is_white_space(keys[cut - 1]) ? 1U : 0U;
      if (keys_before >= ends.size()) {
        break;  // the program left with one of those keys
      }
      const std::size_t from = keys_before == 0 ? 0 : ends[keys_before - 1];
      EXPECT_EQ(play_verdane_in_memory(keys.substr(cut), keys.substr(0, cut)), screens.substr(from))
          << name << " loaded up to byte " << cut;
      ++splits;
    }
  }
  EXPECT_GT(splits, 100U);
}

// A game file whose player left the program at the title menu: the program
// starts again, as it would for that player, with the title screen after
// the line break that ends the line of that Q.
TEST(Load, AGameFileThatLeavesTheProgramStartsItAgain) {
  const std::string title_then_end = transcript("end_at_title", "screens");
  for (const std::string_view file : {"q\n", "h\nx\nQ\n", "q\nq\nq", "n\nx\nq\nq\n"}) {
    EXPECT_EQ(play_verdane_in_memory("", file), "\n" + title_then_end) << file;
  }
  const std::string help = transcript("help_then_quit", "screens");
  EXPECT_EQ(play_verdane_in_memory("h\nx\nq\n", "q\n"), "\n" + help);
}

// A file of its own, read back whole.
struct KeptFile {
  std::string path;
  int fd = -1;
  KeptFile() {
    std::string name = ::testing::TempDir() + "/kept-XXXXXX";
    fd = ::mkstemp(name.data());
    path = name;
  }
  KeptFile(const KeptFile&) = delete;
  KeptFile& operator=(const KeptFile&) = delete;
  ~KeptFile() {
    ::close(fd);
    std::remove(path.c_str());
  }
  std::string text() const { return file_text(path); }
};

// Plays `typed` with its lines kept; returns what was kept, and the status.
struct Kept {
  std::string lines;
  int status = 0;
  std::string printed;
};

Kept play_kept(const std::string& typed, int fd = -1) {
  KeptFile file;
  Kept kept;
  use_memory_streams(typed, kept.printed);
  keep_lines_in(fd < 0 ? file.fd : fd, "kept", stand_in_key);
  game = GameState{};
  run_title_menu();
  kept.status = finish_output();
  kept.lines = file.text();
  return kept;
}

// Every line the game reads is kept whole, with each key of it; what the
// game never read is not. A byte no file of lines holds is kept as a key
// that does the same on every screen, so that the file plays the same way.
TEST(Keep, KeepsEveryLineTheGameReads) {
  const std::string spaces(4095, ' ');  // the next byte ends the first block read
  struct Case {
    std::string typed;
    std::string kept;
    const char* what;
  };
  const std::vector<Case> cases = {
      {"n\nx\nw\nq\nq\n", "n\nx\nw\nq\nq\n", "one key a line"},
      {"nx ww\nq\nq\n", "nx ww\nq\nq\n", "several keys on a line"},
      {"\n\n  \nn\n", "\n\n  \nn\n", "blank lines the game read past"},
      {"n\nx\nq\nq\nn\nx\n", "n\nx\nq\nq\n", "nothing after the key that leaves"},
      {"q z\nn\n", "q z\n", "the rest of the line of that key"},
      {"n\nx\nw", "n\nx\nw", "a last line with no line break"},
      {"n\n\0\xe9x\xff\n"s, "n\n??x?\n", "a NUL and bytes that are no UTF-8"},
      {"n\ncaf\xc3\xa9\n", "n\ncaf\xc3\xa9\n", "UTF-8 kept as it is"},
      {"n\n\xe2\x82", "n\n??", "a character cut off by the end of input"},
      {"n\n\xffxy", "n\n?xy", "a byte that is no UTF-8, then a last line's text"},
      {"n\n" + std::string(5000, '\n') + "x\nq\nq\n", "n\n" + std::string(5000, '\n') + "x\nq\nq\n",
       "blank lines read past over a block's end"},
      {spaces + "\xc3\xa9\nq\n", spaces + "\xc3\xa9\nq\n", "a character over two blocks"},
      {spaces + "\xc3x\nq\n", spaces + "?x\nq\n", "a character broken off over two blocks"},
  };
  for (const Case& c : cases) {
    const Kept kept = play_kept(c.typed);
    EXPECT_EQ(kept.lines, c.kept) << c.what;
    EXPECT_EQ(kept.status, 0) << c.what;
    // The game the kept lines play is the game that was played.
    EXPECT_EQ(play_verdane_in_memory(kept.lines), play_verdane_in_memory(c.typed)) << c.what;
  }
}

// A full disk: said once on standard error, and the game goes on to its
// end as it would; the status then says the game was not kept.
TEST(Keep, AFailedWriteIsSaidOnceAndTheGameGoesOn) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) {
    GTEST_SKIP() << "no /dev/full here";
  }
  const std::string typed = transcript("four_pits", "keys");
  ::testing::internal::CaptureStderr();
  const Kept kept = play_kept(typed, full);
  const std::string said = ::testing::internal::GetCapturedStderr();
  ::close(full);
  EXPECT_EQ(kept.printed, transcript("four_pits", "screens"));
  EXPECT_EQ(kept.status, 1);
  EXPECT_EQ(said,
            "verdane: could not keep the game in 'kept': No space left on device; the game goes "
            "on, and the lines from here on are not kept\n");
  // A character the input broke off, held when the write failed: not
  // written, nor said, again.
  ::testing::internal::CaptureStderr();
  const int again = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  const Kept broken = play_kept("n\xe2\x82", again);
  const std::string said_again = ::testing::internal::GetCapturedStderr();
  ::close(again);
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(std::count(said_again.begin(), said_again.end(), '\n'), 1) << said_again;
}

}  // namespace
}  // namespace verdane
