// Fails with: a plain cell's screen needs more than 24 line breaks
// A catalogue whose road line runs to 20 lines: with its sides, prompts and
// the Info and Quit lines the screen of 0,0 no longer fits.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr std::string_view none{};
constexpr PhraseRow tall_catalogue[] = {
    {ROAD, {"A very long road.\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n", none, none, none, none}},
    {ROAD_1, {none, none, "East, a road.\n\n", none, "West, a road.\n\n"}},
};
constexpr PlainRow plain[] = {
    {0, 0, ROAD, NO_LINE, ROAD_1, NO_LINE, NO_LINE, "E"},
    {1, 0, ROAD, NO_LINE, NO_LINE, NO_LINE, ROAD_1, "W"},
};
constexpr Region region = build_region({OUTSIDE, plain, {}});
static_assert(screens_fit(region, tall_catalogue),
              "a plain cell's screen needs more than 24 line breaks");

}  // namespace verdane::fixture
