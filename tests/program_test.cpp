// The real program on the streams a shell or a parent process hands it:
// pipes left non-blocking, a reader that is slow or a writer that is
// stopped and continued, a player who types one line at a time. Each test
// starts the program itself and talks to it through pipes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/console.hpp"
#include "frontend/title_menu.hpp"
#include "support/file_text.hpp"

extern char** environ;

namespace verdane {
namespace {

using namespace std::chrono_literals;

std::string transcript(const std::string& name, const std::string& part) {
  return file_text(VERDANE_TESTS_DIR "/transcripts/" + name + "." + part);
}

struct Pipe {
  int read_end = -1;
  int write_end = -1;
};

Pipe make_pipe() {
  int ends[2];
  EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  return {ends[0], ends[1]};
}

void set_non_blocking(int fd) {
  ASSERT_EQ(::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK), 0);
}

void close_fd(int& fd) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

// The program, started with `input` and `output` as its standard streams.
pid_t start_game(int input, int output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  char program[] = VERDANE_PROGRAM;
  char* argv[] = {program, nullptr};
  pid_t pid = -1;
  const int failed = ::posix_spawn(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(failed, 0) << "could not start " << program;
  return pid;
}

int exit_status(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool still_running(pid_t pid) {
  int status = 0;
  return ::waitpid(pid, &status, WNOHANG) == 0;
}

// Reads from `fd` into `output` until `done` holds, the stream ends, or
// five seconds pass; returns whether `done` held.
template <typename Done>
bool read_until(int fd, std::string& output, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  char block[65536];
  while (!done(output)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left <= 0ms) {
      return false;
    }
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
      continue;
    }
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got > 0) {
      output.append(block, static_cast<std::size_t>(got));
    } else if (got == 0) {
      return done(output);
    }
  }
  return true;
}

std::string read_to_end(int fd) {
  std::string output;
  read_until(fd, output, [](const std::string&) { return false; });
  return output;
}

void write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    ASSERT_GT(written, 0);
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// A file holding `text`, open for reading from its start.
int file_holding(const std::string& text) {
  FILE* file = std::tmpfile();
  std::fputs(text.c_str(), file);
  std::rewind(file);
  return ::dup(::fileno(file));
}

// A long game: West and East in turn from the start square, then back to the
// title and out.
std::string long_game(int moves) {
  std::string keys = "n\nx\n";
  for (int i = 0; i < moves / 2; ++i) {
    keys += "we";
  }
  return keys + "\nq\nq\n";
}

// The exit status of a finished program, and the processor time it used.
struct Finished {
  int status = -1;
  std::chrono::microseconds cpu{};
};

Finished finish(pid_t pid) {
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  const auto micros = [](const timeval& t) {
    return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
  };
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
          micros(usage.ru_utime) + micros(usage.ru_stime)};
}

TEST(Program, WaitsOnAnInputLeftNonBlocking) {
  // The writer stays open and has written nothing yet: the game must wait,
  // not take the empty pipe for the end of input, and wait without using the
  // processor. Then the keys of a game that the end of input could not
  // imitate arrive, and the game plays them.
  Pipe input = make_pipe();
  Pipe output = make_pipe();
  set_non_blocking(input.read_end);
  const pid_t game = start_game(input.read_end, output.write_end);
  close_fd(input.read_end);
  close_fd(output.write_end);
  const std::string title = transcript("end_at_title", "screens");
  const std::string title_prompt = title.substr(0, title.size() - 1);  // without the closing "\n"
  std::string shown;
  ASSERT_TRUE(read_until(output.read_end, shown,
                         [&](const std::string& s) { return s.size() >= title_prompt.size(); }));
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(still_running(game)) << "the game ended before anything was typed";
  pollfd more{output.read_end, POLLIN, 0};
  EXPECT_EQ(::poll(&more, 1, 0), 0) << "the game printed more without a key";
  std::istringstream lines(transcript("help_then_quit", "keys"));
  for (std::string line; std::getline(lines, line);) {
    // One line at a time, so that the game finds the pipe empty between them.
    write_all(input.write_end, line + "\n");
    std::this_thread::sleep_for(20ms);
  }
  close_fd(input.write_end);
  shown += read_to_end(output.read_end);
  const Finished finished = finish(game);
  EXPECT_EQ(finished.status, 0);
  EXPECT_EQ(shown, transcript("help_then_quit", "screens")) << "not as the transcript's keys piped";
  // A game that waits spends next to nothing; one that kept asking the
  // empty pipe would have spent most of the 0.6 s it waited.
  EXPECT_LT(finished.cpu, 150ms) << "the game used the processor while it waited";
  close_fd(output.read_end);
}

