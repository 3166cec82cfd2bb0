// SPDX-License-Identifier: GPL-3.0-or-later
// The scenarios: short battles with rules of their own, each a row of a table (its
// name, briefing, settings for that battle alone, map seed, goal and limit), the
// goal keeper oScenarioGoal that decides them, the Scenarios screen that lists them,
// and the player's best results, kept in records.ini in the user's data folder.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "runtime/kind.h"
#include "runtime/names.h"

namespace mv {

class World;
struct Instance;
class Ini;

void register_scenarios(Registry& reg);

// What wins a scenario. A scenario is lost when the carrier sinks or, for every goal
// but Survive, when its time runs out first.
enum class Goal : std::uint8_t {
  SinkAll,       // sink every ship of the quarry kind (some sent in when the battle opens)
  Survive,       // keep the carrier afloat until the time runs out
  TakeFlags,     // hold `count` flag points at once
  ClearTargets,  // destroy every primary target on the islands
};

struct Preset {
  const char* setting;  // a setting's name ("warships")
  const char* value;    // one of its words ("Few")
};

struct Scenario {
  const char* id;         // its name on the command line and in the records file
  const char* name;       // as the screen shows it
  const char* briefing;   // two or three lines
  const char* goal_text;  // the goal in one line, for the banners
  Goal goal;
  KindRef quarry;      // SinkAll: the kind to sink
  int count;           // SinkAll: how many the battle sends in beside the map's own;
                       // TakeFlags: how many flags to hold
  int limit;           // frames from the carrier's arrival
  std::uint64_t seed;  // the map's seed; 0: the seed of the day
  std::span<const Preset> presets;
  bool enemy_fleet_held = false;  // no enemy warship or carrier comes into this battle
};

std::span<const Scenario> scenarios();
const Scenario* find_scenario(std::string_view id);
// The scenario being played, or null in an ordinary battle.
const Scenario* current_scenario(const World& w);

// Starts a scenario: its settings in memory only (a restart reads the file again),
// its map seed, then its battle room.
void start_scenario(World& w, const Scenario& s);

// What the goal keeper sees of the battle at a frame.
struct GoalState {
  int elapsed = 0;  // frames since the carrier came
  bool carrier_lost = false;
  int quarry_left = 0;       // SinkAll: of the quarry kind; ClearTargets: primary targets
  bool quarry_seen = false;  // SinkAll: the quarry has been afloat at some time
  int flags_held = 0;        // flag points the player holds
};
enum class Verdict : std::uint8_t { Playing, Won, Lost };
Verdict decide(const Scenario& s, const GoalState& g);

// "4:07" for a number of frames.
std::string clock_text(int frames);

// ---- best results ----
struct Record {
  int played = 0;
  int won = 0;
  int best = 0;  // frames of the quickest win (0: never won)
};
// The records file: host().records_file. Missing: no records yet, said nothing. Broken
// or unreadable: said once, played on with no records, and never written over.
Record record_of(World& w, const Scenario& s);
// The whole records file, for those who keep a section of their own in it: false (said
// once) when it is there and cannot be read, and then it must not be saved over.
bool load_records(World& w, Ini& ini);
void save_records(World& w, const Ini& ini);
void add_result(World& w, const Scenario& s, bool won, int frames);
std::string best_text(const Record& r);

// The Scenarios screen (rScenarios): its rows, its PLAY button and its panel.
void place_scenario_screen(World& w);
void draw_scenario_screen(World& w, Instance& panel);
// The PLAY button's press: the chosen scenario starts.
void play_chosen_scenario(World& w);
// The chosen scenario's briefing as one text, its lines parted by blank lines.
std::string scenario_briefing_text(World& w);
// A row of the list pressed (or Space on it): chosen, or played when chosen already.
void press_scenario_row(World& w, Instance& row_button);
inline constexpr double kPlayButtonX = 560, kPlayButtonY = 384;

}  // namespace mv
