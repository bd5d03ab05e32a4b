# The broken tables the world checks must refuse, one case each: its name,
# the slip the game's own checker must name ("COLUMN, ROW, RULE", or "none"
# for a table that must compile), why, and the C++ that makes the world
# (`world`, and `catalogue` for a case that asks WITH_CATALOGUE) from the
# sound fixture of fixture.hpp. CMake writes each case into a file of its own
# and compiles it once for every region of the game, with the slip placed in
# that region, under every compiler at hand.

world_check(
  exit_to_nothing
  "0, 0, EXIT_LEADS_TO_NO_CELL"
  [=[South from 0,0 leads to 0,1, which no entry lists.]=]
  [=[
  constexpr PlainEntry plain[] = {
      {0, 0, ROAD, TUNNEL_END, ROAD_1, FOREST, MOUNTAINS, "E S"},
      second_entry,
  };
  constexpr auto world = world_with(plain);
]=])

world_check(
  exits_misread
  "0, 0, EXITS_DO_NOT_READ"
  [=["E, S" is not how exits are written (no commas), so it must not be guessed at.]=]
  [=[
  constexpr PlainEntry plain[] = {
      {0, 0, ROAD, TUNNEL_END, ROAD_1, FOREST, MOUNTAINS, "E, S"},
      second_entry,
  };
  constexpr auto world = world_with(plain);
]=])

world_check(
  far_exit_to_nothing
  "1, 0, EXIT_LEADS_TO_NO_CELL"
  [=[South from 1,0 is sent to Dungeon 1 5,9, which neither region lists.]=]
  [=[
  constexpr PlainEntry plain[] = {
      first_entry,
      {1, 0, ROAD, TUNNEL_END, MOUNTAINS, TUNNEL_100, ROAD_1, "S W to Dungeon 1 5,9"},
  };
  constexpr auto world = world_with(plain);
]=])

world_check(
  prompt_not_exit
  "1, 0, PROMPT_IS_NO_EXIT"
  [=[1,0 offers North, which does not move the player.]=]
  [=[
  constexpr PlainEntry plain[] = {
      first_entry,
      {1, 0, ROAD, TUNNEL_END, MOUNTAINS, TUNNEL_100, ROAD_1, "S W; prompts: N W only"},
  };
  constexpr auto world = world_with(plain);
]=])

