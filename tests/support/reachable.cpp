/*
 * Walks the exits from the square found last; a square enters `seen` before it is queued, so exits
 * that lead in circles still end.
 */
#include "support/reachable.hpp"

#include <vector>

namespace verdane {

std::set<Square> reachable_from(Square start) {
  std::set<Square> seen = {start};
  std::vector<Square> todo = {start};
  while (!todo.empty()) {
    const Square square = todo.back();
    todo.pop_back();
    for (const auto& exit : cell_at(square.area, square.pos_x, square.pos_y).exits) {
      if (exit && seen.insert(*exit).second) {
        todo.push_back(*exit);
      }
    }
  }
  return seen;
}

}  // namespace verdane
