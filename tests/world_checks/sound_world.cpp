// Slip: none
// The fixture world as it stands passes every check: the broken tables
// beside this file fail only through their one slip.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr auto world = world_with(sound_plain);
static_assert(world_is_sound<first_slip(world)>);

}  // namespace verdane::fixture
