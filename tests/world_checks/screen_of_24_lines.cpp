// Slip: none
// A grassland of 13 lines: the screen of 0,0 needs exactly 24 line breaks,
// which fits.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr auto catalogue = catalogue_with_grass("Tall grass.\n\n\n\n\n\n\n\n\n\n\n\n\n");
constexpr auto world = world_with(grassland_plain);
static_assert(world_is_sound<first_slip(world, catalogue)>);

}  // namespace verdane::fixture
