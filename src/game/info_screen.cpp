#include "game/info_screen.hpp"

#include <algorithm>
#include <string_view>

#include "console/console.hpp"
#include "game/game_state.hpp"
#include "world/world.hpp"

namespace verdane {
namespace {

constexpr std::string_view star_line = "*********************************************\n";

// The box is 45 characters wide; the location's name stands in the 26
// after "*Your Location is ", padded to the closing star.
constexpr std::size_t location_width = 26;
constexpr std::string_view padding = "                          ";
static_assert(padding.size() == location_width);
static_assert(std::ranges::all_of(area_names, [](std::string_view name) {
  return name.size() <= location_width;
}));

void print_location(char area) {
  const auto index = static_cast<unsigned char>(area - '0');
  if (index < area_names.size()) {
    print_text(area_names[index]);
    print_text({padding.data(), location_width - area_names[index].size()});
    print_text("*\n");
  }
}

}  // namespace

void show_info_screen() {
  // The box and its lines, counted as they go out: the screen is one line
  // shorter than the others, so its prompt follows one line break fewer.
  std::size_t breaks = 0;
  const auto line = [&breaks](std::string_view text) {
    print_text(text);
    breaks += count_line_breaks(text);
  };
  line("                   SUBSCREEN\n");
  line(star_line);
  line("*Key 1 = ");
  line(game.has_key_1 == '1' ? "Have Key 1                         *\n"
                             : "Dou't Have                         *\n");
  line(star_line);
  line("*Your Location is ");
  print_location(game.area);
  ++breaks;
  line(star_line);
  line("*Cor. ");
  line({&game.pos_x, 1});
  line(",");
  line({&game.pos_y, 1});
  line("                                   *\n");
  line(star_line);
  line("\n");
  constexpr std::string_view instruction = "TYPE any letter or number key to return to game\n";
  print_padding(screen_height - 1 - breaks - count_line_breaks(instruction), screen_height - 1);
  print_text(instruction);
  print_text("Command:");
  char scratch = ' ';
  read_command_key(scratch);
}

}  // namespace verdane
