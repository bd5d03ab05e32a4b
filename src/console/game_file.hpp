// A game kept as a file: the lines a player typed, one per line, UTF-8 text
// (LF or CR LF line ends, the last line break optional). The browser page's
// Save game writes such a file and its Load game takes one; the console
// loads one with --load and keeps one with --save. Both take the same
// files: none over game_file_limit bytes, none with a NUL byte, none that
// is not UTF-8.
#pragma once

#include <cstddef>
#include <string_view>

namespace verdane {

// Whether this build reads and writes game files: the browser page's does
// not (it keeps its games itself, and hands the game no files), and leaves
// out all that would.
#ifdef __wasi__
inline constexpr bool keeps_game_files = false;
#else
inline constexpr bool keeps_game_files = true;
#endif

// The longest game file taken, in bytes: as long as the page keeps.
inline constexpr std::size_t game_file_limit = std::size_t{1024} * 1024;

// Why a file is no game file.
enum class GameFileFault : unsigned char {
  NONE,
  CANNOT_READ,   // missing, a directory, unreadable: the system's error says
  HOLDS_NUL,     // a NUL byte
  NOT_UTF8,      // bytes that are not UTF-8 text
  TOO_LONG,      // over game_file_limit bytes
  CANNOT_WRITE,  // a save file that cannot be opened for writing
  HOLDS_A_GAME,  // a save file that already holds lines of another game
};

struct GameFileResult {
  GameFileFault fault = GameFileFault::NONE;
  int error = 0;  // the system's error, for CANNOT_READ and CANNOT_WRITE
};

// How a UTF-8 sequence starts `text`: `length` bytes of one whole
// character, or 0 where `text` starts with a byte that begins none (a
// stray continuation byte, an overlong form, a surrogate, a code point
// beyond U+10FFFF, a sequence broken off by another byte); `cut_short`
// when all of `text` is the sound beginning of a longer one.
struct Utf8Start {
  std::size_t length = 0;
  bool cut_short = false;
};

// The bytes of the sequence a lead byte begins, and the range its second
// byte must fall in (every later one is 80 to BF); no bytes for a byte that
// begins none.
struct Utf8Lead {
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
};

constexpr Utf8Lead utf8_lead(unsigned char lead) {
  if (lead < 0x80) {
    return {1};
  }
  if (lead >= 0xc2 && lead <= 0xdf) {
    return {2};
  }
  if (lead >= 0xe0 && lead <= 0xef) {
    return {3, static_cast<unsigned char>(lead == 0xe0 ? 0xa0 : 0x80),
            static_cast<unsigned char>(lead == 0xed ? 0x9f : 0xbf)};
  }
  if (lead >= 0xf0 && lead <= 0xf4) {
    return {4, static_cast<unsigned char>(lead == 0xf0 ? 0x90 : 0x80),
            static_cast<unsigned char>(lead == 0xf4 ? 0x8f : 0xbf)};
  }
  return {0};
}

constexpr Utf8Start utf8_start(std::string_view text) {
  if (text.empty()) {
    return {};
  }
  const Utf8Lead lead = utf8_lead(static_cast<unsigned char>(text[0]));
  if (lead.length == 0) {
    return {};
  }
  for (std::size_t at = 1; at < lead.length; ++at) {
    if (at == text.size()) {
      return {0, true};
    }
    const auto next = static_cast<unsigned char>(text[at]);
    if (next < (at == 1 ? lead.low : 0x80) || next > (at == 1 ? lead.high : 0xbf)) {
      return {};
    }
  }
  return {lead.length, false};
}

// Whether `bytes` may be a game file, by what they hold.
constexpr GameFileFault fault_of(std::string_view bytes) {
  if (bytes.size() > game_file_limit) {
    return GameFileFault::TOO_LONG;
  }
  if (bytes.find('\0') != std::string_view::npos) {
    return GameFileFault::HOLDS_NUL;
  }
  while (!bytes.empty()) {
    const std::size_t length = utf8_start(bytes).length;
    if (length == 0) {
      return GameFileFault::NOT_UTF8;
    }
    bytes.remove_prefix(length);
  }
  return GameFileFault::NONE;
}

// Reads the game file at `path` whole, and checks it. Its lines, with a
// line break after the last where it had none, are then in `lines`, which
// stays valid for the rest of the program.
GameFileResult read_game_file(const char* path, std::string_view& lines);

// Opens the file at `path` for keeping the game's lines: created where it
// is missing; the file read_game_file read, to go on after its lines; any
// other file only while it is empty, so that no game is written over or
// run into another. Lines read_game_file has read go into any other file
// first, so that it holds the whole game. On success `fd` is open for
// appending.
GameFileResult open_save_file(const char* path, int& fd);

}  // namespace verdane
