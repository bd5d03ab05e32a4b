// Slip: 1, 0, EXIT_LEADS_TO_NO_CELL
// South from 1,0 is sent to Dungeon 1 5,9, which neither region lists.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr PlainEntry plain[] = {
    first_entry,
    {1, 0, ROAD, TUNNEL_END, MOUNTAINS, TUNNEL_100, ROAD_1, "S W to Dungeon 1 5,9"},
};
constexpr auto world = world_with(plain);
static_assert(world_is_sound<first_slip(world)>);

}  // namespace verdane::fixture
