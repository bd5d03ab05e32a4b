// Slip: -1, -1, REGION_LIST_DIFFERS
// The table at this place of the list carries another region's area code.
#include "fixture.hpp"

namespace verdane::fixture {

constexpr auto world = [] {
  auto tables = world_with(sound_plain);
  tables[slip_region].area = area_code((slip_region + 1) % region_count);
  return tables;
}();
static_assert(world_is_sound<first_slip(world)>);

}  // namespace verdane::fixture
