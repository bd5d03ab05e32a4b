// Slip: 1, 0, SQUARE_LISTED_TWICE
// A pit on the plain cell 1,0.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr SpecialEntry special[] = {{1, 1, PIT}, {1, 0, PIT}};
constexpr auto world = world_with(sound_plain, special);
static_assert(world_is_sound<first_slip(world)>);

}  // namespace verdane::fixture
