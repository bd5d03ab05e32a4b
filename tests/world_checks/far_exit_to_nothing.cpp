// Fails with: an exit leads to a square that is not a cell
// South from 1,0 is sent to Dungeon 1, a region this world does not have.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr PlainRow plain[] = {
    first_row,
    {1, 0, ROAD, TUNNEL_END, MOUNTAINS, TUNNEL_100, ROAD_1, "S W to Dungeon 1 5,9"},
};
constexpr Region region = build_region({OUTSIDE, plain, pit});
constexpr Region world[] = {region};
static_assert(exits_lead_to_cells(world), "an exit leads to a square that is not a cell");

}  // namespace verdane::fixture
