#include "console/console.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace verdane {
namespace {

// A typed line is returned one character per call from this buffer before the
// console waits for the next one; a pipe fills it a block at a time.
constexpr std::size_t input_block = 4096;
// Screens collect here and go out in large writes.
constexpr std::size_t output_block = 65536;

struct Console {
  // Input: from a file descriptor, or from a string held in memory.
  int input_fd = -1;
  std::string_view memory_input;
  std::array<char, input_block> input{};
  std::size_t input_next = 0;
  std::size_t input_size = 0;
  bool ended = false;

  // Output: to a file descriptor, or appended to a string.
  int output_fd = -1;
  std::string* memory_output = nullptr;
  std::array<char, output_block> output{};
  std::size_t output_size = 0;
  bool output_lost = false;
  std::size_t writes = 0;
};

Console console;

constexpr std::string_view blank_lines = "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n";
static_assert(blank_lines.size() == screen_height);

// The six white-space characters a read skips, compared as themselves.
constexpr bool is_white_space(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// A stream that is not ready (set non-blocking by whoever handed it over) is
// waited for, as a blocking one would be; false if it cannot be.
bool wait_until_ready(int fd, short events) {
  pollfd ready{fd, events, 0};
  for (;;) {
    const int got = ::poll(&ready, 1, -1);
    if (got > 0) {
      return true;  // ready, or hung up: the next read or write tells which
    }
    if (got < 0 && errno != EINTR) {
      return false;
    }
  }
}

bool not_ready(ssize_t result) {
  return result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

bool interrupted(ssize_t result) {
  return result < 0 && errno == EINTR;
}

void write_out(const char* data, std::size_t size) {
  if (console.memory_output != nullptr) {
    console.memory_output->append(data, size);
    ++console.writes;
    return;
  }
  while (size > 0 && !console.output_lost) {
    const ssize_t written = ::write(console.output_fd, data, size);
    ++console.writes;
    if (written > 0) {
      // A write can be cut short; the rest follows.
      data += written;
      size -= static_cast<std::size_t>(written);
    } else if (interrupted(written) ||
               (not_ready(written) && wait_until_ready(console.output_fd, POLLOUT))) {
      continue;
    } else {
      // Output that cannot be written is dropped. When the reader has gone
      // away nobody can see the game any more, so it ends as at end of input.
      console.output_lost = true;
      if (written < 0 && errno == EPIPE) {
        console.ended = true;
      }
    }
  }
}

// Fetches the next block of input; false at end of input.
bool refill_input() {
  console.input_next = 0;
  console.input_size = 0;
  if (console.ended) {
    return false;
  }
  if (console.input_fd < 0) {
    const std::size_t size = std::min(console.memory_input.size(), input_block);
    if (size > 0) {
      std::memcpy(console.input.data(), console.memory_input.data(), size);
      console.memory_input.remove_prefix(size);
    }
    console.input_size = size;
  } else {
    // The player is about to be waited for: everything printed must be on
    // the console first.
    flush_output();
    for (;;) {
      const ssize_t got = ::read(console.input_fd, console.input.data(), console.input.size());
      if (got > 0) {
        console.input_size = static_cast<std::size_t>(got);
      } else if (interrupted(got) ||
                 (not_ready(got) && wait_until_ready(console.input_fd, POLLIN))) {
        continue;
      }
      // A closed input, or any read error other than an interruption, counts
      // as the end of input.
      break;
    }
  }
  if (console.input_size == 0) {
    // Input has ended: close the prompt line, once, and let the program finish.
    console.ended = true;
    print_text("\n");
    return false;
  }
  return true;
}

void start_console() {
  console.input_next = 0;
  console.input_size = 0;
  console.ended = false;
  console.output_size = 0;
  console.output_lost = false;
  console.writes = 0;
}

}  // namespace

void use_standard_streams() {
  start_console();
  console.input_fd = STDIN_FILENO;
  console.memory_input = {};
  console.output_fd = STDOUT_FILENO;
  console.memory_output = nullptr;
#ifdef F_SETPIPE_SZ
  // Into a pipe, screens flow with fewer pauses when the pipe holds more of
  // them; on anything but a pipe this does nothing.
  static_cast<void>(::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20));
#endif
}

void use_memory_streams(std::string_view input, std::string& output) {
  start_console();
  console.input_fd = -1;
  console.memory_input = input;
  console.output_fd = -1;
  console.memory_output = &output;
}

void print_text(std::string_view text) {
  if (text.empty()) {
    return;
  }
  if (text.size() > console.output.size() - console.output_size) {
    flush_output();
    if (text.size() > console.output.size()) {
      write_out(text.data(), text.size());
      return;
    }
  }
  std::memcpy(console.output.data() + console.output_size, text.data(), text.size());
  console.output_size += text.size();
}

void print_blank_lines(std::size_t count) {
  print_text(blank_lines.substr(0, count));
}

void print_screen(std::string_view content, std::string_view instruction, std::string_view prompt) {
  const std::size_t breaks = count_line_breaks(content) + count_line_breaks(instruction);
  print_text(content);
  print_blank_lines(breaks < screen_height ? screen_height - breaks : 0);
  print_text(instruction);
  print_text(prompt);
}

void read_command_key(char& key) {
  for (;;) {
    while (console.input_next < console.input_size) {
      const char ch = console.input[console.input_next++];
      if (!is_white_space(ch)) {
        key = ch;
        return;
      }
    }
    if (!refill_input()) {
      return;
    }
  }
}

bool input_ended() {
  return console.ended;
}

void flush_output() {
  write_out(console.output.data(), console.output_size);
  console.output_size = 0;
}

std::size_t output_writes() {
  return console.writes;
}

void print_diagnostic(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written > 0) {
      text.remove_prefix(static_cast<std::size_t>(written));
    } else if (written >= 0 || errno != EINTR) {
      return;
    }
  }
}

}  // namespace verdane
