// Fails with: the region does not hold the cells it was designed with
// The region was designed with three plain cells; its table lists two.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr PlainRow plain[] = {
    {0, 0, ROAD, TUNNEL_END, ROAD_1, FOREST, MOUNTAINS, "E"},
    {1, 0, ROAD, TUNNEL_END, MOUNTAINS, TUNNEL_100, ROAD_1, "S W"},
};
constexpr Region region = build_region({OUTSIDE, plain, pit});
static_assert(has_cell_counts(region, 3, 1, 0),
              "the region does not hold the cells it was designed with");

}  // namespace verdane::fixture
