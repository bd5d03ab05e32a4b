#include "console/console.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#if __has_include(<sys/ioctl.h>)
#include <sys/ioctl.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "console/game_file.hpp"
#include "console/write_all.hpp"

namespace verdane {
namespace {

// A typed line is returned one character per call from this buffer before the
// console waits for the next one; a pipe fills it a block at a time.
constexpr std::size_t input_block = 4096;
// Screens collect here and go out in large writes.
constexpr std::size_t output_block = 65536;

// What stopped the streams, if anything but a real end of input.
enum class Failure : unsigned char { NONE, READ, WRITE };

struct Console {
  // Input: from a file descriptor, or (input_fd -1) from a string held in
  // memory.
  int input_fd = -1;
  std::string_view memory_input;
  std::size_t input_next = 0;
  std::size_t input_size = 0;
  bool ended = false;

  // Output: to a file descriptor, or (output_fd -1) appended to a string.
  int output_fd = -1;
  std::string* memory_output = nullptr;
  std::size_t output_size = 0;
  bool output_lost = false;
  bool pipe_widened = false;
  std::size_t writes = 0;

  // A read or write that failed, and the system's error for it.
  Failure failure = Failure::NONE;
  // Output to a terminal: whether it is one is known once its height has
  // been asked for.
  enum class Terminal : unsigned char { UNKNOWN, YES, NO } terminal = Terminal::UNKNOWN;
  // Whether the block of input in hand came from the lines read first.
  bool from_replay = false;
  int error = 0;

  // Lines read first, unseen.
  std::string_view replay;

