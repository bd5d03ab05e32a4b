/*
 * Passes the arguments after the program name to play_verdane and returns its result.
 */
#include <cstddef>
#include <span>

#include "frontend/title_menu.hpp"

int main(int argc, char** argv) {
  const auto count = argc > 1 ? static_cast<std::size_t>(argc - 1) : std::size_t{0};
  return verdane::play_verdane(std::span<const char* const>(argv + 1, count));
}
