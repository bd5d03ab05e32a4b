// The console over in-memory streams (and, for one case, pipes): how keys are read, how blank lines
// and whole screens are written, and what the end of input does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <csignal>
#include <string>
#include <vector>

#include "console/console.hpp"

namespace verdane {
namespace {

// Reads keys until input ends; returns them and what was printed.
struct Reading {
  std::string keys;
  std::string printed;
};

Reading read_all(std::string_view input) {
  Reading reading;
  use_memory_streams(input, reading.printed);
  char key = '?';
  for (;;) {
    read_command_key(key);
    if (input_ended()) {
      break;
    }
    reading.keys += key;
  }
  flush_output();
  return reading;
}

TEST(ReadCommandKey, SkipsTheSixWhiteSpaceCharactersAndNothingElse) {
  for (int value = 0; value < 256; ++value) {
    const char ch = static_cast<char>(value);
    const bool white =
        ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
    const Reading reading = read_all(std::string{ch} + "x");
    EXPECT_EQ(reading.keys, white ? std::string("x") : std::string{ch} + "x")
        << "byte value " << value;
  }
}

TEST(ReadCommandKey, ReturnsTheLettersOfOneLineOneByOne) {
  struct Case {
    std::string_view typed;
    std::string_view keys;
  };
  const std::vector<Case> cases = {
      {"WWN\n", "WWN"},             // three commands on one prompt
      {"north\n", "north"},         // a word is one command per letter
      {"   \t s\n", "s"},           // leading white space is skipped
      {"\n\n   \n\r\n\tq\n", "q"},  // empty and blank lines are not commands
      {"a b\tc\r\nd", "abcd"},      // the last line needs no line break
      {std::string_view("\0\x80\xff", 3), std::string_view("\0\x80\xff", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_all(c.typed).keys, c.keys) << "typed: " << c.typed;
  }
}

TEST(ReadCommandKey, AtEndOfInputKeepsTheKeyAndEndsThePromptLineOnce) {
  std::string printed;
  use_memory_streams("a", printed);
  char key = '?';
  read_command_key(key);
  EXPECT_EQ(key, 'a');
  EXPECT_FALSE(input_ended());
  print_text("Command:");
  read_command_key(key);
  EXPECT_EQ(key, 'a');
  EXPECT_TRUE(input_ended());
  read_command_key(key);
  EXPECT_EQ(key, 'a');
  flush_output();
  EXPECT_EQ(printed, "Command:\n");
}

TEST(ReadCommandKey, ReadsInputLongerThanOneBlock) {
  std::string typed;
  for (int i = 0; i < 20000; ++i) {
    typed += "ab \n"[i % 4];
  }
  const Reading reading = read_all(typed);
  EXPECT_EQ(reading.keys.size(), 10000U);
  EXPECT_EQ(reading.keys.substr(0, 4), "abab");
}

TEST(PrintText, WritesExactlyWhatIsPassedAtAnyLength) {
  std::string printed;
  use_memory_streams("", printed);
  const std::string big(100000, 'z');
  print_text("Command:");
  print_text("");
  print_text(big);
  print_text("\n");
  flush_output();
  EXPECT_EQ(printed, "Command:" + big + "\n");
}

TEST(PrintBlankLines, WritesTheLineBreaksAskedFor) {
  for (std::size_t count = 0; count <= screen_height; ++count) {
    std::string printed;
    use_memory_streams("", printed);
    print_blank_lines(count);
    flush_output();
    EXPECT_EQ(printed, std::string(count, '\n'));
  }
}

TEST(PrintScreen, PutsThePromptAfterTheScreenHeightsLineBreaks) {
  // A screen of c line breaks gets screen_height - c blank lines, before its
  // last line
  // where it has one.
  for (std::size_t breaks = 0; breaks < screen_height; ++breaks) {
    std::string content;
    for (std::size_t line = 0; line < breaks; ++line) {
      content += "line\n";
    }
    std::string printed;
    use_memory_streams("", printed);
    print_screen(content, "", "Command:");
    print_screen(content, "Type any key\n", "Commmand:");
    flush_output();
    EXPECT_EQ(printed, content + std::string(screen_height - breaks, '\n') + "Command:" + content +
                           std::string(screen_height - 1 - breaks, '\n') +
                           "Type any key\nCommmand:");
  }
}

TEST(PrintScreen, ContentOfSixteenLineBreaksGetsTheRestAsBlankLines) {
  // The design's example: 8 blank lines on the 24 line breaks of a
  // 25-line console.
  std::string printed;
  use_memory_streams("", printed);
  print_screen(std::string(16, '\n'), "", "Command:");
  flush_output();
  EXPECT_EQ(printed, std::string(16, '\n') + std::string(screen_height - 16, '\n') + "Command:");
}

TEST(MemoryStreams, NothingSurvivesFromOneRunToTheNext) {
  std::string first;
  use_memory_streams("abc", first);
  char key = ' ';
  read_command_key(key);
  ASSERT_FALSE(input_ended());
  print_text("left over");
  std::string second;
  use_memory_streams("z", second);
  read_command_key(key);
  EXPECT_EQ(key, 'z');
  EXPECT_FALSE(input_ended());
  read_command_key(key);
  EXPECT_TRUE(input_ended());
  flush_output();
  EXPECT_EQ(second, "\n");
}

TEST(StandardStreams, AReaderGoneInOneRunDoesNotSilenceTheNext) {
  // A run whose reader went away drops its output; the next run in the same
  // process writes its own. Standard output is a pipe for each run here,
  // and taken back after.
  const auto old_pipe_signal = std::signal(SIGPIPE, SIG_IGN);
  const int saved = ::dup(STDOUT_FILENO);
  ASSERT_GE(saved, 0);
  std::array<int, 2> gone{};
  ASSERT_EQ(::pipe(gone.data()), 0);
  ::close(gone[0]);
  ::dup2(gone[1], STDOUT_FILENO);
  ::close(gone[1]);
  use_standard_streams();
  print_text("nobody sees this");
  EXPECT_EQ(finish_output(), 0);
  EXPECT_TRUE(input_ended());

  std::array<int, 2> read_back{};
  ASSERT_EQ(::pipe(read_back.data()), 0);
  ::dup2(read_back[1], STDOUT_FILENO);
  ::close(read_back[1]);
  use_standard_streams();
  print_text("seen");
  const int status = finish_output();
  const std::size_t writes = output_writes();
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  std::signal(SIGPIPE, old_pipe_signal);
  std::array<char, 16> got{};
  const ssize_t size = ::read(read_back[0], got.data(), got.size());
  ::close(read_back[0]);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(writes, 1U);
  EXPECT_EQ(std::string(got.data(), size > 0 ? static_cast<std::size_t>(size) : 0U), "seen");
}

}  // namespace
}  // namespace verdane
