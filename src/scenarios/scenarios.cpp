// SPDX-License-Identifier: GPL-3.0-or-later
// The table of scenarios, the rules that decide them, and how one starts.
#include "scenarios/scenarios.h"

#include <ctime>

#include "battle_map/battle_map.h"
#include "common/names.h"
#include "front_end/settings.h"
#include "runtime/world.h"

namespace mv {
namespace {

// Limits are counted in frames at 60 a second, the rate clock_text divides by, so 10 * kMinute is
// 36000 frames.
constexpr int kMinute = 60 * 60;  // frames

// Each pair is a global's name and the word start_scenario writes into it. The mapsize word also
// picks the battle room, so it has to match the end of a room name in kBattleRooms.
constexpr Preset kConvoyPresets[] = {{"mapsize", "Small"}, {"islands", "Few"},       {"islandsize", "Medium"},
                                     {"warships", "Few"},  {"airstrikes", "Few"},    {"flagpoints", "Few"},
                                     {"usships", "Few"},   {"amount_primary", "Few"}};
constexpr Preset kDuelPresets[] = {{"mapsize", "Small"}, {"islands", "Some"},      {"islandsize", "Small"},
                                   {"warships", "Few"},  {"airstrikes", "Few"},    {"flagpoints", "Few"},
                                   {"usships", "Few"},   {"amount_primary", "Few"}};
constexpr Preset kBomberPresets[] = {{"mapsize", "Small"}, {"islands", "Some"},      {"islandsize", "Medium"},
                                     {"warships", "Few"},  {"airstrikes", "Lots"},   {"flagpoints", "Few"},
                                     {"usships", "Few"},   {"amount_primary", "Few"}};
constexpr Preset kBeachPresets[] = {{"mapsize", "Small"}, {"islands", "Few"},       {"islandsize", "Large"},
                                    {"warships", "Few"},  {"airstrikes", "Few"},    {"flagpoints", "Few"},
                                    {"usships", "Some"},  {"amount_primary", "Few"}};
constexpr Preset kSweepPresets[] = {{"mapsize", "Small"}, {"islands", "Few"},       {"islandsize", "Medium"},
                                    {"warships", "Few"},  {"airstrikes", "Few"},    {"flagpoints", "Few"},
                                    {"usships", "Some"},  {"amount_primary", "Few"}};

// Adding a scenario is adding a row here (and, for a new kind of goal, a rule in decide).
const Scenario kScenarios[] = {
    {"convoy", "CONVOY STRIKE",
     "An enemy supply convoy is running for the islands.\nFour cargo ships: sink them all before they\n"
     "slip away and the enemy fleet comes to their aid.",
     "Sink all cargo ships within 10 minutes.", Goal::SinkAll, oCargoShip, 2, 10 * kMinute, 1942,
     kConvoyPresets},
    {"duel", "CARRIER DUEL",
     "Scouts have found an enemy carrier closing fast.\nIt is her planes or yours, captain.\n"
     "Find her and send her to the bottom.",
     "Sink the enemy carrier within 10 minutes.", Goal::SinkAll, oAiCarrier, 1, 10 * kMinute, 0,
     kDuelPresets},
    {"bombers",
     "BOMBER ALLEY",
     "You are deep in range of the enemy's land bombers.\nRaid after raid is coming. Keep the fighter up,\n"
     "keep the guns manned and keep her afloat.",
     "Keep your carrier afloat for 6 minutes.",
     Goal::Survive,
     {},
     0,
     6 * kMinute,
     0,
     kBomberPresets,
     true},
    {"beachhead",
     "BEACHHEAD",
     "The marines are ready to go ashore.\nTake three of the enemy's flag points and hold\n"
     "them all at once before his reinforcements land.",
     "Hold 3 flag points at once within 12 minutes.",
     Goal::TakeFlags,
     {},
     3,
     12 * kMinute,
     1943,
     kBeachPresets},
    {"sweep",
     "ISLAND SWEEP",
     "Enemy camps, bunkers and guns are dug in on the islands.\nClear every primary target from the islands\n"
     "to open the way for the landings to come.",
     "Destroy every primary target ashore in 15 minutes.",
     Goal::ClearTargets,
     {},
     0,
     15 * kMinute,
     0,
     kSweepPresets,
     true},
};

// The same map for everyone on the same day; a seed fixed on the command line (tests,
// the soak) stands in for the day.
std::uint64_t seed_of_the_day(World& w) {
  // Reached only by rows whose seed is 0; a row with its own seed, such as 1942, keeps it even
  // when one is fixed.
  if (w.random().seed_fixed()) return w.random().seed();
  // Whole days since the epoch, so the map changes at midnight UTC, not at the player's local
  // midnight.
  return static_cast<std::uint64_t>(std::time(nullptr) / 86400);
}

}  // namespace

// The Scenarios screen uses positions in this table as row numbers and clamps its choice to size -
// 1, so the table must keep at least one row.
std::span<const Scenario> scenarios() { return kScenarios; }

const Scenario* find_scenario(std::string_view id) {
  // The first match wins, so ids must be unique; the records file uses the same id as its section
  // name.
  for (const Scenario& s : kScenarios)
    if (id == s.id) return &s;
  return nullptr;
}

const Scenario* current_scenario(const World& w) {
  // Only the id is kept in the globals, and the row is looked up on every call. An id that is not
  // in the table gives null too, just like an ordinary battle.
  const std::string id = w.global_text("scenario");
  return id.empty() ? nullptr : find_scenario(id);
}

void start_scenario(World& w, const Scenario& s) {
  w.set_global("scenario", std::string(s.id));
  for (const Preset& p : s.presets) w.set_global(p.setting, std::string(p.value));
  if (s.enemy_fleet_held) w.set_global("enemy_fleet_held", 1.0);
  // Seeded before the room change, so that what the battle draws at random follows from this seed.
  w.random().seed_with(s.seed ? s.seed : seed_of_the_day(w));
  w.stop(sndMusic);
  // The first four characters of a room's name are skipped and the rest compared with the size's
  // word. If none matches, no room is entered.
  for (const RoomSize& r : kBattleRooms)
    if (word(mapsize(w)) == std::string_view(r.room).substr(4)) w.go_to_room(r.room);
}

Verdict decide(const Scenario& s, const GoalState& g) {
  // Tested first, so a carrier sunk on the very frame the goal is met still loses.
  if (g.carrier_lost) return Verdict::Lost;
  switch (s.goal) {
    case Goal::SinkAll:
      // A count of 0 alone would win before any quarry had appeared; quarry_seen rules that out.
      if (g.quarry_seen && g.quarry_left == 0) return Verdict::Won;
      break;
    case Goal::Survive:
      // Here the limit is the goal: with 21600 frames, 21599 is still Playing and 21600 is Won, so
      // the last line never turns Survive into a loss.
      if (g.elapsed >= s.limit) return Verdict::Won;
      break;
    case Goal::TakeFlags:
      // The keeper passes the count held on this frame, so a flag taken and lost again doesn't add
      // up; holding more than needed also wins.
      if (g.flags_held >= s.count) return Verdict::Won;
      break;
    case Goal::ClearTargets:
      if (g.quarry_left == 0) return Verdict::Won;
      break;
  }
  // The goal was tested above, so meeting it on the last frame still wins; otherwise reaching the
  // limit exactly is a loss.
  return g.elapsed >= s.limit ? Verdict::Lost : Verdict::Playing;
}

std::string clock_text(int frames) {
  // Negative counts show as 0:00 and part seconds are dropped: 14879 frames give 247 seconds,
  // shown as "4:07". Minutes run on past 59, with no hours.
  const int seconds = std::max(frames, 0) / 60;
  const int s = seconds % 60;
  return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

}  // namespace mv
