// SPDX-License-Identifier: GPL-3.0-or-later
// What happened in a battle, counted as it happens: ships sunk by class, aircraft shot
// down, flags taken and lost, targets destroyed, the player's planes, sorties and
// landing craft lost, and the time from the carrier's arrival. The win and lose banners
// show the figures on a panel beside the player's best, which the records file keeps in
// its own [battle] section; the run report carries them too.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/names.h"
#include "runtime/types.h"

namespace mv {

class World;
struct Instance;
class Ini;

// One figure of the battle. The order is the panel's and the report's.
enum class Tally : std::uint8_t {
  DestroyersSunk,
  PatrolBoatsSunk,
  CruisersSunk,
  BattleshipsSunk,
  CarriersSunk,
  LandingShipsSunk,
  CargoShipsSunk,
  FightersDown,
  BombersDown,
  FlagsTaken,
  FlagsLost,
  TargetsDestroyed,
  PlanesLost,
  SortiesFlown,
  SortiesLost,
  CraftLost,
};
inline constexpr std::size_t kTallyCount = static_cast<std::size_t>(Tally::CraftLost) + 1;

// Which way a figure's best lies: the most of it, or the fewest (of a battle won: a
// battle lost early loses little).
enum class Better : std::uint8_t { More, Fewer };

struct TallyRow {
  Tally tally;
  std::string_view key;    // its name in the records file and the report ("destroyers")
  std::string_view label;  // as the panel shows it ("Destroyers sunk")
  Better better;
};
const std::array<TallyRow, kTallyCount>& tally_rows();

struct BattleResults {
  int frames = 0;  // from the carrier's arrival (0 before it)
  bool won = false;
  std::array<int, kTallyCount> n{};
  int operator[](Tally t) const { return n[static_cast<std::size_t>(t)]; }
};

// Counts one more of a figure in the battle under way (nothing outside a battle).
void tally(World& w, Tally t);
// A kill by any hit: a ship, an aircraft, a primary target or one of the player's units.
// Called before the victim turns into its wreck.
void count_kill(World& w, const Instance& victim);
// The carrier has come into the battle: the clock starts.
void note_carrier_arrived(World& w);

// The battle's figures now (all 0 with no battle under way).
BattleResults results_now(World& w);
// The figures a win or lose banner froze when it came up; none when neither shows.
std::optional<BattleResults> results_shown(World& w);

// The best of each figure, over the battles played.
struct BattleBests {
  int played = 0;
  int won = 0;
  int best_time = 0;  // the quickest win in frames (0: never won)
  std::array<int, kTallyCount> n{};
  std::array<bool, kTallyCount> set{};  // a Fewer figure has a best only once a battle is won
};
BattleBests bests_from(const Ini& ini);
// The bests with one more battle's figures in them.
BattleBests with_result(BattleBests b, const BattleResults& r);
void bests_into(Ini& ini, const BattleBests& b);
// The records file's [battle] section; a damaged file is said once and never written.
BattleBests read_bests(World& w);
void add_battle_result(World& w, const BattleResults& r);

// For the banners: freezes the figures on the banner and keeps them in the records
// (once a battle, and never for a scenario, which keeps its own); and the panel.
void freeze_results(World& w, Instance& banner, bool won);
// What a banner froze, for its panel: the figures, and the bests with them (none when
// the records could not be read, or in a scenario).
BattleResults results_on(const Instance& banner);
struct ShownBests : BattleBests {
  bool new_time = false;                   // this battle is the quickest win
  std::array<bool, kTallyCount> is_new{};  // this battle set the best of the figure
};
std::optional<ShownBests> bests_shown(const Instance& banner);
// The win or lose banner: its headline, the panel of the battle and, on the win banner
// once it takes a press, the line saying how to go on.
void draw_end_banner(World& w, Instance& banner, std::string_view headline, Color colour, bool hint);

// The figures as a JSON object, for the run report.
std::string results_json(const BattleResults& r);

}  // namespace mv
