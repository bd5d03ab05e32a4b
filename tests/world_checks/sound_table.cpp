// The fixture region as it stands passes every check: the broken tables
// beside this file fail only through their one slip.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr PlainRow plain[] = {
    first_row,
    second_row,
};
constexpr RegionTable table{OUTSIDE, plain, pit};
static_assert(all_checks_pass(table, 2, 1), "the sound fixture passes every check");

}  // namespace verdane::fixture
