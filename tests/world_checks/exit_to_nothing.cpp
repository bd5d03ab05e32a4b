// Slip: 0, 0, EXIT_LEADS_TO_NO_CELL
// South from 0,0 leads to 0,1, which no entry lists.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr PlainEntry plain[] = {
    {0, 0, ROAD, TUNNEL_END, ROAD_1, FOREST, MOUNTAINS, "E S"},
    second_entry,
};
constexpr auto world = world_with(plain);
static_assert(world_is_sound<first_slip(world)>);

}  // namespace verdane::fixture
