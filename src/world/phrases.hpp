// The phrase catalogue: every line that describes a square of the world.
//
// A cell names its lines by PhraseCode: one stand code for the line that says
// where the player stands, and one side code for each direction. The same
// side code reads differently in each direction; the slot a code stands in
// decides which text is meant.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace verdane {

enum class PhraseCode : std::uint8_t {
  NO_LINE,  // an empty side slot: nothing at all is printed
  // Stand codes (FOREST and BRIDGE are side codes as well).
  ROAD,
  GRASS,
  FOREST,
  BRIDGE,
  TUNNEL,
  GATE,
  WAY_OUT,
  // Side codes.
  ROAD_1,
  ROAD_2,
  ROAD_FAR,
  GRASS_1,
  GRASS_2,
  GRASS_FAR,
  MOUNTAINS,
  RIVER,
  TUNNEL_100,
  TUNNEL_200,
  TUNNEL_FAR,
  TUNNEL_END,
  TOWN,
  GATE_AHEAD,
  GATE_ENTER,
  WAY_OUT_AHEAD,
  WAY_OUT_LEAVE,
  // No code: one past the last, which a new code goes above, so that the
  // catalogue's length follows the codes.
  END_OF_CODES,
};

enum class Slot : std::uint8_t { STAND, NORTH, EAST, SOUTH, WEST };

// One code and its text in each slot, every text with its line breaks. An
// empty text means the code is not used in that slot.
struct PhraseRow {
  PhraseCode code;
  std::array<std::string_view, 5> text;  // stand, North, East, South, West
};

namespace phrase_rows_detail {
using enum PhraseCode;
inline constexpr std::string_view none{};

// clang-format off
inline constexpr PhraseRow phrase_rows[] = {
    {NO_LINE, {none, none, none, none, none}},

    {ROAD, {"You are standing on a dirt road.\n\n", none, none, none, none}},
    {GRASS, {"You are standing in a grassland.\n\n", none, none, none, none}},
    {FOREST, {"You are standing in a massive forest.\n\n",
              "To the North is a massive forest.\n\n",
              "To the East is a massive forest.\n\n",
              "To the South is a massive forest.\n\n",
              "To the West is a massive forest.\n\n"}},
    {BRIDGE, {"You are standing on a bridge over the river.\n\n",
              "To the North is a bridge over the river.\n\n",
              "To the East is a bridge over the river.\n\n",
              "To the South is a bridge over the river.\n\n",
              "To the West is a bridge over the river.\n\n"}},
    {TUNNEL, {"You are standing in a dark Tunnel.\n\n", none, none, none, none}},
    {GATE, {"You are standing at the entrance to Dungeon 1.\n\n", none, none, none, none}},
    {WAY_OUT, {"You are standing at the exit to Dungeon 1.\n\n", none, none, none, none}},

    {ROAD_1, {none,
              "To the North, the dirt road continues for about 1 mile.\n\n",
              "To the East, the dirt road continues for about 1 mile.\n\n",
              "To the South, the dirt road continues for about 1 mile.\n\n",
              "To the West, the dirt road continues for about 1 mile.\n\n"}},
    {ROAD_2, {none,
              "To the North, the dirt road continues for about 2 miles.\n\n",
              "To the East, the dirt road continues for about 2 miles.\n\n",
              "To the South, the dirt road continues for about 2 miles.\n\n",
              "To the West, the dirt road continues for about 2 miles.\n\n"}},
    {ROAD_FAR, {none,
                "To the North, the dirt road continues as far as you can see.\n\n",
                "To the East the dirt road continues as far as you can see.\n\n",
                "To the South the dirt road continues as far as you can see.\n\n",
                "To the West the dirt road continues as far as you can see.\n\n"}},
    {GRASS_1, {none,
               "To the North is grassland for about 1 mile.\n\n",
               "To the East is grassland for about 1 mile.\n\n",
               "To the South is grassland for about 1 mile.\n\n",
               "To the West is grassland for about 1 mile.\n\n"}},
    {GRASS_2, {none,
               "To the North is grassland for about 2 miles.\n\n",
               "To the East is grassland for about 2 miles.\n\n",
               "To the South is grassland for about 2 miles.\n\n",
               "To the West is grassland for about 2 miles.\n\n"}},
    {GRASS_FAR, {none,
                 "To the North the grassland continues as far as you can see.\n\n",
                 "To the East the grassland continues as far as you can see.\n\n",
                 "To the South the grassland continues as far as you can see.\n\n",
                 "To the West the grassland continues as far as you can see.\n\n"}},
    {MOUNTAINS, {none,
                 "To the North are great mountains, it would not be a good idea to enter them.\n\n",
                 "To the East are great mountains, it would not be a good idea to enter them.\n\n",
                 "To the South are great mountains, it would not be a good idea to enter them.\n\n",
                 "To the West are great mountains, it would not be a good idea to enter them.\n\n"}},
    {RIVER, {none,
             "To the North is a great river you can not cross it.\n\n",
             "To the East is a great river you can not cross it.\n\n",
             "To the South is a great river you can not cross it.\n\n",
             "To the West is a great river you can not cross it.\n\n"}},
    {TUNNEL_100, {none,
                  "To the North the Tunnel continues for about 100 feet.\n\n",
                  "To the East the Tunnel continues for about 100 feet.\n\n",
                  "To the South the Tunnel continues for about 100 feet.\n\n",
                  "To the West the Tunnel continues for about 100 feet.\n\n"}},
    {TUNNEL_200, {none,
                  "To the North the Tunnel continues for about 200 feet.\n\n",
                  "To the East the Tunnel continues for about 200 feet.\n\n",
                  "To the South the Tunnel continues for about 200 feet.\n\n",
                  "To the West the Tunnel continues for about 200 feet.\n\n"}},
    {TUNNEL_FAR, {none,
                  "To the North the Tunnel continues on as far as you can see.\n\n",
                  "To the East the Tunnel continues on as far as you can see.\n\n",
                  "To the South the Tunnel continues on as far as you can see.\n\n",
                  "To the West the Tunnel continues on as far as you can see.\n\n"}},
    {TUNNEL_END, {none,
                  "To the North the Tunnel ends.\n\n",
                  "To the East the Tunnel ends.\n\n",
                  "To the South the Tunnel ends.\n\n",
                  "To the West the Tunnel ends.\n\n"}},
    // The town takes two lines and a blank line.
    {TOWN, {none, none,
            "To the East is your town only when you have saved\n"
            "   the food supply may you enter it again.\n\n",
            "To the South is your town only when you have saved\n"
            "   the food supply may you enter it again.\n\n",
            none}},
    {GATE_AHEAD, {none, none, none,
                  "If you go South you will be at the entrance to Dungeon 1.\n\n",
                  "If you go West you will be at the entrance to Dungeon 1.\n\n"}},
    {GATE_ENTER, {none, none, none,
                  "If you go South you will enter Dungeon 1.\n\n",
                  none}},
    {WAY_OUT_AHEAD, {none, none, none,
                     "If You go South you will be at the exit to Dungeon 1.\n\n",
                     none}},
    {WAY_OUT_LEAVE, {none, none, none,
                     "If you go South you will exit Dungeon 1.\n\n",
                     none}},
};
// clang-format on

}  // namespace phrase_rows_detail

