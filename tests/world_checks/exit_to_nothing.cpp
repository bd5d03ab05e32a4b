// Fails with: an exit leads to a square that is not a cell
// South from 0,0 leads to 0,1, which no row lists.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr PlainRow plain[] = {
    {0, 0, ROAD, TUNNEL_END, ROAD_1, FOREST, MOUNTAINS, "E S"},
    second_row,
};
constexpr Region region = build_region({OUTSIDE, plain, pit});
constexpr Region world[] = {region};
static_assert(exits_lead_to_cells(world), "an exit leads to a square that is not a cell");

}  // namespace verdane::fixture
