#include "game/info_screen.hpp"

#include <string_view>

#include "console/console.hpp"
#include "game/game_state.hpp"

namespace verdane {
namespace {

constexpr std::string_view star_line = "*********************************************\n";

// By area code, '0' to '5'; each pads the box line to its closing star.
constexpr std::string_view location_texts[] = {
    "Outside                   *\n",  //
    "Dungeon 1                 *\n",  //
    "Dungeon 2                 *\n",  //
    "Dungeon 3                 *\n",  //
    "Dungeon 4                 *\n",  //
    "Castle                    *\n",
};

constexpr std::string_view location_text(char area) {
  const auto index = static_cast<unsigned char>(area - '0');
  return index < std::size(location_texts) ? location_texts[index] : std::string_view{};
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
  print_text(location_text(game.area));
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
