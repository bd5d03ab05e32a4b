// Slip: 0, 0, PHRASE_HAS_NO_TEXT_IN_ITS_SLOT
// The gate-ahead line exists for South and West only, not for North.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr PlainEntry plain[] = {
    {0, 0, ROAD, GATE_AHEAD, ROAD_1, FOREST, MOUNTAINS, "E"},
    second_entry,
};
constexpr auto world = world_with(plain);
static_assert(world_is_sound<first_slip(world)>);

}  // namespace verdane::fixture
