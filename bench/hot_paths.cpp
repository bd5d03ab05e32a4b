// The game's hot paths: composing a cell's screen, printing it, and one
// whole turn (screen, key, command) over in-memory streams.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "game/game_loop.hpp"
#include "game/game_state.hpp"
#include "world/world.hpp"
#include "world/world_build.hpp"

namespace {

using namespace verdane;

std::vector<const Cell*> plain_cells() {
  std::vector<const Cell*> cells;
  for (std::size_t region = 0; region < regions(); ++region) {
    const char area = area_code(region);
    for (char row = '0'; row <= '9'; ++row) {
      for (char column = '0'; column <= '9'; ++column) {
        const Cell& cell = cell_at(area, column, row);
        if (cell.kind == CellKind::PLAIN) {
          cells.push_back(&cell);
        }
      }
    }
  }
  return cells;
}

// What the compiler does once for every cell when the game is built.
void compose_every_cell_screen(benchmark::State& state) {
  const std::vector<const Cell*> cells = plain_cells();
  for (auto _ : state) {
    for (const Cell* cell : cells) {
      ScreenText screen = plain_screen(*cell);
      benchmark::DoNotOptimize(screen);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cells.size()));
}
BENCHMARK(compose_every_cell_screen);

// What a turn does to show a square.
void print_every_cell_screen(benchmark::State& state) {
  const std::vector<const Cell*> cells = plain_cells();
  std::string output;
  use_memory_streams("", output);
  for (auto _ : state) {
    for (const Cell* cell : cells) {
      print_plain_screen(*cell);
    }
    flush_output();
    output.clear();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cells.size()));
}
BENCHMARK(print_every_cell_screen);

// Whole turns, walking West and East from the start square.
void whole_turn(benchmark::State& state) {
  constexpr int turns = 1000;
  std::string input;
  for (int turn = 0; turn < turns / 2; ++turn) {
    input += "w\ne\n";
  }
  std::string output;
  output.reserve(1 << 20);
  for (auto _ : state) {
    use_memory_streams(input, output);
    game = GameState{.has_key_1 = '0',
                     .area = start_square.area,
                     .pos_x = start_square.pos_x,
                     .pos_y = start_square.pos_y,
                     .play_state = PLAYING,
                     .last_command = ' '};
    for (int turn = 0; turn < turns; ++turn) {
      play_turn();
    }
    flush_output();
    output.clear();
  }
  state.SetItemsProcessed(state.iterations() * turns);
}
BENCHMARK(whole_turn);

}  // namespace

BENCHMARK_MAIN();