world_check(
  region_out_of_place
  "-1, -1, REGION_LIST_DIFFERS"
  [=[The table at this place of the list carries another region's area code.]=]
  [=[
  constexpr auto world = [] {
    auto tables = world_with(sound_plain);
    tables[slip_region].area = area_code((slip_region + 1) % region_count);
    return tables;
  }();
]=])

world_check(
  screen_of_24_lines
  "none"
  WITH_CATALOGUE
  [=[A grassland of 13 lines: the screen of 0,0 needs exactly 24 line breaks, which fits.]=]
  [=[
  constexpr auto catalogue = catalogue_with_grass("Tall grass.\n\n\n\n\n\n\n\n\n\n\n\n\n");
  constexpr auto world = world_with(grassland_plain);
]=])

world_check(
  screen_too_tall
  "0, 0, SCREEN_TOO_TALL"
  WITH_CATALOGUE
  [=[A grassland of 14 lines: with four side lines (8), the East prompt and the Info and Quit lines (3) the screen of 0,0 needs 25 line breaks.]=]
  [=[
  constexpr auto catalogue = catalogue_with_grass("Tall grass.\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
  constexpr auto world = world_with(grassland_plain);
]=])

world_check(
  side_without_text
  "0, 0, PHRASE_HAS_NO_TEXT_IN_ITS_SLOT"
  [=[The gate-ahead line exists for South and West only, not for North.]=]
  [=[
  constexpr PlainEntry plain[] = {
      {0, 0, ROAD, GATE_AHEAD, ROAD_1, FOREST, MOUNTAINS, "E"},
      second_entry,
  };
  constexpr auto world = world_with(plain);
]=])

world_check(
  sound_world
  "none"
  [=[The fixture world as it stands passes every check: the broken tables beside this file fail only through their one slip.]=]
  [=[
  constexpr auto world = world_with(sound_plain);
]=])

world_check(
  special_listed_twice
  "1, 1, SQUARE_LISTED_TWICE"
  [=[Two pits on one square.]=]
  [=[
  constexpr SpecialEntry special[] = {{1, 1, PIT}, {1, 1, PIT}};
  constexpr auto world = world_with(sound_plain, special);
]=])

world_check(
  special_not_pit_or_key
  "1, 1, SPECIAL_IS_NOT_A_PIT_OR_THE_KEY"
  [=[A special entry of the plain kind: it would have no lines at all.]=]
  [=[
  constexpr SpecialEntry special[] = {{1, 1, PLAIN}};
  constexpr auto world = world_with(sound_plain, special);
]=])

world_check(
  special_off_grid
  "1, 10, SQUARE_OFF_THE_GRID"
  [=[A pit at row 10, beyond the southern edge.]=]
  [=[
  constexpr SpecialEntry special[] = {{1, 1, PIT}, {1, 10, PIT}};
  constexpr auto world = world_with(sound_plain, special);
]=])

world_check(
  special_on_plain
  "1, 0, SQUARE_LISTED_TWICE"
  [=[A pit on the plain cell 1,0.]=]
  [=[
  constexpr SpecialEntry special[] = {{1, 1, PIT}, {1, 0, PIT}};
  constexpr auto world = world_with(sound_plain, special);
]=])

world_check(
  square_listed_twice
  "1, 0, SQUARE_LISTED_TWICE"
  [=[1,0 is listed twice: the second entry would silently replace the first.]=]
  [=[
  constexpr PlainEntry plain[] = {
      first_entry,
      second_entry,
      {1, 0, GRASS, TUNNEL_END, MOUNTAINS, TUNNEL_100, ROAD_1, "W"},
  };
  constexpr auto world = world_with(plain);
]=])

world_check(
  square_off_grid
  "10, 0, SQUARE_OFF_THE_GRID"
  [=[Column 10 is beyond the eastern edge of a 10 by 10 region.]=]
  [=[
  constexpr PlainEntry plain[] = {
      first_entry,
      second_entry,
      {10, 0, GRASS, TUNNEL_END, MOUNTAINS, TUNNEL_100, ROAD_1, "W"},
  };
  constexpr auto world = world_with(plain);
]=])

world_check(
  stand_without_text
  "0, 0, PHRASE_HAS_NO_TEXT_IN_ITS_SLOT"
  [=[A side code in the stand slot: the road-1 line has no stand text.]=]
  [=[
  constexpr PlainEntry plain[] = {
      {0, 0, ROAD_1, TUNNEL_END, ROAD_1, FOREST, MOUNTAINS, "E"},
      second_entry,
  };
  constexpr auto world = world_with(plain);
]=])

world_check(
  wrong_key_count
  "-1, -1, WRONG_NUMBER_OF_CELLS"
  [=[The region was designed with a key; its table has none.]=]
  [=[
  constexpr auto world = world_with(sound_plain, pit, {.plain = 2, .pits = 1, .keys = 1});
]=])

world_check(
  wrong_pit_count
  "-1, -1, WRONG_NUMBER_OF_CELLS"
  [=[The region was designed with two pits; its table lists one.]=]
  [=[
  constexpr auto world = world_with(sound_plain, pit, {.plain = 2, .pits = 2, .keys = 0});
]=])

world_check(
  wrong_plain_count
  "-1, -1, WRONG_NUMBER_OF_CELLS"
  [=[The region was designed with three plain cells; its table lists two.]=]
  [=[
  constexpr auto world = world_with(sound_plain, pit, {.plain = 3, .pits = 1, .keys = 0});
]=])

world_check(
  far_exit_row_not_a_digit
  "1, 0, EXITS_DO_NOT_READ"
  [=[The far square's row is no digit: the exits do not read, whatever square they would lead to.]=]
  [=[
  constexpr PlainEntry plain[] = {
      first_entry,
      {1, 0, ROAD, TUNNEL_END, MOUNTAINS, TUNNEL_100, ROAD_1, "S W to Dungeon 1 5,x"},
  };
  constexpr auto world = world_with(plain);
]=])

world_check(
  misread_plain_also_a_pit
  "1, 0, EXITS_DO_NOT_READ"
  [=[1,0 has exits that do not read and is a pit too: its own entry's slip comes first.]=]
  [=[
  constexpr PlainEntry plain[] = {
      first_entry,
      {1, 0, ROAD, TUNNEL_END, MOUNTAINS, TUNNEL_100, ROAD_1, "S, W"},
  };
  constexpr SpecialEntry special[] = {{1, 1, PIT}, {1, 0, PIT}};
  constexpr auto world = world_with(plain, special);
]=])
