// SPDX-License-Identifier: GPL-3.0-or-later
// The reinforcements that the map creator sends during a battle from beyond the room's
// edges: enemy warships, the enemy carrier and landing ships on one timer, allied
// cruisers and the escort carrier on another, raids of two bombers on a third.
#include <array>

#include "battle_control/battle_control.h"
#include "battle_map/battle_map.h"
#include "common/names.h"
#include "front_end/settings.h"
#include "runtime/names.h"
#include "runtime/world.h"

namespace mv {
namespace {

// Frames between firings of the ships' timers, by their setting.
constexpr int kFewShipsPeriod = 900, kSomeShipsPeriod = 600, kLotsShipsPeriod = 300;
// Frames between firings of the raid timer: a new span drawn each time, by airstrikes.
struct RaidSpan {
  std::int64_t from, to;
};
constexpr RaidSpan kFewRaids{1800, 8500}, kSomeRaids{900, 4500}, kLotsRaids{450, 2700};
// How far beyond the room's edge an arrival appears.
constexpr double kEdgeOffset = 256;
// Warships (and allied cruisers, which follow the enemy's setting) afloat at most.
constexpr int kFewWarships = 2, kSomeWarships = 4, kLotsWarships = 6;
// A warship and the enemy carrier each come 1 in 3 at a firing. A landing ship comes 1 in
// 12, and only while none is afloat: landing ships that have put their craft ashore steam
// home, so that a cap of four at 1 in 3 sent a party ashore every 400 frames or so, and no
// battle could be won; one at a time, 1 in 12, brings one about every 12,000 frames.
constexpr int kEnemyShipOdds = 3;
constexpr int kLandingShipOdds = 12;
constexpr int kMostLandingShips = 1;
// Allied ships come 1 in 4, 3 or 2 by usships.
constexpr int kFewAlliedOdds = 4, kSomeAlliedOdds = 3, kLotsAlliedOdds = 2;
// A raid is two bombers, sent while fewer than two fly; the first of the two draws
// (the most k may be) by airstrikes.
constexpr int kBombersInARaid = 2;
constexpr int kFewRaidSpread = 6, kSomeRaidSpread = 4, kLotsRaidSpread = 2;
constexpr double kShipDepth = 0, kBomberDepth = -5;
// Set on a map creator whose timers keep their pace but send nothing.
const Field held{"held"};

int by_amount(Amount a, int few, int some, int lots) {
  return a == Amount::Few ? few : a == Amount::Lots ? lots : some;
}

// Nothing arrives while a banner shows: before the carrier is placed, or once the
// battle is won or lost; nor ever on a developer's range, whose map creator is held.
bool banner_showing(const World& w, const Instance& map_creator) {
  return map_creator.flag(held) || w.exists(oMissionStart) || w.exists(oMissionWin) || w.exists(oMissionLose);
}

bool chance(World& w, std::int64_t one_in) { return w.random().irandom(0, one_in - 1) == 0; }

Instance* spawn_at_edge(World& w, KindRef kind, double depth) {
  const Point at = edge_position(w);
  return w.spawn(kind, at.x, at.y, depth);
}

}  // namespace

int ships_period(Amount ships) {
  return by_amount(ships, kFewShipsPeriod, kSomeShipsPeriod, kLotsShipsPeriod);
}

int raid_period(World& w) {
  const Amount raids = airstrikes(w);
  const RaidSpan& s = raids == Amount::Few ? kFewRaids : raids == Amount::Lots ? kLotsRaids : kSomeRaids;
  return static_cast<int>(w.random().irandom(s.from, s.to));
}

int warship_cap(Amount ships) { return by_amount(ships, kFewWarships, kSomeWarships, kLotsWarships); }

Point edge_position(World& w) {
  const double rw = w.room_width(), rh = w.room_height();
  switch (w.random().irandom(0, 3)) {
    case 0:
      return {w.random().real(0, rw), -kEdgeOffset};
    case 1:
      return {w.random().real(0, rw), rh + kEdgeOffset};
    case 2:
      return {-kEdgeOffset, w.random().real(0, rh)};
    default:
      return {rw + kEdgeOffset, w.random().real(0, rh)};
  }
}

void send_enemy_ships(World& w, Instance& self) {
  // A scenario may keep the enemy's warships and carrier out of its battle.
  const bool fleet_held = w.global_number("enemy_fleet_held") != 0;
  if (!banner_showing(w, self)) {
    if (!fleet_held && w.count(oAiWarships) < warship_cap(warships(w)) && chance(w, kEnemyShipOdds)) {
      const Point at = edge_position(w);
      const KindRef kind = w.random().pick({oDD, oDD, oAi_CL, oAi_BB});
      w.spawn(kind, at.x, at.y, kShipDepth);
    }
    if (!fleet_held && !w.exists(oAiCarrier) && chance(w, kEnemyShipOdds))
      spawn_at_edge(w, oAiCarrier, kShipDepth);
    if (w.count(oLandingShip) < kMostLandingShips && chance(w, kLandingShipOdds))
      spawn_at_edge(w, oLandingShip, kShipDepth);
  }
  w.set_timer(self, kWarshipsTimer, ships_period(warships(w)));
}

// An allied cruiser while fewer are afloat than the enemy's warships setting allows, and
// the escort carrier while none is, each on a chance of its own by usships.
void send_allied_ships(World& w, Instance& self) {
  if (!banner_showing(w, self)) {
    const int cap = warship_cap(warships(w));
    const int odds = by_amount(usships(w), kFewAlliedOdds, kSomeAlliedOdds, kLotsAlliedOdds);
    if (w.count(oUS_CL) < cap && chance(w, odds)) spawn_at_edge(w, oUS_CL, kShipDepth);
    if (!w.exists(oUS_cvl) && chance(w, odds)) spawn_at_edge(w, oUS_cvl, kShipDepth);
  }
  w.set_timer(self, kUsShipsTimer, ships_period(usships(w)));
}

void send_bomber_raid(World& w, Instance& self) {
  if (!banner_showing(w, self) && w.count(oG4M) < kBombersInARaid) {
    const int spread = by_amount(airstrikes(w), kFewRaidSpread, kSomeRaidSpread, kLotsRaidSpread);
    const std::int64_t k = w.random().irandom(0, spread);
    if (w.random().irandom(0, k) == 0) {
      raise_alert(w, oG4M_airstrike);
      for (int i = 0; i < kBombersInARaid; ++i) spawn_at_edge(w, oG4M, kBomberDepth);
    }
  }
  w.set_timer(self, kRaidTimer, raid_period(w));
}

void hold_reinforcements(Instance& map_creator) { map_creator[held] = 1; }

void arm_reinforcements(World& w, Instance& self) {
  w.set_timer(self, kWarshipsTimer, ships_period(warships(w)));
  w.set_timer(self, kUsShipsTimer, ships_period(usships(w)));
  w.set_timer(self, kRaidTimer, raid_period(w));
}

}  // namespace mv
