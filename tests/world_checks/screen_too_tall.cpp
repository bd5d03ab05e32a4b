// Slip: 0, 0, SCREEN_TOO_TALL
// A grassland of 14 lines: with four side lines (8), the East prompt and
// the Info and Quit lines (3) the screen of 0,0 needs 25 line breaks.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr auto catalogue = catalogue_with_grass("Tall grass.\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
constexpr auto world = world_with(grassland_plain);
static_assert(world_is_sound<first_slip(world, catalogue)>);

}  // namespace verdane::fixture
