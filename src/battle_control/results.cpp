// SPDX-License-Identifier: GPL-3.0-or-later
// The battle's figures, counted by the controller as the battle goes (a kill by any hit,
// a flag taken or lost, a plane lost to its fuel or outside the theatre), frozen on the
// win or lose banner when it comes up, and the best of each kept in the records file.
#include "battle_control/results.h"

#include <algorithm>
#include <cmath>

#include "battle_control/battle_control.h"
#include "common/names.h"
#include "runtime/ini.h"
#include "runtime/world.h"
#include "scenarios/scenarios.h"

namespace mv {
namespace {

constexpr std::array<TallyRow, kTallyCount> kRows{{
    {Tally::DestroyersSunk, "destroyers", "Destroyers sunk", Better::More},
    {Tally::PatrolBoatsSunk, "patrol_boats", "Patrol boats sunk", Better::More},
    {Tally::CruisersSunk, "cruisers", "Cruisers sunk", Better::More},
    {Tally::BattleshipsSunk, "battleships", "Battleships sunk", Better::More},
    {Tally::CarriersSunk, "carriers", "Carriers sunk", Better::More},
    {Tally::LandingShipsSunk, "landing_ships", "Landing ships sunk", Better::More},
    {Tally::CargoShipsSunk, "cargo_ships", "Cargo ships sunk", Better::More},
    {Tally::FightersDown, "fighters", "Fighters shot down", Better::More},
    {Tally::BombersDown, "bombers", "Bombers shot down", Better::More},
    {Tally::FlagsTaken, "flags_taken", "Flags taken", Better::More},
    {Tally::FlagsLost, "flags_lost", "Flags lost", Better::Fewer},
    {Tally::TargetsDestroyed, "targets", "Targets destroyed", Better::More},
    {Tally::PlanesLost, "planes_lost", "Planes lost", Better::Fewer},
    {Tally::SortiesFlown, "sorties", "Sorties flown", Better::More},
    {Tally::SortiesLost, "sorties_lost", "Sorties lost", Better::Fewer},
    {Tally::CraftLost, "craft_lost", "Landing craft lost", Better::Fewer},
}};

// The records file's section for the ordinary battles.
constexpr char kSection[] = "battle";

// The controller's counters, one field a figure, and the frame the carrier came (plus
// one: 0 until it has).
const Field& counter(Tally t) {
  static const std::array<Field, kTallyCount> fields = [] {
    std::array<Field, kTallyCount> out{
        Field("tally_destroyers"),  Field("tally_patrol_boats"), Field("tally_cruisers"),
        Field("tally_battleships"), Field("tally_carriers"),     Field("tally_landing_ships"),
        Field("tally_cargo_ships"), Field("tally_fighters"),     Field("tally_bombers"),
        Field("tally_flags_taken"), Field("tally_flags_lost"),   Field("tally_targets"),
        Field("tally_planes_lost"), Field("tally_sorties"),      Field("tally_sorties_lost"),
        Field("tally_craft_lost")};
    return out;
  }();
  return fields[static_cast<std::size_t>(t)];
}
const Field arrived_at{"arrived_at"};

// What a banner froze: the figures, the time, the result, and the bests beside them.
const Field shown_frames{"results_frames"};
const Field shown_won{"results_won"};
const Field& shown(Tally t) {
  static const std::array<Field, kTallyCount> fields = [] {
    std::array<Field, kTallyCount> out{
        Field("results_destroyers"),  Field("results_patrol_boats"), Field("results_cruisers"),
        Field("results_battleships"), Field("results_carriers"),     Field("results_landing_ships"),
        Field("results_cargo_ships"), Field("results_fighters"),     Field("results_bombers"),
        Field("results_flags_taken"), Field("results_flags_lost"),   Field("results_targets"),
        Field("results_planes_lost"), Field("results_sorties"),      Field("results_sorties_lost"),
        Field("results_craft_lost")};
    return out;
  }();
  return fields[static_cast<std::size_t>(t)];
}
const Field frozen{"results_frozen"};

int whole_of(double v) {
  if (!(v >= 0) || v > 1e9) return 0;
  return static_cast<int>(std::floor(v));
}

}  // namespace

const std::array<TallyRow, kTallyCount>& tally_rows() { return kRows; }

void tally(World& w, Tally t) {
  if (Instance* c = w.first(oController)) (*c)[counter(t)] += 1;
}

void count_kill(World& w, const Instance& victim) {
  const KindRef k = victim.kind;
  if (k == oDD) tally(w, Tally::DestroyersSunk);
  if (k == oPT) tally(w, Tally::PatrolBoatsSunk);
  if (k == oAi_CL) tally(w, Tally::CruisersSunk);
  if (k == oAi_BB) tally(w, Tally::BattleshipsSunk);
  if (k == oAiCarrier) tally(w, Tally::CarriersSunk);
  if (k == oLandingShip) tally(w, Tally::LandingShipsSunk);
  if (k == oCargoShip) tally(w, Tally::CargoShipsSunk);
  if (k == oZero) tally(w, Tally::FightersDown);
  if (k == oG4M) tally(w, Tally::BombersDown);
  if (w.registry().is_a(k, oPrimaryTargets)) tally(w, Tally::TargetsDestroyed);
  if (k == oPlane) tally(w, Tally::PlanesLost);
  if (k == oF4F) tally(w, Tally::SortiesLost);
  if (k == oLCP) tally(w, Tally::CraftLost);
}

void note_carrier_arrived(World& w) {
  if (Instance* c = w.first(oController))
    if (!c->flag(arrived_at)) (*c)[arrived_at] = static_cast<double>(w.frame()) + 1;
}

BattleResults results_now(World& w) {
  BattleResults r;
  const Instance* c = w.first(oController);
  if (!c) return r;
  for (const TallyRow& row : kRows)
    r.n[static_cast<std::size_t>(row.tally)] = whole_of(c->get(counter(row.tally)));
  if (c->flag(arrived_at)) r.frames = whole_of(static_cast<double>(w.frame()) + 1 - c->get(arrived_at));
  return r;
}

namespace {

BattleResults frozen_on(const Instance& banner) {
  BattleResults r;
  r.frames = whole_of(banner.get(shown_frames));
  r.won = banner.flag(shown_won);
  for (const TallyRow& row : kRows)
    r.n[static_cast<std::size_t>(row.tally)] = whole_of(banner.get(shown(row.tally)));
  return r;
}

}  // namespace

std::optional<BattleResults> results_shown(World& w) {
  // The lose banner over a win shows the battle's end.
  for (KindRef k : {oMissionLose, oMissionWin})
    if (const Instance* b = w.first(k); b && b->flag(frozen)) return frozen_on(*b);
  return std::nullopt;
}

BattleBests bests_from(const Ini& ini) {
  BattleBests b;
  const auto read = [&](std::string_view key) { return whole_of(ini.get_real(kSection, key, 0)); };
  b.played = read("played");
  b.won = std::min(read("won"), b.played);
  b.best_time = b.won > 0 ? read("best_time") : 0;
  for (const TallyRow& row : kRows) {
    const auto i = static_cast<std::size_t>(row.tally);
    b.set[i] = ini.has(kSection, row.key) && (row.better == Better::More || b.won > 0);
    b.n[i] = b.set[i] ? read(row.key) : 0;
  }
  return b;
}

BattleBests with_result(BattleBests b, const BattleResults& r) {
  b.played += 1;
  if (r.won) {
    b.won += 1;
    if (r.frames > 0 && (b.best_time == 0 || r.frames < b.best_time)) b.best_time = r.frames;
  }
  for (const TallyRow& row : kRows) {
    const auto i = static_cast<std::size_t>(row.tally);
    if (row.better == Better::More) {
      b.n[i] = b.set[i] ? std::max(b.n[i], r.n[i]) : r.n[i];
      b.set[i] = true;
    } else if (r.won) {
      b.n[i] = b.set[i] ? std::min(b.n[i], r.n[i]) : r.n[i];
      b.set[i] = true;
    }
  }
  return b;
}

void bests_into(Ini& ini, const BattleBests& b) {
  ini.set_real(kSection, "played", b.played);
  ini.set_real(kSection, "won", b.won);
  ini.set_real(kSection, "best_time", b.best_time);
  for (const TallyRow& row : kRows) {
    const auto i = static_cast<std::size_t>(row.tally);
    if (b.set[i]) ini.set_real(kSection, row.key, b.n[i]);
  }
}

BattleBests read_bests(World& w) {
  Ini ini;
  load_records(w, ini);
  return bests_from(ini);
}

void add_battle_result(World& w, const BattleResults& r) {
  Ini ini;
  if (!load_records(w, ini)) return;
  bests_into(ini, with_result(bests_from(ini), r));
  save_records(w, ini);
}

namespace {

// The bests a banner shows beside the figures, with this battle in them: per figure its
// best, whether there is one yet, and whether this battle set it.
const Field bests_known{"bests_known"};
const Field bests_played{"bests_played"}, bests_won{"bests_won"}, bests_time{"bests_time"};
const Field new_best_time{"new_best_time"};
Field row_field(std::string_view prefix, const TallyRow& row) {
  return Field(std::string(prefix) + std::string(row.key));
}

}  // namespace

void freeze_results(World& w, Instance& banner, bool won) {
  BattleResults r = results_now(w);
  r.won = won;
  banner[frozen] = 1;
  banner[shown_won] = won ? 1 : 0;
  banner[shown_frames] = r.frames;
  for (const TallyRow& row : kRows) banner[shown(row.tally)] = r[row.tally];
  // A scenario keeps its own record; a battle already won and then lost is kept once.
  if (w.exists(oScenarioGoal)) return;
  const bool kept = won || !w.exists(oMissionWin);
  Ini ini;
  if (!load_records(w, ini)) {
    banner[bests_known] = 0;
    return;
  }
  const BattleBests before = bests_from(ini);
  const BattleBests after = kept ? with_result(before, r) : before;
  banner[bests_known] = 1;
  banner[bests_played] = after.played;
  banner[bests_won] = after.won;
  banner[bests_time] = after.best_time;
  banner[new_best_time] = kept && won && after.best_time != before.best_time ? 1 : 0;
  for (const TallyRow& row : kRows) {
    const auto i = static_cast<std::size_t>(row.tally);
    banner[row_field("best_", row)] = after.set[i] ? after.n[i] : -1;
    banner[row_field("new_best_", row)] =
        kept && after.set[i] && (!before.set[i] || after.n[i] != before.n[i]) && r.n[i] > 0 ? 1 : 0;
  }
  if (!kept) return;
  bests_into(ini, after);
  save_records(w, ini);
}

std::optional<ShownBests> bests_shown(const Instance& banner) {
  if (!banner.flag(frozen) || !banner.flag(bests_known)) return std::nullopt;
  ShownBests b;
  b.played = whole_of(banner.get(bests_played));
  b.won = whole_of(banner.get(bests_won));
  b.best_time = whole_of(banner.get(bests_time));
  b.new_time = banner.flag(new_best_time);
  for (const TallyRow& row : kRows) {
    const auto i = static_cast<std::size_t>(row.tally);
    const double v = banner.get(row_field("best_", row));
    b.set[i] = v >= 0;
    b.n[i] = whole_of(v);
    b.is_new[i] = banner.flag(row_field("new_best_", row));
  }
  return b;
}

BattleResults results_on(const Instance& banner) { return frozen_on(banner); }

std::string results_json(const BattleResults& r) {
  std::string o = "{\"time_frames\": " + std::to_string(r.frames);
  for (const TallyRow& row : kRows)
    o += ", \"" + std::string(row.key) + "\": " + std::to_string(r[row.tally]);
  return o + "}";
}

}  // namespace mv
