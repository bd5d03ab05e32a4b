# The broken tables the world checks must refuse, one case each: its name,
# the slip the game's own checker must name, in the forms world_check.sh
# lists ("COLUMN, ROW, RULE" for an entry; "COLUMN, ROW, DIRECTION, COLUMN,
# ROW, RULE" for an exit; "CODE, SLOT, COLUMN, ROW, RULE" for a phrase row;
# or "none" for a table that must compile), why, and the C++ that makes the world
# (`world`, and `catalogue` for a case that asks WITH_CATALOGUE) from the
# sound fixture of fixture.hpp. CMake writes each case into a file of its own
# and compiles it once for every region of the game, with the slip placed in
# that region, under every compiler at hand.
#
# The tables of keys at the end are alike: the slip is "SCREEN, 'LETTER',
# RULE", and the C++ makes `table`. So are the catalogues of phrases out of
# order after them, whose slip is the PhraseOrderCheck they fail, and whose
# C++ makes `rows`.

world_check(
  exit_to_nothing
  "0, 0, SOUTH, 0, 1, EXIT_LEADS_TO_NO_CELL"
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
  "1, 0, WEST, '1', 5, 9, EXIT_LEADS_TO_NO_CELL"
  [=[West from 1,0 is sent to Dungeon 1 5,9, which neither region lists.]=]
  [=[
  constexpr PlainEntry plain[] = {
      first_entry,
      {1, 0, ROAD, TUNNEL_END, MOUNTAINS, TUNNEL_100, ROAD_1, "S W to Dungeon 1 5,9"},
  };
  constexpr auto world = world_with(plain);
]=])

world_check(
  prompt_not_exit
  "1, 0, NORTH, nowhere, PROMPT_IS_NO_EXIT"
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
  screen_of_fewest_blank_lines
  "none"
  WITH_CATALOGUE
  [=[A grassland that puts the screen of 0,0 at the most line breaks above its blank lines a screen of a square may have (tallest_plain_content), with four side lines, the East line and the lines of every square.]=]
  [=[
  constexpr auto catalogue = catalogue_with_grass(grass_of<tallest_plain_content - breaks_but_the_stand(grassland_plain)>);
  constexpr auto world = world_with(grassland_plain);
]=])

world_check(
  too_few_blank_lines
  "0, 0, BLANK_LINES_OUT_OF_RANGE"
  WITH_CATALOGUE
  [=[One line break more: one more above the blank lines of 0,0 than a screen of a square may have, though the screen still fits.]=]
  [=[
  constexpr auto catalogue = catalogue_with_grass(grass_of<tallest_plain_content - breaks_but_the_stand(grassland_plain) + 1>);
  constexpr auto world = world_with(grassland_plain);
]=])

world_check(
  screen_of_most_blank_lines
  "none"
  WITH_CATALOGUE
  [=[A grassland with one side line that puts the screen of 0,0 at the fewest line breaks above its blank lines there may be (shortest_plain_content).]=]
  [=[
  constexpr auto catalogue = catalogue_with_grass(grass_of<shortest_plain_content - breaks_but_the_stand(short_grassland_plain)>);
  constexpr auto world = world_with(short_grassland_plain);
]=])

world_check(
  too_many_blank_lines
  "0, 0, BLANK_LINES_OUT_OF_RANGE"
  WITH_CATALOGUE
  [=[One line break fewer: one fewer above the blank lines of 0,0 than a screen of a square may have.]=]
  [=[
  constexpr auto catalogue = catalogue_with_grass(grass_of<shortest_plain_content - breaks_but_the_stand(short_grassland_plain) - 1>);
  constexpr auto world = world_with(short_grassland_plain);
]=])

