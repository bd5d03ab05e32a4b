// A small region for the world check tests: two plain cells and a pit, in
// the top-left corner of an otherwise undefined grid. Each test file copies
// it with one slip.
#pragma once

#include "world/world_checks.hpp"

namespace verdane::fixture {
using enum PhraseCode;
using enum CellKind;

// The sound rows: 0,0 leads East to 1,0, which leads West back and South
// into the pit at 1,1. A broken table replaces one of them, or adds a row.
inline constexpr PlainRow first_row = {0, 0, ROAD, TUNNEL_END, ROAD_1, FOREST, MOUNTAINS, "E"};
inline constexpr PlainRow second_row = {1,         0,          ROAD,   TUNNEL_END,
                                        MOUNTAINS, TUNNEL_100, ROAD_1, "S W"};
inline constexpr SpecialRow pit[] = {{1, 1, PIT}};

// Checks every rule on one region, as the game does on each of its own.
constexpr bool all_checks_pass(const RegionTable& table, std::size_t plain, std::size_t pits) {
  const Region region = build_region(table);
  const Region world[] = {region};
  return rows_well_formed(table) && has_cell_counts(region, plain, pits, 0) &&
         exits_lead_to_cells(world) && prompts_are_exits(region) && phrases_have_texts(region) &&
         screens_fit(region);
}

}  // namespace verdane::fixture
