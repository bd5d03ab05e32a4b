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
  print_text("                   SUBSCREEN\n");
  print_text(star_line);
  print_text("*Key 1 = ");
  print_text(game.has_key_1 == '1' ? "Have Key 1                         *\n"
                                   : "Dou't Have                         *\n");
  print_text(star_line);
  print_text("*Your Location is ");
  print_location(game.area);
  print_text(star_line);
  print_text("*Cor. ");
  print_text({&game.pos_x, 1});
  print_text(",");
  print_text({&game.pos_y, 1});
  print_text("                                   *\n");
  print_text(star_line);
  print_text("\n");
  // One line fewer than the other screens: 23 line breaks before the prompt.
  print_blank_lines(13);
  print_text("TYPE any letter or number key to return to game\n");
  print_text("Command:");
  char scratch = ' ';
  read_command_key(scratch);
}

}  // namespace verdane
