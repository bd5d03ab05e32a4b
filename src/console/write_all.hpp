// The console's one way to write a file descriptor, for the console's own
// files: the screens, standard error, and the files of kept games.
#pragma once

#include <cstddef>

namespace verdane {

// Writes all of `data` to `fd`, however the system cuts the writes short,
// waiting for a descriptor left non-blocking and trying again after an
// interruption (a bounded number of times); returns 0, or the error that
// stopped it. Counts the write calls in `calls`.
int write_all(int fd, const char* data, std::size_t size, std::size_t& calls);

}  // namespace verdane
