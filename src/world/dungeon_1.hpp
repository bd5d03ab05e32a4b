// Dungeon 1: a maze of dark tunnels entered from the Outside gate. Its pits
// end the game, and so does finding Key 1 at column 5, row 4. No description
// warns of a pit.
//
// Plain cells, the pits and the key, within columns 1 to 8 and
// rows 1 to 8, plus the way out at column 5, row 9; every other square is
// undefined. Exits lead to the neighbouring square unless a target is
// written.
//
// Changing the world: a cell is one entry below, in `plain` or `special`,
// and its number in `designed` at the bottom; the expected screen of a plain
// cell goes into tests/cells/every_cell.screens. outside.hpp says the rest,
// and which checks then speak.
#pragma once

#include "world/region_table.hpp"

namespace verdane {

namespace dungeon_1_detail {
using enum PhraseCode;
using enum CellKind;

// clang-format off
inline constexpr SpecialEntry special[] = {
//   col,row  kind      reached by
    {1, 2,    PIT},  // South from 1,1
    {3, 5,    PIT},  // South from 3,4
    {5, 6,    PIT},  // North from 5,7
    {8, 5,    PIT},  // East from 7,5
    {5, 4,    KEY},  // South from 5,3
};

inline constexpr PlainEntry plain[] = {
//   col,row  stand    North        East         South          West         exits
    {1, 1,    TUNNEL,  TUNNEL_END,  TUNNEL_FAR,  TUNNEL_100,    TUNNEL_END,  "E S"},
    {2, 1,    TUNNEL,  TUNNEL_END,  TUNNEL_FAR,  TUNNEL_END,    TUNNEL_100,  "E W"},
    {3, 1,    TUNNEL,  TUNNEL_END,  TUNNEL_FAR,  TUNNEL_FAR,    TUNNEL_200,  "E S W"},
    {4, 1,    TUNNEL,  TUNNEL_END,  TUNNEL_FAR,  TUNNEL_END,    TUNNEL_FAR,  "E W"},
    {5, 1,    TUNNEL,  TUNNEL_END,  TUNNEL_FAR,  TUNNEL_END,    TUNNEL_FAR,  "E W"},
    {6, 1,    TUNNEL,  TUNNEL_END,  TUNNEL_200,  TUNNEL_END,    TUNNEL_FAR,  "E W"},
    {7, 1,    TUNNEL,  TUNNEL_END,  TUNNEL_100,  TUNNEL_FAR,    TUNNEL_FAR,  "E S W"},
    {8, 1,    TUNNEL,  TUNNEL_END,  TUNNEL_END,  TUNNEL_END,    TUNNEL_FAR,  "W"},
    {3, 2,    TUNNEL,  TUNNEL_100,  TUNNEL_END,  TUNNEL_FAR,    TUNNEL_END,  "N S"},
    {7, 2,    TUNNEL,  TUNNEL_100,  TUNNEL_END,  TUNNEL_FAR,    TUNNEL_END,  "N S"},
    {3, 3,    TUNNEL,  TUNNEL_200,  TUNNEL_END,  TUNNEL_200,    TUNNEL_END,  "N S"},
    {5, 3,    TUNNEL,  TUNNEL_END,  TUNNEL_FAR,  TUNNEL_100,    TUNNEL_END,  "E S"},
    {6, 3,    TUNNEL,  TUNNEL_END,  TUNNEL_200,  TUNNEL_END,    TUNNEL_100,  "E W"},
    {7, 3,    TUNNEL,  TUNNEL_200,  TUNNEL_100,  TUNNEL_200,    TUNNEL_200,  "N E S W"},
    {8, 3,    TUNNEL,  TUNNEL_END,  TUNNEL_END,  TUNNEL_END,    TUNNEL_FAR,  "W"},
    {1, 4,    TUNNEL,  TUNNEL_END,  TUNNEL_200,  TUNNEL_FAR,    TUNNEL_END,  "E S"},
    {2, 4,    TUNNEL,  TUNNEL_END,  TUNNEL_100,  TUNNEL_END,    TUNNEL_100,  "E W"},
    {3, 4,    TUNNEL,  TUNNEL_FAR,  TUNNEL_END,  TUNNEL_100,    TUNNEL_200,  "N S W"},
    {7, 4,    TUNNEL,  TUNNEL_FAR,  TUNNEL_END,  TUNNEL_100,    TUNNEL_END,  "N S"},
    {1, 5,    TUNNEL,  TUNNEL_100,  TUNNEL_END,  TUNNEL_FAR,    TUNNEL_END,  "N S"},
    {7, 5,    TUNNEL,  TUNNEL_FAR,  TUNNEL_100,  TUNNEL_END,    TUNNEL_END,  "N E"},
    {1, 6,    TUNNEL,  TUNNEL_200,  TUNNEL_END,  TUNNEL_200,    TUNNEL_END,  "N S"},
    {1, 7,    TUNNEL,  TUNNEL_FAR,  TUNNEL_FAR,  TUNNEL_100,    TUNNEL_END,  "N E S"},
    {2, 7,    TUNNEL,  TUNNEL_END,  TUNNEL_FAR,  TUNNEL_100,    TUNNEL_100,  "E S W"},
    {3, 7,    TUNNEL,  TUNNEL_END,  TUNNEL_FAR,  TUNNEL_100,    TUNNEL_200,  "E S W"},
    {4, 7,    TUNNEL,  TUNNEL_END,  TUNNEL_FAR,  TUNNEL_END,    TUNNEL_FAR,  "E W"},
    {5, 7,    TUNNEL,  TUNNEL_100,  TUNNEL_FAR,  TUNNEL_200,    TUNNEL_FAR,  "N E S W"},
    {6, 7,    TUNNEL,  TUNNEL_END,  TUNNEL_200,  TUNNEL_END,    TUNNEL_FAR,  "E W"},
    {7, 7,    TUNNEL,  TUNNEL_END,  TUNNEL_100,  TUNNEL_100,    TUNNEL_FAR,  "E S W"},
    {8, 7,    TUNNEL,  TUNNEL_END,  TUNNEL_END,  TUNNEL_100,    TUNNEL_FAR,  "S W; prompts: W only"},
    {1, 8,    TUNNEL,  TUNNEL_FAR,  TUNNEL_200,  TUNNEL_END,    TUNNEL_END,  "N E"},
    {2, 8,    TUNNEL,  TUNNEL_100,  TUNNEL_100,  TUNNEL_END,    TUNNEL_100,  "N E W"},
    {3, 8,    TUNNEL,  TUNNEL_100,  TUNNEL_END,  TUNNEL_END,    TUNNEL_200,  "N W"},
    {5, 8,    TUNNEL,  TUNNEL_200,  TUNNEL_END,  WAY_OUT_AHEAD, TUNNEL_END,  "N S"},
    {7, 8,    TUNNEL,  TUNNEL_100,  TUNNEL_100,  TUNNEL_END,    TUNNEL_END,  "N E"},
    {8, 8,    TUNNEL,  TUNNEL_100,  TUNNEL_END,  TUNNEL_END,    TUNNEL_100,  "N W; prompts: W only"},
    {5, 9,    WAY_OUT, TUNNEL_FAR,  TUNNEL_END,  WAY_OUT_LEAVE, TUNNEL_END,  "N S to Outside 0,9"},
};
// clang-format on

}  // namespace dungeon_1_detail

inline constexpr RegionTable dungeon_1_table{DUNGEON_1, dungeon_1_detail::plain,
                                             dungeon_1_detail::special,
                                             DesignedCells{.plain = 37, .pits = 4, .keys = 1}};

}  // namespace verdane
