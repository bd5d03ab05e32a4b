// Slip: -1, -1, WRONG_NUMBER_OF_CELLS
// The region was designed with two pits; its table lists one.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr auto world = world_with(sound_plain, pit, {.plain = 2, .pits = 2, .keys = 0});
static_assert(world_is_sound<first_slip(world)>);

}  // namespace verdane::fixture
