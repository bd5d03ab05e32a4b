// Reads a run's output on standard input and checks that it is a sequence of
// whole screens; prints the number of screens, or the fault.
#include <cstdio>

#include "support/screen_shapes.hpp"

int main() {
  verdane::testing::ScreenChecker checker;
  static char block[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, stdin)) > 0) {
    if (!checker.feed({block, got})) {
      break;
    }
  }
  if (!checker.finish()) {
    std::printf("malformed output: %s\n", checker.fault().c_str());
    return 1;
  }
  std::printf("%zu whole screens\n", checker.screens());
  return 0;
}
