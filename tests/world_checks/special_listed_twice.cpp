// Slip: 1, 1, SQUARE_LISTED_TWICE
// Two pits on one square.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr SpecialEntry special[] = {{1, 1, PIT}, {1, 1, PIT}};
constexpr auto world = world_with(sound_plain, special);
static_assert(world_is_sound<first_slip(world)>);

}  // namespace verdane::fixture
