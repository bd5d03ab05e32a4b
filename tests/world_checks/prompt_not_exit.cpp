// Slip: 1, 0, PROMPT_IS_NO_EXIT
// 1,0 offers North, which does not move the player.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr PlainEntry plain[] = {
    first_entry,
    {1, 0, ROAD, TUNNEL_END, MOUNTAINS, TUNNEL_100, ROAD_1, "S W; prompts: N W only"},
};
constexpr auto world = world_with(plain);
static_assert(world_is_sound<first_slip(world)>);

}  // namespace verdane::fixture
