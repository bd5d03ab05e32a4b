// Slip: 1, 0, SQUARE_LISTED_TWICE
// 1,0 is listed twice: the second entry would silently replace the first.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr PlainEntry plain[] = {
    first_entry,
    second_entry,
    {1, 0, GRASS, TUNNEL_END, MOUNTAINS, TUNNEL_100, ROAD_1, "W"},
};
constexpr auto world = world_with(plain);
static_assert(world_is_sound<first_slip(world)>);

}  // namespace verdane::fixture