// An uninterrupted run of `keys` into a regular file.
std::string plain_run(const std::string& keys) {
  const int input = file_holding(keys);
  FILE* out = std::tmpfile();
  const int output = ::dup(::fileno(out));
  const pid_t game = start_game(input, output);
  ::close(input);
  ::close(output);
  EXPECT_EQ(exit_status(game), 0);
  std::rewind(out);
  std::string text;
  char block[65536];
  for (std::size_t got = 0; (got = std::fread(block, 1, sizeof block, out)) > 0;) {
    text.append(block, got);
  }
  std::fclose(out);
  return text;
}

TEST(Program, WritesCutShortResumeWhereTheyStopped) {
  // Every screen of a long game must arrive whole and in order, however the
  // system cuts the writes: into a pipe left non-blocking (a write takes
  // what fits and the rest waits), and into a blocking pipe while the game
  // is stopped and continued again and again (a stop cuts a waiting write
  // short).
  const std::string keys = long_game(20000);
  const std::string expected = plain_run(keys);
  ASSERT_GT(expected.size(), 4U << 20U) << "too little output to fill the pipe";
  for (const bool stop_and_continue : {false, true}) {
    const int input = file_holding(keys);
    Pipe output = make_pipe();
    if (!stop_and_continue) {
      set_non_blocking(output.write_end);
    }
    const pid_t game = start_game(input, output.write_end);
    ::close(input);
    close_fd(output.write_end);
    std::string shown;
    char block[4096];
    int status = -1;
    for (;;) {
      if (stop_and_continue && status < 0) {
        // Stopped while it waits to write, and continued.
        ::kill(game, SIGSTOP);
        int state = 0;
        ::waitpid(game, &state, WUNTRACED);
        if (WIFSTOPPED(state)) {
          ::kill(game, SIGCONT);
        } else {
          status = WIFEXITED(state) ? WEXITSTATUS(state) : 128;
        }
      }
      // A slow reader: small reads, so that the game keeps finding the pipe
      // full.
      const ssize_t got = ::read(output.read_end, block, sizeof block);
      if (got <= 0) {
        break;
      }
      shown.append(block, static_cast<std::size_t>(got));
    }
    EXPECT_EQ(status < 0 ? exit_status(game) : status, 0);
    EXPECT_EQ(shown.size(), expected.size()) << (stop_and_continue ? "stopped" : "non-blocking");
    EXPECT_TRUE(shown == expected) << (stop_and_continue ? "stopped" : "non-blocking");
    close_fd(output.read_end);
  }
}