// The side codes whose lines say the way is closed: no exit may face one.
// An empty slot says nothing of a way, so no exit faces one either.
inline constexpr std::array<PhraseCode, 5> closed_sides = {
    PhraseCode::NO_LINE,     // (nothing is printed)
    PhraseCode::MOUNTAINS,   // "it would not be a good idea to enter them"
    PhraseCode::RIVER,       // "you can not cross it"
    PhraseCode::TUNNEL_END,  // "the Tunnel ends"
    PhraseCode::TOWN,        // "only when you have saved the food supply may you enter it again"
};

// The catalogue of the game. (The checks on the world take a catalogue, so
// that they can be shown to catch a slip in one.)
inline constexpr std::span<const PhraseRow> phrase_catalogue = phrase_rows_detail::phrase_rows;

inline constexpr auto phrase_code_count = static_cast<std::size_t>(PhraseCode::END_OF_CODES);

// The catalogue holds one row per code, in the order of PhraseCode, from
// NO_LINE to the last: the first code whose row is missing or out of place,
// or the code of a row past the last; END_OF_CODES where all is in order.
constexpr PhraseCode first_row_out_of_order(std::span<const PhraseRow> catalogue) {
  for (std::size_t at = 0; at < phrase_code_count; ++at) {
    if (at >= catalogue.size() || static_cast<std::size_t>(catalogue[at].code) != at) {
      return static_cast<PhraseCode>(at);
    }
  }
  return catalogue.size() > phrase_code_count ? catalogue[phrase_code_count].code
                                              : PhraseCode::END_OF_CODES;
}

// Instantiated with first_row_out_of_order: fails to compile, naming the
// code, unless the rows are in order.
template <PhraseCode code>
struct PhraseOrderCheck {
  static_assert(code == PhraseCode::END_OF_CODES,
                "the phrase rows are out of order: one row per code, in the order of "
                "PhraseCode; the PhraseOrderCheck named above gives the first code whose row "
                "is missing or out of place");
  static constexpr bool passed = true;
};
static_assert(PhraseOrderCheck<first_row_out_of_order(phrase_catalogue)>::passed);

// The text of `code` in `slot`, with its trailing line breaks; empty where the
// code has no text for that slot (and always for NO_LINE).
constexpr std::string_view phrase_text(PhraseCode code, Slot slot,
                                       std::span<const PhraseRow> catalogue = phrase_catalogue) {
  const auto at = static_cast<std::size_t>(code);
  if (at < catalogue.size() && catalogue[at].code == code) {
    return catalogue[at].text[static_cast<std::size_t>(slot)];
  }
  for (const PhraseRow& row : catalogue) {
    if (row.code == code) {
      return row.text[static_cast<std::size_t>(slot)];
    }
  }
  return {};
}

}  // namespace verdane
