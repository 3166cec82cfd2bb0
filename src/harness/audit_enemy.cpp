// SPDX-License-Identifier: GPL-3.0-or-later
// The world's health check for the island defences, the infantry of both sides ashore,
// the convoy, every shot in flight, and the reinforcements' caps.
#include <string>

#include "battle_map/battle_map.h"
#include "common/fields.h"
#include "common/names.h"
#include "front_end/settings.h"
#include "harness/audit.h"
#include "runtime/ini.h"
#include "runtime/world.h"
#include "scenarios/scenarios.h"

namespace mv {
namespace {

const Field scaling{"scaling"};
const Field base{"base"}, part{"part"};

// Everything ashore, the ships' guns, the cargo ships and the infantry start with 100 hp
// and never gain any.
constexpr double kFullHp = 100;
// The island works: they stand where the map put them, on land inside the room.
const KindRef kWorks[] = {oAA_gun, oAA_dualgun, oAA_triplegun, oCoastGun, oBunker,
                          oTower,  oArmor,      oArmyCamp,     oFuelTank};
const KindRef kInfantry[] = {oAiMarines, oAiLcpMarines, oMarineGarrison};
// The guns the warships of both sides carry, each with 100 hp of its own.
const KindRef kShipsGuns[] = {oBB_gun,    oCL_gun,      oDD_gun,     oDD_aa, oDual_aa,
                              oTriple_aa, oUS_lightgun, oUS_dual_aa, oUS_aa};

// Every shot in flight: the speeds it may fly at (a torpedo lies still while it drops)
// and the longest life its timer is armed with; it is gone when the timer runs out.
struct Shot {
  KindRef kind;
  double speed, or_speed;
  int life;
};
const Shot kShots[] = {
    {oAA_bullet, 4, 4, 90},      {oCarrierAA_bullet, 4, 4, 90}, {oAA_mg, 4, 4, 30},
    {oUS_aamg, 4, 4, 30},        {oLandMg, 4, 4, 30},           {oAiMarinesBullet, 4, 4, 35},
    {oMarinesBullet, 10, 4, 35}, {oPlaneBullet, 10, 10, 60},    {oAiPlaneBullet, 10, 10, 60},
    {oDeckGunBullet, 4, 4, 60},  {oBigGunBullet, 4, 4, 90},     {oCL_bullet, 4, 4, 115},
    {oBB_bullet, 4, 4, 120},     {oTorpedo, 2, 0, 300},         {oAiTorpedo, 2, 0, 300},
    {oG4M_Torpedoes, 2, 0, 300},
};
// A bomb falls from 0.7 of its size to 0.1, where it bursts.
constexpr double kBombDropped = 0.7, kBombBursts = 0.1, kBombSlack = 1e-6;

// The reinforcements' caps: a raid of two bombers is sent only while fewer than two
// fly, a landing ship while fewer than four are afloat; warships and allied cruisers
// while fewer are afloat than the setting allows, "Lots" the most.
constexpr int kMostBombers = 3, kMostLandingShips = 4;

std::string named(const Instance& p) { return p.kind.name() + " " + std::to_string(p.id); }

bool within(double v, double lo, double hi) { return v >= lo && v <= hi; }

std::string audit_ashore(World& w) {
  for (KindRef k : kWorks)
    for (Instance* p : w.all_of(k)) {
      if (!(p->get(hp) > 0 && p->get(hp) <= kFullHp))
        return named(*p) + " stands with hp " + format_real(p->get(hp));
      if (p->speed != 0) return named(*p) + " is on the move";
      if (!within(p->x, 0, w.room_width()) || !within(p->y, 0, w.room_height()))
        return named(*p) + " stands outside the room";
    }
  // An AA gun stands in its own sandbags while it stands.
  for (KindRef k : {oAA_gun, oAA_dualgun, oAA_triplegun})
    for (Instance* g : w.all_of(k)) {
      const Instance* b = w.find(g->ref(part));
      if (!b || b->kind != oSandbags || b->ref(base) != g->id)
        return named(*g) + " is not joined to its sandbags";
    }
  for (KindRef k : kShipsGuns)
    for (Instance* p : w.all_of(k))
      if (!(p->get(hp) > 0 && p->get(hp) <= kFullHp))
        return named(*p) + " fires on with hp " + format_real(p->get(hp));
  for (KindRef k : kInfantry)
    for (Instance* p : w.all_of(k))
      if (!(p->get(hp) > 0 && p->get(hp) <= kFullHp))
        return named(*p) + " fight on with hp " + format_real(p->get(hp));
  for (Instance* s : w.all_of(oCargoShip))
    if (!(s->get(hp) > 0 && s->get(hp) <= kFullHp))
      return named(*s) + " is afloat with hp " + format_real(s->get(hp));
  return "";
}

std::string audit_shots(World& w) {
  for (const Shot& s : kShots)
    for (Instance* p : w.all_of(s.kind)) {
      if (p->speed != s.speed && p->speed != s.or_speed)
        return named(*p) + " flies at " + format_real(p->speed);
      if (!within(p->timers[0], 1, s.life))
        return named(*p) + " has " + std::to_string(p->timers[0]) + " frames left to live";
    }
  for (KindRef k : {oBomb, oAiBomb})
    for (Instance* b : w.all_of(k))
      if (!within(b->get(scaling), kBombBursts - kBombSlack, kBombDropped + kBombSlack))
        return named(*b) + " falls at size " + format_real(b->get(scaling));
  return "";
}

std::string audit_caps(World& w) {
  if (const int n = w.count_all(oG4M); n > kMostBombers) return std::to_string(n) + " bombers at once";
  if (const int n = w.count_all(oLandingShip); n > kMostLandingShips)
    return std::to_string(n) + " landing ships at once";
  // A battle of the map creator's alone: the ranges and the scenarios set out fleets of
  // their own.
  if (w.room().name.rfind("rMap", 0) != 0 || current_scenario(w)) return "";
  const int cap = warship_cap(Amount::Lots);
  if (const int n = w.count_all(oAiWarships); n > cap) return std::to_string(n) + " enemy warships at once";
  if (const int n = w.count_all(oUS_CL); n > cap) return std::to_string(n) + " allied cruisers at once";
  return "";
}

}  // namespace

std::string audit_enemy(World& w) {
  if (std::string fault = audit_ashore(w); !fault.empty()) return fault;
  if (std::string fault = audit_shots(w); !fault.empty()) return fault;
  return audit_caps(w);
}

}  // namespace mv
