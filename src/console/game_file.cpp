#include "console/game_file.hpp"

#ifdef __wasi__

// The browser page hands the game no files (it keeps games itself), and
// gives it no file system to open them in.
#include <cerrno>

namespace verdane {

GameFileResult read_game_file(const char* /*path*/, std::string_view& /*lines*/) {
  return {GameFileFault::CANNOT_READ, ENOSYS};
}

GameFileResult open_save_file(const char* /*path*/, int& /*fd*/) {
  return {GameFileFault::CANNOT_WRITE, ENOSYS};
}

}  // namespace verdane

#else

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "console/write_all.hpp"

namespace verdane {
namespace {

// The loaded file, one byte more than it may hold (to tell a file that is
// too long) and one for the line break a last line may lack. It stands
// apart, all zeros, so that it takes no room in the program's file.
std::array<char, game_file_limit + 2> loaded_bytes;

struct Loaded {
  std::size_t size = 0;  // of the file as read
  bool done = false;     // a file was read
  dev_t device = 0;      // which file it was
  ino_t inode = 0;
};
Loaded loaded;

// After a call on `fd` that failed: `fault`, with the system's error for
// that call, and `fd` closed.
GameFileResult close_on(int fd, GameFileFault fault, int error = errno) {
  ::close(fd);
  return {fault, error};
}

}  // namespace

GameFileResult read_game_file(const char* path, std::string_view& lines) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return {GameFileFault::CANNOT_READ, errno};
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    return close_on(fd, GameFileFault::CANNOT_READ);
  }
  // Read one byte past the limit, to know a file longer than it.
  std::size_t size = 0;
  const std::size_t room = game_file_limit + 1;
  for (;;) {
    const ssize_t got = ::read(fd, loaded_bytes.data() + size, room - size);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return close_on(fd, GameFileFault::CANNOT_READ);
    }
    size += static_cast<std::size_t>(got);
    if (got == 0 || size == room) {
      break;
    }
  }
  ::close(fd);
  const std::string_view bytes{loaded_bytes.data(), size};
  if (const GameFileFault fault = fault_of(bytes); fault != GameFileFault::NONE) {
    return {fault, 0};
  }
  loaded = {size, true, status.st_dev, status.st_ino};
  std::size_t played = size;
  if (size > 0 && loaded_bytes[size - 1] != '\n') {
    loaded_bytes[played++] = '\n';
  }
  lines = {loaded_bytes.data(), played};
  return {};
}

GameFileResult open_save_file(const char* path, int& fd) {
  fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) {
    return {GameFileFault::CANNOT_WRITE, errno};
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    return close_on(fd, GameFileFault::CANNOT_WRITE);
  }
  const bool same = loaded.done && status.st_dev == loaded.device && status.st_ino == loaded.inode;
  if (!same && S_ISREG(status.st_mode) && status.st_size > 0) {
    return close_on(fd, GameFileFault::HOLDS_A_GAME, 0);
  }
  // The loaded lines go on in the same file, after a line break its last
  // line may lack; any other file is given them first.
  const std::size_t start = same ? loaded.size : 0;
  std::size_t end = loaded.size;
  if (end > 0 && loaded_bytes[end - 1] != '\n') {
    ++end;
  }
  std::size_t calls = 0;
  if (const int error = write_all(fd, loaded_bytes.data() + start, end - start, calls);
      error != 0) {
    return close_on(fd, GameFileFault::CANNOT_WRITE, error);
  }
  return {};
}

}  // namespace verdane

#endif
