// Fails with: a prompt offers a direction that is not an exit
// 1,0 offers North, which does not move the player.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr PlainRow plain[] = {
    first_row,
    {1, 0, ROAD, TUNNEL_END, MOUNTAINS, TUNNEL_100, ROAD_1, "S W; prompts: N W only"},
};
constexpr Region region = build_region({OUTSIDE, plain, pit});
static_assert(prompts_are_exits(region), "a prompt offers a direction that is not an exit");

}  // namespace verdane::fixture
