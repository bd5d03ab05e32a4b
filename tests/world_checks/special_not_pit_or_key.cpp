// Slip: 1, 1, SPECIAL_IS_NOT_A_PIT_OR_THE_KEY
// A special entry of the plain kind: it would have no lines at all.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr SpecialEntry special[] = {{1, 1, PLAIN}};
constexpr auto world = world_with(sound_plain, special);
static_assert(world_is_sound<first_slip(world)>);

}  // namespace verdane::fixture