  // The file every line read is kept in, what it is called, and where in
  // the block of input the lines not yet kept start. A sequence of UTF-8 cut
  // off by the block's end waits in `held` for its other bytes.
  std::string_view keep_name;
  std::size_t keep_from = 0;
  std::size_t held_size = 0;
  int keep_fd = -1;
  std::array<char, 4> held{};
  char stand_in = '?';
  bool keep_failed = false;
};

Console console;
// The buffers stand apart from the rest, all zeros, so that they take no
// room in the program's file.
std::array<char, input_block> input_buffer;
std::array<char, output_block> output_buffer;

// The most blank lines a screen takes: one per line break of its height.
constexpr auto blank_line_breaks = [] {
  std::array<char, screen_height> breaks{};
  breaks.fill('\n');
  return breaks;
}();
constexpr std::string_view blank_lines{blank_line_breaks.data(), blank_line_breaks.size()};

// The six white-space characters a read skips, compared as themselves.
constexpr bool is_white_space(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// How many calls in a row may move no byte (interrupted, or not ready
// although the wait said it was) before the stream counts as failed. A
// signal or a spurious wake-up costs one try; a stream that never moves
// again would otherwise be tried for ever.
constexpr int fruitless_tries = 1000;

// After a call on `fd` that moved nothing and failed with `error`: 0 when
// the call may be tried again (it was interrupted, or the stream was not
// ready and now is), else the error to give up with. A stream left
// non-blocking by whoever handed it over is waited for, as a blocking one
// would be.
int retry_or_fail(int fd, short events, int error, int& fruitless) {
  if (++fruitless > fruitless_tries) {
    return error != 0 ? error : EIO;
  }
  if (error == EINTR) {
    return 0;
  }
  if (error != EAGAIN && error != EWOULDBLOCK) {
    return error != 0 ? error : EIO;
  }
  pollfd ready{fd, events, 0};
  for (;;) {
    const int got = ::poll(&ready, 1, -1);
    if (got > 0) {
      return 0;  // ready, or hung up: the next call tells which
    }
    const int poll_error = got < 0 ? errno : EIO;
    if (poll_error != EINTR || ++fruitless > fruitless_tries) {
      return poll_error;
    }
  }
}

}  // namespace

int write_all(int fd, const char* data, std::size_t size, std::size_t& calls) {
  int fruitless = 0;
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    ++calls;
    if (written > 0) {
      data += written;
      size -= static_cast<std::size_t>(written);
      fruitless = 0;
    } else if (const int error = retry_or_fail(fd, POLLOUT, written < 0 ? errno : 0, fruitless);
               error != 0) {
      return error;
    }
  }
  return 0;
}

namespace {

// Once a read or write has failed, the game is over: nothing more is read,
// and what is printed is dropped.
void fail(Failure failure, int error) {
  console.failure = failure;
  console.error = error;
  console.ended = true;
  console.output_lost = console.output_lost || failure == Failure::WRITE;
}

void write_out(const char* data, std::size_t size) {
  if (console.from_replay) {
    return;  // a screen the replay passes, unseen
  }
  if (console.memory_output != nullptr) {
    console.memory_output->append(data, size);
    ++console.writes;
    return;
  }
  if (console.output_lost || size == 0) {
    return;
  }
  const int error = write_all(console.output_fd, data, size, console.writes);
  if (error == EPIPE) {
    // The reader has gone away (and the broken pipe's signal is ignored):
    // nobody can see the game any more, so it ends quietly, as at the end
    // of input.
    console.ended = true;
    console.output_lost = true;
  } else if (error != 0) {
    fail(Failure::WRITE, error);
  }
}

void keep_line_through(std::size_t end);

// Fetches the next block of input; false at end of input, or once the
// streams have failed.
bool refill_input() {
  if (keeps_game_files && !console.from_replay) {
    keep_line_through(console.input_size);  // the white space read past
  }
  console.input_next = 0;
  console.input_size = 0;
  console.keep_from = 0;
  if (console.ended) {
    return false;
  }
  if (keeps_game_files && !console.replay.empty()) {
    const std::size_t size = std::min(console.replay.size(), input_block);
    std::memcpy(input_buffer.data(), console.replay.data(), size);
    console.replay.remove_prefix(size);
    console.input_size = size;
    console.from_replay = true;
    return true;
  }
  console.from_replay = false;
  if (console.input_fd < 0) {
    const std::size_t size = std::min(console.memory_input.size(), input_block);
    if (size > 0) {
      std::memcpy(input_buffer.data(), console.memory_input.data(), size);
      console.memory_input.remove_prefix(size);
    }
    console.input_size = size;
  } else {
    // The player is about to be waited for: everything printed must be on
    // the console first.
    flush_output();
    if (console.ended) {
      return false;
    }
    int fruitless = 0;
    for (;;) {
      const ssize_t got = ::read(console.input_fd, input_buffer.data(), input_buffer.size());
      if (got >= 0) {
        console.input_size = static_cast<std::size_t>(got);
        break;
      }
      if (const int error = retry_or_fail(console.input_fd, POLLIN, errno, fruitless); error != 0) {
        fail(Failure::READ, error);
        return false;
      }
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

// Gives back to a seekable standard input what was read ahead but not
// used: the rest of the input starts on the line after the last key taken,
// as a terminal would leave it, for whatever reads it next.
void give_back_unread_input() {
  if (console.input_fd < 0 || console.failure != Failure::NONE || console.from_replay) {
    return;
  }
  std::size_t next = console.input_next;
  while (next > 0 && next < console.input_size && input_buffer[next - 1] != '\n') {
    ++next;
  }
  const std::size_t unread = console.input_size - next;
  if (unread > 0) {
    static_cast<void>(::lseek(console.input_fd, -static_cast<off_t>(unread), SEEK_CUR));
  }
}

// Keeping the lines read

// Adds `bytes` to the file the lines are kept in; says once if it fails.
void keep_bytes(const char* bytes, std::size_t size) {
  if (console.keep_failed || size == 0) {
    return;
  }
  std::size_t calls = 0;
  if (const int error = write_all(console.keep_fd, bytes, size, calls); error != 0) {
    console.keep_failed = true;
    print_diagnostic("verdane: could not keep the game in '");
    print_diagnostic_name(console.keep_name);
    print_diagnostic("': ");
    print_diagnostic(std::strerror(error));
    print_diagnostic("; the game goes on, and the lines from here on are not kept\n");
  }
}

// Keeps the input block's bytes from where the last kept ones end up to
// `end`: each byte a file of lines cannot hold goes as the stand-in; a
// character cut off by the block's end waits for the rest of it.
void keep_line_through(std::size_t end) {
  if (console.keep_fd < 0 || console.keep_failed || end <= console.keep_from) {
    return;
  }
  std::array<char, input_block + 4> kept{};
  std::size_t size = 0;
  std::array<char, input_block + 4> pending{};
  std::size_t pending_size = console.held_size;
  std::memcpy(pending.data(), console.held.data(), console.held_size);
  std::memcpy(pending.data() + pending_size, input_buffer.data() + console.keep_from,
              end - console.keep_from);
  pending_size += end - console.keep_from;
  console.keep_from = end;
  console.held_size = 0;
  std::string_view rest{pending.data(), pending_size};
  while (!rest.empty()) {
    const Utf8Start start = utf8_start(rest);
    if (start.cut_short && end == console.input_size && rest.back() != '\n') {
      // Its other bytes are in the next block, if anywhere.
      std::memcpy(console.held.data(), rest.data(), rest.size());
      console.held_size = rest.size();
      break;
    }
    if (start.length == 0 || rest.front() == '\0') {
      kept[size++] = console.stand_in;
      rest.remove_prefix(1);
    } else {
      std::memcpy(kept.data() + size, rest.data(), start.length);
      size += start.length;
      rest.remove_prefix(start.length);
    }
  }
  keep_bytes(kept.data(), size);
}

// The terminal's rows, asked for once per screen; 0 for output that is no
// terminal, or one that does not know its size. Output found not to be a
// terminal is never asked again.
std::size_t terminal_rows() {
#ifdef TIOCGWINSZ
  if (console.output_fd < 0 || console.terminal == Console::Terminal::NO) {
    return 0;
  }
  winsize size{};
  if (::ioctl(console.output_fd, TIOCGWINSZ, &size) != 0) {
    if (console.terminal == Console::Terminal::UNKNOWN) {
      console.terminal = Console::Terminal::NO;
    }
    return 0;
  }
  console.terminal = Console::Terminal::YES;
  return size.ws_row;
#else
  return 0;
#endif
}

// How many of a screen's `count` blank lines stay on the terminal (see
// print_padding).
std::size_t fitted_padding(std::size_t count, std::size_t height) {
  const std::size_t rows = terminal_rows();
  if (rows == 0 || rows > height) {
    return count;
  }
  const std::size_t over = height + 1 - rows;
  return count > over ? count - over : 0;
}

// Every run starts from the state a Console begins with; the streams are
// then chosen.
void start_console() {
  console = Console{};
}

// The output has filled the buffer before the player was waited for: into
// a pipe, screens then flow with fewer pauses when the pipe holds more of
// them. Asked once, and only then, so that a short game starts without it;
// on anything but a pipe this does nothing.
void widen_pipe() {
#ifdef F_SETPIPE_SZ
  if (!console.pipe_widened && console.output_fd >= 0) {
    console.pipe_widened = true;
    static_cast<void>(::fcntl(console.output_fd, F_SETPIPE_SZ, 1 << 20));
  }
#endif
}

}  // namespace

void use_standard_streams() {
  start_console();
  console.input_fd = STDIN_FILENO;
  console.output_fd = STDOUT_FILENO;
}

void use_memory_streams(std::string_view input, std::string& output) {
  start_console();
  console.memory_input = input;
  console.memory_output = &output;
}

void print_text(std::string_view text) {
  if (text.empty()) {
    return;
  }
  if (text.size() > output_buffer.size() - console.output_size) {
    widen_pipe();
    flush_output();
    if (text.size() > output_buffer.size()) {
      write_out(text.data(), text.size());
      return;
    }
  }
  std::memcpy(output_buffer.data() + console.output_size, text.data(), text.size());
  console.output_size += text.size();
}

void print_blank_lines(std::size_t count) {
  print_text(blank_lines.substr(0, count));
}

void print_padding(std::size_t count, std::size_t height) {
  print_blank_lines(fitted_padding(count, height));
}

void print_screen(std::string_view content, std::string_view instruction, std::string_view prompt) {
  const std::size_t breaks = count_line_breaks(content) + count_line_breaks(instruction);
  print_text(content);
  print_padding(breaks < screen_height ? screen_height - breaks : 0);
  print_text(instruction);
  print_text(prompt);
}

void print_composed_screen(std::string_view screen, std::size_t padding, std::size_t tail) {
  if (console.terminal == Console::Terminal::NO) {
    print_text(screen);  // a pipe or a file: the screen as it was composed
    return;
  }
  const std::size_t fitted = fitted_padding(padding, screen_height);
  if (fitted == padding) {
    print_text(screen);
    return;
  }
  const std::size_t text = screen.size() - tail - padding;
  print_text({screen.data(), text});
  print_blank_lines(fitted);
  print_text({screen.data() + text + padding, tail});
}

void replay_first(std::string_view lines) {
  console.replay = lines;
}

bool replaying() {
  return console.from_replay;
}

void keep_lines_in(int fd, std::string_view name, char stand_in) {
  console.keep_fd = fd;
  console.keep_name = name;
  console.stand_in = stand_in;
}

void read_command_key(char& key) {
  for (;;) {
    while (console.input_next < console.input_size) {
      const char ch = input_buffer[console.input_next++];
      if (!is_white_space(ch)) {
        key = ch;
        if (console.from_replay) {
          console.output_size = 0;  // what the replay printed up to here stays unseen
        } else if (keeps_game_files && console.keep_fd >= 0) {
          const void* line_end = std::memchr(input_buffer.data() + console.input_next, '\n',
                                             console.input_size - console.input_next);
          keep_line_through(line_end == nullptr
                                ? console.input_size
                                : static_cast<std::size_t>(static_cast<const char*>(line_end) -
                                                           input_buffer.data()) +
                                      1);
        }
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
  write_out(output_buffer.data(), console.output_size);
  console.output_size = 0;
}

std::size_t output_writes() {
  return console.writes;
}

void print_diagnostic(std::string_view text) {
  // Nothing is left to tell when standard error itself fails.
  std::size_t calls = 0;
  static_cast<void>(write_all(STDERR_FILENO, text.data(), text.size(), calls));
}

void print_diagnostic_name(std::string_view name) {
  while (!name.empty()) {
    std::size_t length = 0;
    while (length < name.size() && static_cast<unsigned char>(name[length]) >= 0x20 &&
           static_cast<unsigned char>(name[length]) < 0x7f && name[length] != '\\') {
      ++length;
    }
    print_diagnostic(name.substr(0, length));
    if (length == name.size()) {
      return;
    }
    const auto byte = static_cast<unsigned char>(name[length]);
    const std::array<char, 4> escaped = {'\\', static_cast<char>('0' + (byte >> 6U)),
                                         static_cast<char>('0' + ((byte >> 3U) & 7U)),
                                         static_cast<char>('0' + (byte & 7U))};
    print_diagnostic({escaped.data(), escaped.size()});
    name.remove_prefix(length + 1);
  }
}

int finish_output() {
  flush_output();
  // A character the input broke off: its bytes, kept as what they were.
  const std::size_t held = keeps_game_files ? console.held_size : 0;
  console.held_size = 0;
  for (std::size_t at = 0; at < held; ++at) {
    keep_bytes(&console.stand_in, 1);
  }
  give_back_unread_input();
  if (console.memory_output == nullptr && !console.output_lost && ::close(console.output_fd) != 0 &&
      errno != EINTR) {
    // Some files report a failed write only when they are closed.
    fail(Failure::WRITE, errno);
  }
  if (console.failure == Failure::NONE) {
    return console.keep_failed ? 1 : 0;
  }
  print_diagnostic(console.failure == Failure::READ ? "verdane: read error: "
                                                    : "verdane: write error: ");
  print_diagnostic(std::strerror(console.error));
  print_diagnostic("\n");
  return 1;
}

}  // namespace verdane
