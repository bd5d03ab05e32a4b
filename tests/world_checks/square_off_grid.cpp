// Fails with: a row names a square off the grid or twice, or its exits do not read
// Column 10 is beyond the eastern edge of a 10 by 10 region.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr PlainRow plain[] = {
    first_row,
    second_row,
    {10, 0, GRASS, TUNNEL_END, MOUNTAINS, TUNNEL_100, ROAD_1, "W"},
};
static_assert(rows_well_formed({OUTSIDE, plain, pit}),
              "a row names a square off the grid or twice, or its exits do not read");

}  // namespace verdane::fixture
