// Slip: 10, 0, SQUARE_OFF_THE_GRID
// Column 10 is beyond the eastern edge of a 10 by 10 region.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr PlainEntry plain[] = {
    first_entry,
    second_entry,
    {10, 0, GRASS, TUNNEL_END, MOUNTAINS, TUNNEL_100, ROAD_1, "W"},
};
constexpr auto world = world_with(plain);
static_assert(world_is_sound<first_slip(world)>);

}  // namespace verdane::fixture
