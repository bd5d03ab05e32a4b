// Fails with: the region does not hold the cells it was designed with
// The region was designed with three plain cells; its table lists two.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr PlainRow plain[] = {
    first_row,
    second_row,
};
constexpr Region region = build_region({OUTSIDE, plain, pit});
static_assert(has_cell_counts(region, 3, 1, 0),
              "the region does not hold the cells it was designed with");

}  // namespace verdane::fixture
