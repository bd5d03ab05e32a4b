// Slip: 1, 10, SQUARE_OFF_THE_GRID
// A pit at row 10, beyond the southern edge.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr SpecialEntry special[] = {{1, 1, PIT}, {1, 10, PIT}};
constexpr auto world = world_with(sound_plain, special);
static_assert(world_is_sound<first_slip(world)>);

}  // namespace verdane::fixture
