// Fails with: a row names a square off the grid or twice, or its exits do not read
// "E, S" is not how exits are written (no commas), so it must not be
// guessed at.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr PlainRow plain[] = {
    {0, 0, ROAD, TUNNEL_END, ROAD_1, FOREST, MOUNTAINS, "E, S"},
    second_row,
};
static_assert(rows_well_formed({OUTSIDE, plain, pit}),
              "a row names a square off the grid or twice, or its exits do not read");

}  // namespace verdane::fixture
