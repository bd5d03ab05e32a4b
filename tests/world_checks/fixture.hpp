// A small world for the world check tests: as many regions as the game has,
// alike, each two plain cells and a pit in the top-left corner of an
// otherwise undefined grid. A test file replaces the region that SLIP_REGION
// names (the build compiles every file once for each region) with a table
// that has one slip, and asserts on the game's own checker, exactly as the
// game does.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "world/regions.hpp"
#include "world/world_checks.hpp"

#ifndef SLIP_REGION
#define SLIP_REGION 0
#endif

namespace verdane::fixture {
using enum PhraseCode;
using enum CellKind;

// The sound entries: 0,0 leads East to 1,0, which leads West back and South
// into the pit at 1,1.
inline constexpr PlainEntry first_entry = {0, 0, ROAD, TUNNEL_END, ROAD_1, FOREST, MOUNTAINS, "E"};
inline constexpr PlainEntry second_entry = {1,         0,          ROAD,   TUNNEL_END,
                                            MOUNTAINS, TUNNEL_100, ROAD_1, "S W"};
inline constexpr PlainEntry sound_plain[] = {first_entry, second_entry};
inline constexpr SpecialEntry pit[] = {{1, 1, PIT}};
inline constexpr DesignedCells sound_cells = {.plain = 2, .pits = 1, .keys = 0};

inline constexpr std::size_t slip_region = SLIP_REGION;

// The game starts in the slip's region, at 0,0; the other regions are
// listed as cut off from it.
inline constexpr Square start = {area_code(slip_region), '0', '0'};
inline constexpr CutOffSquare all_cut_off[] = {{0, 0}, {1, 0}, {1, 1}};

// As many regions as the game has, all sound, but for the one SLIP_REGION
// names, which gets these entries and lists.
inline constexpr std::size_t region_count = std::size(region_tables);
constexpr std::array<RegionTable, region_count> world_with(
    std::span<const PlainEntry> plain, std::span<const SpecialEntry> special = pit,
    DesignedCells designed = sound_cells, std::span<const OneWayExit> one_way = {},
    std::span<const CutOffSquare> cut_off = {}) {
  std::array<RegionTable, region_count> world{};
  for (std::size_t region = 0; region < region_count; ++region) {
    world[region] = {area_code(region), sound_plain, pit, sound_cells, {}, all_cut_off};
  }
  world[slip_region] = {area_code(slip_region), plain, special, designed, one_way, cut_off};
  return world;
}

// `count` regions alike, all sound, the game starting in the slip's region
// and the others cut off: for a list of regions longer or shorter than the
// game's.
template <std::size_t count>
constexpr std::array<RegionTable, count> world_of() {
  std::array<RegionTable, count> world{};
  for (std::size_t region = 0; region < count; ++region) {
    world[region] = {area_code(region),
                     sound_plain,
                     pit,
                     sound_cells,
                     {},
                     region == slip_region ? std::span<const CutOffSquare>{} : all_cut_off};
  }
  return world;
}

// The sound entries, 0,0 a grassland: for a catalogue whose grassland is
// taller than the game's.
inline constexpr PlainEntry grassland_plain[] = {
    {0, 0, GRASS, TUNNEL_END, ROAD_1, FOREST, MOUNTAINS, "E"},
    second_entry,
};

// The same with one side line only, the East one: for a grassland shorter
// than the game's.
inline constexpr PlainEntry short_grassland_plain[] = {
    {0, 0, GRASS, NO_LINE, ROAD_1, NO_LINE, NO_LINE, "E"},
    second_entry,
};

// A grassland's stand line of `breaks` line breaks.
template <std::size_t breaks>
struct Grass {
  static constexpr std::string_view words = "Grass.";
  static constexpr auto chars = [] {
    std::array<char, words.size() + breaks> text{};
    std::size_t at = 0;
    for (const char ch : words) {
      text[at++] = ch;
    }
    while (at < text.size()) {
      text[at++] = '\n';
    }
    return text;
  }();
  static constexpr std::string_view line{chars.data(), chars.size()};
};
template <std::size_t breaks>
inline constexpr std::string_view grass_of = Grass<breaks>::line;

// The line breaks above the blank lines of the screen of 0,0 of `plain`, but
// for its stand line's: so that a case can give the stand line as many as
// puts the screen just where it means to.
constexpr std::size_t breaks_but_the_stand(std::span<const PlainEntry> plain) {
  const Region region = build_region({area_code(0), plain, pit, sound_cells, {}, all_cut_off});
  const Cell& cell = region[square_index(0, 0)];
  return plain_content_breaks(cell) - count_line_breaks(phrase_text(cell.stand, Slot::STAND));
}

// The game's catalogue, but for the text of `code` in `slot`.
constexpr std::array<PhraseRow, phrase_catalogue.size()> catalogue_with(PhraseCode code, Slot slot,
                                                                        std::string_view text) {
  std::array<PhraseRow, phrase_catalogue.size()> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i] = phrase_catalogue[i];
  }
  rows[static_cast<std::size_t>(code)].text[static_cast<std::size_t>(slot)] = text;
  return rows;
}

// The game's catalogue, but for the stand line of a grassland (which the
// sound entries do not use), replaced by `stand`.
constexpr std::array<PhraseRow, phrase_catalogue.size()> catalogue_with_grass(
    std::string_view stand) {
  return catalogue_with(GRASS, Slot::STAND, stand);
}

// The game's catalogue with its rows the other way round: the texts are
// found by their codes, not by their places.
constexpr std::array<PhraseRow, phrase_catalogue.size()> reversed_catalogue() {
  std::array<PhraseRow, phrase_catalogue.size()> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i] = phrase_catalogue[rows.size() - 1 - i];
  }
  return rows;
}

}  // namespace verdane::fixture
