// Slip: 0, 0, PHRASE_HAS_NO_TEXT_IN_ITS_SLOT
// A side code in the stand slot: the road-1 line has no stand text.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr PlainEntry plain[] = {
    {0, 0, ROAD_1, TUNNEL_END, ROAD_1, FOREST, MOUNTAINS, "E"},
    second_entry,
};
constexpr auto world = world_with(plain);
static_assert(world_is_sound<first_slip(world)>);

}  // namespace verdane::fixture
