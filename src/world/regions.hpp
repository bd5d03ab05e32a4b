// Every region's table, indexed by area code, in the order of area_names.
// A new region: its table in a header like outside.hpp, and one entry here.
#pragma once

#include "world/dungeon_1.hpp"
#include "world/outside.hpp"
#include "world/region_table.hpp"

namespace verdane {

inline constexpr RegionTable region_tables[] = {outside_table, dungeon_1_table};

}  // namespace verdane
