// Prints the names of the regions that have cells, in the order of their
// area codes, separated by semicolons: the list CMake makes the world
// checks' tests from, taken from the compiled tables.
#include <cstddef>
#include <cstdio>

#include "world/regions.hpp"

int main() {
  for (std::size_t region = 0; region < std::size(verdane::region_tables); ++region) {
    const auto name = verdane::area_names[region];
    std::printf("%s%.*s", region == 0 ? "" : ";", static_cast<int>(name.size()), name.data());
  }
  return 0;
}
