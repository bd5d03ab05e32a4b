// Outside: the open country around the town. Dirt roads, grassland, forest, a
// river with two bridges, mountains, and the gate of Dungeon 1 in the
// south-west corner. Every game starts on the road at column 8, row 7.
//
// Plain cells only, all in rows 5 to 9; every other square is undefined.
// Exits lead to the neighbouring square unless a target is written.
//
// Changing the world:
// - A cell: add, change or remove its entry below, and its number in
//   `designed` at the bottom. Then write its expected screen into
//   tests/cells/every_cell.screens (by hand, from the phrase texts) and, for
//   Outside, redraw tests/maps/outside.map; docs/world-map.md is the output
//   of the world_map tool.
// - A region: its table in a header like this one, listed in
//   `region_tables` (regions.hpp) at its area code; its name is already in
//   `area_names` (world.hpp).
// - An exit with no way back: list it in `one_way`. A cell no game can
//   reach from the start: list it in `cut_off`.
// The build then checks the tables (world_checks.hpp, where each rule is a
// Rule) and stops at the first slip, naming the rule and the place to edit:
// the entry's area code, column and row (WorldCheck); for an exit, also its
// direction and the square it leads to (ExitCheck); for a line, the phrase
// row's code and slot, then the first square that shows it (PhraseCheck):
//   SQUARE_OFF_THE_GRID, SQUARE_LISTED_TWICE, EXITS_DO_NOT_READ,
//   SPECIAL_IS_NOT_A_PIT_OR_THE_KEY   the entry itself;
//   WRONG_NUMBER_OF_CELLS             the count against `designed`;
//   EXIT_LEADS_TO_NO_CELL, PROMPT_IS_NO_EXIT   every exit is a way to a
//                                     cell, every prompt an exit;
//   PHRASE_HAS_NO_TEXT_IN_ITS_SLOT, SIDE_NAMES_ANOTHER_DIRECTION   a side
//                                     line is its slot's, naming its
//                                     direction and no other;
//   EXIT_FACES_A_CLOSED_SIDE          no exit faces mountains, the river,
//                                     a tunnel's end, the town or an empty
//                                     slot (closed_sides, phrases.hpp);
//   SCREEN_TOO_TALL, BLANK_LINES_OUT_OF_RANGE   the screen fits, with as
//                                     many blank lines as world_checks.hpp
//                                     allows a square's screen;
//   EXIT_HAS_NO_WAY_BACK, ONE_WAY_EXIT_IS_NOT_ONE   every exit has a way
//                                     back, but those in `one_way`;
//   CELL_UNREACHABLE, CUT_OFF_SQUARE_IS_NOT_ONE   every cell is reached
//                                     from the start, but those in
//                                     `cut_off`.
// The tests then compare every cell with its expected screen, both ways.
#pragma once

#include "world/region_table.hpp"

namespace verdane {

namespace outside_detail {
using enum PhraseCode;

// clang-format off
inline constexpr PlainEntry plain[] = {
//   col,row  stand    North       East        South        West        exits
    {0, 5,    GRASS,   NO_LINE,    GRASS_2,    MOUNTAINS,   MOUNTAINS,  "E"},
    {1, 5,    GRASS,   NO_LINE,    GRASS_1,    MOUNTAINS,   GRASS_1,    "E W"},
    {2, 5,    GRASS,   NO_LINE,    MOUNTAINS,  MOUNTAINS,   GRASS_2,    "W"},
    {5, 5,    GRASS,   NO_LINE,    RIVER,      GRASS_1,     MOUNTAINS,  "S"},
    {8, 5,    BRIDGE,  NO_LINE,    RIVER,      ROAD_2,      RIVER,      "S"},
    {4, 6,    GRASS,   MOUNTAINS,  GRASS_1,    ROAD_2,      MOUNTAINS,  "E S"},
    {5, 6,    GRASS,   GRASS_1,    RIVER,      ROAD_1,      GRASS_1,    "N S W"},
    {7, 6,    GRASS,   RIVER,      ROAD_1,     ROAD_1,      RIVER,      "E S"},
    {8, 6,    ROAD,    BRIDGE,     GRASS_1,    ROAD_1,      GRASS_1,    "N E S W"},
    {9, 6,    GRASS,   NO_LINE,    NO_LINE,    TOWN,        ROAD_1,     "W"},
    {0, 7,    FOREST,  MOUNTAINS,  MOUNTAINS,  FOREST,      MOUNTAINS,  "S"},
    {3, 7,    FOREST,  MOUNTAINS,  ROAD_1,     ROAD_2,      MOUNTAINS,  "E S"},
    {4, 7,    ROAD,    GRASS_1,    ROAD_1,     ROAD_1,      FOREST,     "N E S W"},
    {5, 7,    ROAD,    GRASS_2,    BRIDGE,     FOREST,      ROAD_1,     "N E S W"},
    {6, 7,    BRIDGE,  RIVER,      ROAD_2,     RIVER,       ROAD_2,     "E W"},
    {7, 7,    ROAD,    GRASS_1,    ROAD_1,     FOREST,      BRIDGE,     "N E S W"},
    {8, 7,    ROAD,    ROAD_1,     TOWN,       MOUNTAINS,   ROAD_1,     "N W"},
    {0, 8,    FOREST,  FOREST,     FOREST,     GATE_AHEAD,  MOUNTAINS,  "N E S"},
    {1, 8,    FOREST,  MOUNTAINS,  FOREST,     ROAD_1,      FOREST,     "E S W"},
    {2, 8,    FOREST,  MOUNTAINS,  ROAD_2,     ROAD_1,      FOREST,     "E S W"},
    {3, 8,    ROAD,    FOREST,     ROAD_1,     ROAD_1,      FOREST,     "N E S W"},
    {4, 8,    ROAD,    ROAD_1,     FOREST,     FOREST,      ROAD_1,     "N E S W"},
    {5, 8,    FOREST,  ROAD_1,     RIVER,      RIVER,       ROAD_2,     "N W"},
    {7, 8,    FOREST,  ROAD_1,     MOUNTAINS,  MOUNTAINS,   RIVER,      "N"},
    {0, 9,    GATE,    FOREST,     ROAD_FAR,   GATE_ENTER,  MOUNTAINS,  "N E S to Dungeon 1 5,9"},
    {1, 9,    ROAD,    FOREST,     ROAD_2,     MOUNTAINS,   GATE_AHEAD, "N E W"},
    {2, 9,    ROAD,    FOREST,     ROAD_1,     MOUNTAINS,   ROAD_1,     "N E W"},
    {3, 9,    ROAD,    ROAD_1,     FOREST,     MOUNTAINS,   ROAD_2,     "N E W"},
    {4, 9,    FOREST,  ROAD_2,     RIVER,      MOUNTAINS,   ROAD_FAR,   "N W"},
    {9, 9,    FOREST,  NO_LINE,    FOREST,     MOUNTAINS,   MOUNTAINS,  "none"},
};

// The cells no way leads to from the start: the grassland in the north-west,
// joined only to each other, and the forest at 9,9, which has no exits.
inline constexpr CutOffSquare cut_off[] = {
//   col,row
    {0, 5},
    {1, 5},
    {2, 5},
    {9, 9},
};
// clang-format on

}  // namespace outside_detail

inline constexpr RegionTable outside_table{
    .area = OUTSIDE,
    .plain = outside_detail::plain,
    .special = {},
    .designed = DesignedCells{.plain = 30, .pits = 0, .keys = 0},
    .cut_off = outside_detail::cut_off,
};

}  // namespace verdane
