// Slip: none
// A grassland of 13 lines: the screen of 0,0 needs exactly 24 line breaks,
// which fits.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr auto catalogue = catalogue_with_grass("Tall grass.\n\n\n\n\n\n\n\n\n\n\n\n\n");
constexpr PlainEntry plain[] = {
    {0, 0, GRASS, TUNNEL_END, ROAD_1, FOREST, MOUNTAINS, "E"},
    second_entry,
};
constexpr auto world = world_with(plain);
static_assert(world_is_sound<first_slip(world, catalogue)>);

}  // namespace verdane::fixture
