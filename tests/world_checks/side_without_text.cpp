// Fails with: a phrase code stands in a slot that has no text for it
// The gate-ahead line exists for South and West only, not for North.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr PlainRow plain[] = {
    {0, 0, ROAD, GATE_AHEAD, ROAD_1, FOREST, MOUNTAINS, "E"},
    second_row,
};
constexpr Region region = build_region({OUTSIDE, plain, pit});
static_assert(phrases_have_texts(region), "a phrase code stands in a slot that has no text for it");

}  // namespace verdane::fixture
