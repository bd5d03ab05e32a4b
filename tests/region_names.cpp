// Prints the names of the regions that have cells, in the order of their
// area codes, one a line: the regions the world checks' tests put each slip
// in, taken from the compiled tables.
#include <cstddef>
#include <cstdio>

#include "world/regions.hpp"

int main() {
  for (std::size_t region = 0; region < std::size(verdane::region_tables); ++region) {
    const auto name = verdane::area_names[region];
    std::printf("%.*s\n", static_cast<int>(name.size()), name.data());
  }
  return 0;
}
