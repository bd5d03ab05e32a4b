// Prints each region of the world as a text map, built from the same tables
// the game plays on. A developer's tool; not part of the game.
//
//   world_map [AREA]    AREA an area code of a region (0 for Outside); every
//                       region if none
//
// Every cell is a box of its stand line's letter; boxes are joined where an
// exit leads from one to the other.
#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/reachable.hpp"
#include "world/regions.hpp"
#include "world/world.hpp"

namespace {

using namespace verdane;

constexpr std::string_view legend =
    "  [r] road  [g] grassland  [f] forest  [b] bridge  [t] tunnel\n"
    "  [G] the gate of Dungeon 1  [o] the way out of Dungeon 1\n"
    "  [#] a pit  [K] Key 1  (x) a cell no way leads to from the start\n"
    "  - |  an exit both ways   > < v ^  an exit one way only\n";

std::string_view region_name(char area) {
  return area_names[static_cast<std::size_t>(area - '0')];
}

constexpr char no_letter = '?';

constexpr char stand_letter(PhraseCode stand) {
  switch (stand) {
    case PhraseCode::ROAD:
      return 'r';
    case PhraseCode::GRASS:
      return 'g';
    case PhraseCode::FOREST:
      return 'f';
    case PhraseCode::BRIDGE:
      return 'b';
    case PhraseCode::TUNNEL:
      return 't';
    case PhraseCode::GATE:
      return 'G';
    case PhraseCode::WAY_OUT:
      return 'o';
    default:
      return no_letter;
  }
}

// Every stand code the tables use has its letter: the first that has none,
// or NO_LINE.
constexpr PhraseCode first_stand_without_letter() {
  for (const RegionTable& table : region_tables) {
    for (const PlainEntry& entry : table.plain) {
      if (stand_letter(entry.stand) == no_letter) {
        return entry.stand;
      }
    }
  }
  return PhraseCode::NO_LINE;
}

template <PhraseCode code>
struct MapLetterCheck {
  static_assert(code == PhraseCode::NO_LINE,
                "a stand code of the tables has no letter on the map: the MapLetterCheck named "
                "above gives the code; give it one in stand_letter and the legend "
                "(tools/world_map.cpp)");
  static constexpr bool passed = true;
};
static_assert(MapLetterCheck<first_stand_without_letter()>::passed);

// Where an exit of `cell` in `direction` leads, if it leads to the square
// next to (column, row) in the same area.
bool leads_next_door(const Cell& cell, Direction direction, char area, char column, char row) {
  const auto& exit = cell.exits[index_of(direction)];
  if (!exit || exit->area != area) {
    return false;
  }
  const int dx = exit->pos_x - column;
  const int dy = exit->pos_y - row;
  switch (direction) {
    case Direction::NORTH:
      return dx == 0 && dy == -1;
    case Direction::EAST:
      return dx == 1 && dy == 0;
    case Direction::SOUTH:
      return dx == 0 && dy == 1;
    case Direction::WEST:
      return dx == -1 && dy == 0;
  }
  return false;
}

std::string box(const Cell& cell, bool reachable) {
  switch (cell.kind) {
    case CellKind::UNDEFINED:
      return "   ";
    case CellKind::PIT:
      return "[#]";
    case CellKind::KEY:
      return "[K]";
    case CellKind::PLAIN:
      break;
  }
  const char letter = stand_letter(cell.stand);
  return reachable ? std::string{'[', letter, ']'} : std::string{'(', letter, ')'};
}

// A joint between two neighbours: both ways, one way, or none.
char joint(bool forward, bool back, char both, char forward_only, char back_only) {
  if (forward && back) {
    return both;
  }
  if (forward) {
    return forward_only;
  }
  return back ? back_only : ' ';
}

std::string trimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') {
    line.pop_back();
  }
  return line;
}

char next(char digit) {
  return static_cast<char>(digit + 1);
}

// A row of boxes, joined where East and West exits lead between them.
std::string box_line(char area, char row, const std::set<Square>& reachable) {
  std::string line = std::string("  ") + row + "  ";
  for (char column = '0'; column <= '9'; ++column) {
    const Cell& cell = cell_at(area, column, row);
    line += box(cell, reachable.count(Square{area, column, row}) == 1);
    if (column < '9') {
      const Cell& east = cell_at(area, next(column), row);
      line += joint(leads_next_door(cell, Direction::EAST, area, column, row),
                    leads_next_door(east, Direction::WEST, area, next(column), row), '-', '>', '<');
    }
  }
  return trimmed(line);
}

// The joints between a row and the one below it.
std::string joint_line(char area, char row) {
  std::string line = "     ";
  for (char column = '0'; column <= '9'; ++column) {
    const Cell& cell = cell_at(area, column, row);
    const Cell& south = cell_at(area, column, next(row));
    line += ' ';
    line += joint(leads_next_door(cell, Direction::SOUTH, area, column, row),
                  leads_next_door(south, Direction::NORTH, area, column, next(row)), '|', 'v', '^');
    line += "  ";
  }
  return trimmed(line);
}

// The exits that lead anywhere but next door, such as into another region.
std::string far_exits(char area) {
  constexpr std::array<char, 4> letters = {'N', 'E', 'S', 'W'};
  std::string lines;
  for (char row = '0'; row <= '9'; ++row) {
    for (char column = '0'; column <= '9'; ++column) {
      const Cell& cell = cell_at(area, column, row);
      for (const Direction direction : all_directions) {
        const auto& exit = cell.exits[index_of(direction)];
        if (exit && !leads_next_door(cell, direction, area, column, row)) {
          lines += std::string("  ") + column + "," + row + " " + letters[index_of(direction)] +
                   " leads to " + std::string(region_name(exit->area)) + " " + exit->pos_x + "," +
                   exit->pos_y + "\n";
        }
      }
    }
  }
  return lines;
}

std::string region_map(char area, const std::set<Square>& reachable) {
  std::string map =
      std::string(region_name(area)) + "\n\n     0   1   2   3   4   5   6   7   8   9\n";
  for (char row = '0'; row <= '9'; ++row) {
    map += box_line(area, row, reachable) + "\n";
    if (row < '9') {
      map += joint_line(area, row) + "\n";
    }
  }
  map += "\n";
  if (area == start_square.area) {
    map += std::string("  ") + start_square.pos_x + "," + start_square.pos_y +
           " is the start square\n";
  }
  return map + far_exits(area) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view only = argc > 1 ? std::string_view(argv[1]) : std::string_view();
  const bool known =
      only.size() == 1 && only[0] >= '0' && static_cast<std::size_t>(only[0] - '0') < regions();
  if (!only.empty() && !known) {
    static_cast<void>(std::fputs("usage: world_map [AREA]\n", stderr));
    return 2;
  }
  const std::set<Square> reachable = reachable_from(start_square);
  std::string maps;
  for (std::size_t region = 0; region < regions(); ++region) {
    if (only.empty() || only[0] == area_code(region)) {
      maps += region_map(area_code(region), reachable);
    }
  }
  maps += legend;
  return std::fputs(maps.c_str(), stdout) < 0 ? 1 : 0;
}
