// Fails with: a phrase code stands in a slot that has no text for it
// A side code in the stand slot: the road-1 line has no stand text.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr PlainRow plain[] = {
    {0, 0, ROAD_1, TUNNEL_END, ROAD_1, FOREST, MOUNTAINS, "E"},
    second_row,
};
constexpr Region region = build_region({OUTSIDE, plain, pit});
static_assert(phrases_have_texts(region), "a phrase code stands in a slot that has no text for it");

}  // namespace verdane::fixture
