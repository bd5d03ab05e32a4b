// Plays the whole game in-process on the fuzzer's bytes as the player's
// input, through the same code the program runs, and checks that what it
// prints is a sequence of whole screens. Input exhausted means the program
// ends, so every run must return.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "frontend/title_menu.hpp"
#include "support/screen_shapes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string output = verdane::play_verdane_in_memory(input);
  verdane::testing::ScreenChecker checker;
  if (!checker.feed(output) || !checker.finish()) {
    std::fprintf(stderr, "malformed output: %s\n", checker.fault().c_str());
    std::abort();
  }
  return 0;
}
