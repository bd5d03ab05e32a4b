// Slip: 0, 0, EXITS_DO_NOT_READ
// "E, S" is not how exits are written (no commas), so it must not be
// guessed at.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr PlainEntry plain[] = {
    {0, 0, ROAD, TUNNEL_END, ROAD_1, FOREST, MOUNTAINS, "E, S"},
    second_entry,
};
constexpr auto world = world_with(plain);
static_assert(world_is_sound<first_slip(world)>);

}  // namespace verdane::fixture