world_check(
  screen_with_no_blank_line
  "0, 0, BLANK_LINES_OUT_OF_RANGE"
  WITH_CATALOGUE
  [=[A grassland that gives the screen of 0,0 exactly the screen height's line breaks before its prompt: it fits, with no blank line at all.]=]
  [=[
  constexpr auto catalogue = catalogue_with_grass(grass_of<screen_height - breaks_but_the_stand(grassland_plain)>);
  constexpr auto world = world_with(grassland_plain);
]=])

world_check(
  screen_too_tall
  "0, 0, SCREEN_TOO_TALL"
  WITH_CATALOGUE
  [=[One line break more: the screen of 0,0 needs one more line break before its prompt than the screen height.]=]
  [=[
  constexpr auto catalogue = catalogue_with_grass(grass_of<screen_height - breaks_but_the_stand(grassland_plain) + 1>);
  constexpr auto world = world_with(grassland_plain);
]=])

world_check(
  side_without_text
  "GATE_AHEAD, NORTH, 0, 0, PHRASE_HAS_NO_TEXT_IN_ITS_SLOT"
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
  "ROAD_1, STAND, 0, 0, PHRASE_HAS_NO_TEXT_IN_ITS_SLOT"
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

world_check(
  far_exit_to_a_region_without_table
  "1, 0, WEST, '5', 5, 9, EXIT_LEADS_TO_NO_CELL"
  [=[The Castle has a name but no table (and is the last area, so it never will while others lack one): West from 1,0 leads to no cell.]=]
  [=[
  constexpr PlainEntry plain[] = {
      first_entry,
      {1, 0, ROAD, TUNNEL_END, MOUNTAINS, TUNNEL_100, ROAD_1, "S W to Castle 5,9"},
  };
  constexpr auto world = world_with(plain);
]=])

world_check(
  side_names_another_direction
  "GRASS_1, EAST, 0, 0, SIDE_NAMES_ANOTHER_DIRECTION"
  WITH_CATALOGUE
  [=[The grass-1 line of the East slot, which 0,0 of this region alone shows, says North.]=]
  [=[
  constexpr auto catalogue =
      catalogue_with(GRASS_1, Slot::EAST, "To the North is grassland for about 1 mile.\n\n");
  constexpr PlainEntry plain[] = {
      {0, 0, ROAD, TUNNEL_END, GRASS_1, FOREST, MOUNTAINS, "E"},
      second_entry,
  };
  constexpr auto world = world_with(plain);
]=])

world_check(
  side_names_two_directions
  "GRASS_1, EAST, 0, 0, SIDE_NAMES_ANOTHER_DIRECTION"
  WITH_CATALOGUE
  [=[The grass-1 line of the East slot names East, and West as well.]=]
  [=[
  constexpr auto catalogue = catalogue_with(
      GRASS_1, Slot::EAST, "To the East is grassland, bending West after about 1 mile.\n\n");
  constexpr PlainEntry plain[] = {
      {0, 0, ROAD, TUNNEL_END, GRASS_1, FOREST, MOUNTAINS, "E"},
      second_entry,
  };
  constexpr auto world = world_with(plain);
]=])

world_check(
  exit_faces_mountains
  "0, 0, EAST, 1, 0, EXIT_FACES_A_CLOSED_SIDE"
  [=[East from 0,0 leads to 1,0 and back, but the East line says the mountains are not to be entered.]=]
  [=[
  constexpr PlainEntry plain[] = {
      {0, 0, ROAD, TUNNEL_END, MOUNTAINS, FOREST, MOUNTAINS, "E"},
      second_entry,
  };
  constexpr auto world = world_with(plain);
]=])

world_check(
  exit_faces_an_empty_slot
  "0, 0, EAST, 1, 0, EXIT_FACES_A_CLOSED_SIDE"
  [=[East from 0,0 works, but its slot is empty: nothing tells the player of a way.]=]
  [=[
  constexpr PlainEntry plain[] = {
      {0, 0, ROAD, TUNNEL_END, NO_LINE, FOREST, MOUNTAINS, "E"},
      second_entry,
  };
  constexpr auto world = world_with(plain);
]=])

world_check(
  no_way_back
  "0, 0, EAST, 1, 0, EXIT_HAS_NO_WAY_BACK"
  [=[East from 0,0 leads to 1,0, whose only exit leads South into the pit.]=]
  [=[
  constexpr PlainEntry plain[] = {
      first_entry,
      {1, 0, ROAD, TUNNEL_END, MOUNTAINS, TUNNEL_100, ROAD_1, "S"},
  };
  constexpr auto world = world_with(plain);
]=])

world_check(
  one_way_listed
  "none"
  [=[The same exit with no way back, listed as one-way: the table says it is meant.]=]
  [=[
  constexpr PlainEntry plain[] = {
      first_entry,
      {1, 0, ROAD, TUNNEL_END, MOUNTAINS, TUNNEL_100, ROAD_1, "S"},
  };
  constexpr OneWayExit one_way[] = {{0, 0, Direction::EAST}};
  constexpr auto world = world_with(plain, pit, sound_cells, one_way);
]=])

world_check(
  one_way_with_a_way_back
  "0, 0, EAST, 1, 0, ONE_WAY_EXIT_IS_NOT_ONE"
  [=[East from 0,0 is listed as one-way, but 1,0 leads West back to it.]=]
  [=[
  constexpr OneWayExit one_way[] = {{0, 0, Direction::EAST}};
  constexpr auto world = world_with(sound_plain, pit, sound_cells, one_way);
]=])

world_check(
  one_way_without_exit
  "0, 0, NORTH, nowhere, ONE_WAY_EXIT_IS_NOT_ONE"
  [=[North from 0,0 is listed as one-way, but there is no exit North.]=]
  [=[
  constexpr OneWayExit one_way[] = {{0, 0, Direction::NORTH}};
  constexpr auto world = world_with(sound_plain, pit, sound_cells, one_way);
]=])

world_check(
  cell_unreachable
  "5, 5, CELL_UNREACHABLE"
  [=[5,5 has no exits and no exit leads to it: no game can reach it, and its table does not say so.]=]
  [=[
  constexpr PlainEntry plain[] = {
      first_entry,
      second_entry,
      {5, 5, GRASS, TUNNEL_END, ROAD_1, FOREST, MOUNTAINS, "none"},
  };
  constexpr auto world = world_with(plain, pit, {.plain = 3, .pits = 1, .keys = 0});
]=])

world_check(
  pit_unreachable
  "3, 3, CELL_UNREACHABLE"
  [=[A second pit at 3,3, which no exit leads to.]=]
  [=[
  constexpr SpecialEntry special[] = {{1, 1, PIT}, {3, 3, PIT}};
  constexpr auto world = world_with(sound_plain, special, {.plain = 2, .pits = 2, .keys = 0});
]=])

world_check(
  cut_off_listed
  "none"
  [=[The same 5,5, listed as cut off.]=]
  [=[
  constexpr PlainEntry plain[] = {
      first_entry,
      second_entry,
      {5, 5, GRASS, TUNNEL_END, ROAD_1, FOREST, MOUNTAINS, "none"},
  };
  constexpr CutOffSquare cut_off[] = {{5, 5}};
  constexpr auto world = world_with(plain, pit, {.plain = 3, .pits = 1, .keys = 0}, {}, cut_off);
]=])

world_check(
  cut_off_but_reached
  "1, 0, CUT_OFF_SQUARE_IS_NOT_ONE"
  [=[1,0 is listed as cut off, but East from the start leads to it.]=]
  [=[
  constexpr CutOffSquare cut_off[] = {{1, 0}};
  constexpr auto world = world_with(sound_plain, pit, sound_cells, {}, cut_off);
]=])

world_check(
  cut_off_no_cell
  "5, 5, CUT_OFF_SQUARE_IS_NOT_ONE"
  [=[5,5 is listed as cut off, but no entry lists it: the list has gone stale.]=]
  [=[
  constexpr CutOffSquare cut_off[] = {{5, 5}};
  constexpr auto world = world_with(sound_plain, pit, sound_cells, {}, cut_off);
]=])

world_check(
  no_regions
  "'6', -1, -1, REGION_LIST_DIFFERS"
  [=[An empty list of regions: the slip names the area code after the last area ('6'), as for a list too long.]=]
  [=[
  constexpr std::span<const RegionTable> world{};
]=])

world_check(
  a_region_for_every_area
  "none"
  [=[As many regions as there are areas, each in its place: the longest list there may be.]=]
  [=[
  constexpr auto world = world_of<area_names.size()>();
]=])

world_check(
  more_regions_than_areas
  "'6', -1, -1, REGION_LIST_DIFFERS"
  [=[One region more than there are areas: it has no area code of its own.]=]
  [=[
  constexpr auto world = world_of<area_names.size() + 1>();
]=])

world_check(
  catalogue_in_another_order
  "none"
  WITH_CATALOGUE
  [=[The phrase rows in reverse order, NO_LINE last: every text is still found by its code.]=]
  [=[
  constexpr auto catalogue = reversed_catalogue();
  constexpr auto world = world_with(sound_plain);
]=])

world_check(
  catalogue_in_another_order_with_a_slip
  "GATE_AHEAD, NORTH, 0, 0, PHRASE_HAS_NO_TEXT_IN_ITS_SLOT"
  WITH_CATALOGUE
  [=[The same, with the gate-ahead line in the North slot: still no text there.]=]
  [=[
  constexpr auto catalogue = reversed_catalogue();
  constexpr PlainEntry plain[] = {
      {0, 0, ROAD, GATE_AHEAD, ROAD_1, FOREST, MOUNTAINS, "E"},
      second_entry,
  };
  constexpr auto world = world_with(plain);
]=])

key_check(
  key_in_lower_case
  "SQUARE, 'l', LETTER_NOT_UPPER_CASE"
  [=[A key written as its lower case letter: its upper case letter would do nothing.]=]
  [=[
  constexpr Key table[] = {
      {SQUARE, 'N', NORTH, "walk", "Type 'N' to go North", "North"},
      {SQUARE, 'l', INFO, "look around", "Type 'L' to look around", "Look"},
  };
]=])

key_check(
  key_not_a_letter
  "TITLE_MENU, '1', LETTER_NOT_UPPER_CASE"
  [=[A digit: it has no lower case, and any key but a space goes on from a screen that waits.]=]
  [=[
  constexpr Key table[] = {
      {TITLE_MENU, '1', NEW_GAME, "new game", "Type '1' for New Game", "a new game"},
  };
]=])

key_check(
  key_listed_twice
  "SQUARE, 'Q', LETTER_LISTED_TWICE"
  [=[Q both ends the game and shows the info screen on a square: one of them would never happen.]=]
  [=[
  constexpr Key table[] = {
      {TITLE_MENU, 'Q', LEAVE, "leave the program", "Type 'Q' to Quit", "Quit"},
      {SQUARE, 'Q', END_GAME, "end the game", "Type 'Q' to QUIT", "Quit"},
      {SQUARE, 'Q', INFO, "info screen", "Type 'Q' for Info", "Info"},
  };
]=])

key_check(
  keys_sound
  "none"
  [=[The same letter on two screens is no slip: Q leaves the title menu and ends a game.]=]
  [=[
  constexpr Key table[] = {
      {TITLE_MENU, 'Q', LEAVE, "leave the program", "Type 'Q' to Quit", "Quit"},
      {SQUARE, 'Q', END_GAME, "end the game", "Type 'Q' to QUIT", "Quit"},
  };
]=])

key_check(
  keys_a_to_z
  "none"
  [=[A and Z are letters like any other: the first and the last of them are keys.]=]
  [=[
  constexpr Key table[] = {
      {SQUARE, 'A', NORTH, "walk", "Type 'A' to go North", "North"},
      {SQUARE, 'Z', SOUTH, "walk", "Type 'Z' to go South", "South"},
  };
]=])

key_check(
  first_key_listed_twice
  "SQUARE, 'N', LETTER_LISTED_TWICE"
  [=[The first key of the table, listed again right after it.]=]
  [=[
  constexpr Key table[] = {
      {SQUARE, 'N', NORTH, "walk", "Type 'N' to go North", "North"},
      {SQUARE, 'N', SOUTH, "walk", "Type 'N' to go South", "South"},
  };
]=])

world_check(
  cut_off_is_a_square_not_a_row
  "5, 6, CELL_UNREACHABLE"
  [=[5,5 is listed as cut off, 5,6 is not: sharing a column with a listed square does not list it.]=]
  [=[
  constexpr PlainEntry plain[] = {
      first_entry,
      second_entry,
      {5, 5, GRASS, TUNNEL_END, ROAD_1, FOREST, MOUNTAINS, "none"},
      {5, 6, GRASS, TUNNEL_END, ROAD_1, FOREST, MOUNTAINS, "none"},
  };
  constexpr CutOffSquare cut_off[] = {{5, 5}};
  constexpr auto world = world_with(plain, pit, {.plain = 4, .pits = 1, .keys = 0}, {}, cut_off);
]=])

phrase_order_check(
  phrase_rows_in_order
  "none"
  [=[The game's own catalogue, copied: in order.]=]
  [=[
  constexpr auto rows = [] {
    std::array<PhraseRow, phrase_catalogue.size()> copy{};
    std::ranges::copy(phrase_catalogue, copy.begin());
    return copy;
  }();
]=])

phrase_order_check(
  last_phrase_row_missing
  "PhraseOrderCheck<verdane::PhraseCode::WAY_OUT_LEAVE>"
  [=[A code added last to PhraseCode with no row written for it: that code is named, not the order.]=]
  [=[
  constexpr auto rows = [] {
    std::array<PhraseRow, phrase_catalogue.size() - 1> copy{};
    std::copy_n(phrase_catalogue.begin(), copy.size(), copy.begin());
    return copy;
  }();
]=])

phrase_order_check(
  phrase_rows_swapped
  "PhraseOrderCheck<verdane::PhraseCode::ROAD>"
  [=[The grass row written before the road row: ROAD, the first code whose row is out of place, is named.]=]
  [=[
  constexpr auto rows = [] {
    std::array<PhraseRow, phrase_catalogue.size()> copy{};
    std::ranges::copy(phrase_catalogue, copy.begin());
    std::swap(copy[static_cast<std::size_t>(ROAD)], copy[static_cast<std::size_t>(GRASS)]);
    return copy;
  }();
]=])

phrase_order_check(
  phrase_row_past_the_last
  "PhraseOrderCheck<verdane::PhraseCode::FOREST>"
  [=[A row for a code that has one already, written after the last: its code is named.]=]
  [=[
  constexpr auto rows = [] {
    std::array<PhraseRow, phrase_catalogue.size() + 1> copy{};
    std::ranges::copy(phrase_catalogue, copy.begin());
    copy.back() = phrase_catalogue[static_cast<std::size_t>(FOREST)];
    return copy;
  }();
]=])