TEST(Program, EveryScreenIsOutBeforeTheGameWaits) {
  // One line at a time, as a player types: before the next line is sent,
  // everything up to the prompt that waits for it must have arrived. Every
  // key is taken by one read, and every read follows a prompt.
  for (const std::string name : {"key_1", "four_pits", "info_dungeon"}) {
    const std::string expected = transcript(name, "screens");
    std::vector<std::size_t> prompt_ends;
    for (std::size_t at = 0; (at = expected.find("mand:", at)) != std::string::npos;) {
      at += 5;
      prompt_ends.push_back(at);
    }
    Pipe input = make_pipe();
    Pipe output = make_pipe();
    const pid_t game = start_game(input.read_end, output.write_end);
    close_fd(input.read_end);
    close_fd(output.write_end);
    std::istringstream lines(transcript(name, "keys"));
    std::string shown;
    std::size_t keys = 0;
    for (std::string line; std::getline(lines, line);) {
      ASSERT_LT(keys, prompt_ends.size()) << name;
      const std::size_t waiting_at = prompt_ends[keys];
      // Read up to the prompt, or until the output takes another way than
      // the expected screens: that needs no waiting.
      const auto differs = [&](const std::string& s) {
        return s.compare(0, s.size(), expected, 0, s.size()) != 0;
      };
      const bool arrived = read_until(output.read_end, shown, [&](const std::string& s) {
        return s.size() >= waiting_at || differs(s);
      });
      if (differs(shown)) {
        std::size_t at = 0;
        while (at < shown.size() && at < expected.size() && shown[at] == expected[at]) {
          ++at;
        }
        FAIL() << name << ": the output differs from " << name << ".screens at byte " << at
               << " (the screen before key " << keys + 1 << "): expected "
               << ::testing::PrintToString(expected.substr(at, 40)) << ", got "
               << ::testing::PrintToString(shown.substr(at, 40));
      }
      ASSERT_TRUE(arrived) << name << ": the screen before key " << keys + 1
                           << " stopped short: " << shown.size() << " of the " << waiting_at
                           << " bytes up to its prompt arrived, all as expected";
      for (const char ch : line) {
        keys += ch == ' ' || ch == '\t' || ch == '\r' ? 0U : 1U;
      }
      if (!still_running(game)) {
        break;
      }
      write_all(input.write_end, line + "\n");
    }
    close_fd(input.write_end);
    shown += read_to_end(output.read_end);
    EXPECT_EQ(exit_status(game), 0) << name;
    EXPECT_EQ(shown, expected) << name;
    close_fd(output.read_end);
  }
}

TEST(Program, AsksForALargePipeOnceTheOutputRunsAhead) {
  // Screens flow with fewer pauses through a pipe that holds more of them;
  // a game that only shows its title does not ask for one.
  for (const bool flood : {false, true}) {
    Pipe input = make_pipe();
    Pipe output = make_pipe();
    const int usual = ::fcntl(output.read_end, F_GETPIPE_SZ);
    const pid_t game = start_game(input.read_end, output.write_end);
    close_fd(input.read_end);
    close_fd(output.write_end);
    std::string shown;
    ASSERT_TRUE(read_until(output.read_end, shown,
                           [](const std::string& s) { return s.ends_with("Command:"); }));
    if (flood) {
      // A thousand moves at once: far more output than one buffer holds
      // before the game waits again.
      std::string moves = "n\nc\n";
      for (int i = 0; i < 500; ++i) {
        moves += "w\ne\n";
      }
      write_all(input.write_end, moves);
      ASSERT_TRUE(read_until(output.read_end, shown,
                             [](const std::string& s) { return s.size() > 200'000; }));
      EXPECT_GE(::fcntl(output.read_end, F_GETPIPE_SZ), 1 << 20);
    } else {
      EXPECT_EQ(::fcntl(output.read_end, F_GETPIPE_SZ), usual);
    }
    close_fd(input.write_end);
    read_to_end(output.read_end);
    EXPECT_EQ(exit_status(game), 0);
    close_fd(output.read_end);
  }
}

TEST(Program, WritesInLargePieces) {
  // A thousand turns in memory: the output goes on in a handful of large
  // pieces, not one piece a screen or a line.
  const std::string output = play_verdane_in_memory(long_game(1000));
  const std::size_t writes = output_writes();
  EXPECT_GE(output.size(), 1000U * 300U);
  EXPECT_LE(writes, output.size() / 32768 + 1)
      << writes << " writes for " << output.size() << " bytes";
  // And each piece is counted: none holds more than the buffer.
  EXPECT_GE(writes, output.size() / 65536) << writes << " writes for " << output.size() << " bytes";
}

}  // namespace
}  // namespace verdane
