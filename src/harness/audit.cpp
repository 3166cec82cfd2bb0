// SPDX-License-Identifier: GPL-3.0-or-later
// The world's health check.
#include "harness/audit.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "allied/allied.h"
#include "common/fields.h"
#include "common/names.h"
#include "enemy_fleet/enemy_fleet.h"
#include "runtime/world.h"

namespace mv {
namespace {
constexpr double kMarinesRounds = 100;  // a landing's rifle rounds
}  // namespace

namespace {

std::string named(const Instance& p) { return p.kind.name() + " " + std::to_string(p.id); }

// Flag points: no two on one spot, of one side or of both (a new enemy flag clears its
// spot), and no enemy garrison away from every flag point (a guard stands within 64 of
// its flag, a landing party becomes garrison beside one; a flag that gave way on its
// spot to a newer one leaves its guard a little farther out).
std::string audit_flags(World& w) {
  constexpr double kGarrisonReach = 128;
  const KindRef sides[] = {oCaptureFlag, oCaptureFlagUS};
  for (KindRef side : sides)
    for (Instance* f : w.all_of(side))
      for (KindRef other : sides)
        if (const Instance* o = w.overlap_at(*f, f->x, f->y, other))
          return named(*f) + " and " + named(*o) + " share one spot";
  // An enemy flag's spot was cleared when it was raised, each installation whole: an
  // AA gun still stands in its sandbags. A coast gun beside the flag turns to aim, and
  // its barrel may swing over the flag: only where it turns is its own spot.
  for (Instance* f : w.all_of(oCaptureFlag))
    for (KindRef k : {oPrimaryTargets, oSandbags})
      for (const Instance* o : w.overlapping(*f, k)) {
        if (o->kind == oCoastGun && !w.bbox(*f).contains(o->x, o->y)) continue;
        if (o->kind != oCargoShip) return named(*f) + " stands on " + named(*o);
      }
  // Marines take a flag point on foot: every one stands on land.
  for (KindRef side : sides)
    for (Instance* f : w.all_of(side))
      if (!w.point_test(oIslandTerrain, f->x, f->y)) return named(*f) + " stands in the sea";
  for (KindRef gun : {oAA_gun, oAA_dualgun, oAA_triplegun})
    for (Instance* g : w.all_of(gun))
      if (!w.point_test(oSandbags, g->x, g->y)) return named(*g) + " has lost its sandbags";
  for (Instance* g : w.all_of(oAiMarines)) {
    double nearest = kGarrisonReach + 1;
    for (KindRef side : sides)
      if (const Instance* f = w.nearest(side, g->x, g->y))
        nearest = std::min(nearest, point_distance(g->x, g->y, f->x, f->y));
    if (nearest > kGarrisonReach) return named(*g) + " stands by no flag point";
  }
  return "";
}

}  // namespace

std::string audit_world(World& w) {
  // A battle's decorations run to some 50,000; nothing else comes near that. Standing
  // flak bursts grow by design and are only reported.
  constexpr int kMaxPerKind = 60000;
  std::map<std::uint16_t, int> per_kind;
  for (Instance* p : w.all_instances()) {
    const double common[] = {p->x,     p->y,      p->speed,  p->direction, p->angle,
                             p->frame, p->xscale, p->yscale, p->alpha,     p->depth};
    for (double v : common)
      if (!std::isfinite(v))
        return p->kind.name() + " " + std::to_string(p->id) +
               " has a position, speed or look that is not a number";
    for (const auto& [field, v] : p->fields())
      if (!std::isfinite(v))
        return p->kind.name() + " " + std::to_string(p->id) + " field " + name_of(NameSpace::Field, field) +
               " is not a number";
    if (p->kind != oFlak && p->kind != oCarrierFlak && ++per_kind[p->kind.id()] > kMaxPerKind)
      return "more than " + std::to_string(kMaxPerKind) + " of " + p->kind.name();
  }
  // The landing force: one of the player's units at a time; the rifles' rounds within
  // a landing's hundred; a garrison holds its ground.
  if (const int units = w.count(oPlane) + w.count(oLCP) + w.count(oMarines); units > 1)
    return std::to_string(units) + " of the player's units (plane, landing craft, marines) at once";
  for (Instance* m : w.all_of(oMarines))
    if (m->get(mg) < 0 || m->get(mg) > kMarinesRounds)
      return "oMarines " + std::to_string(m->id) + " has " + std::to_string(m->get(mg)) + " rounds";
  for (Instance* g : w.all_of(oMarineGarrison))
    if (g->speed != 0) return "oMarineGarrison " + std::to_string(g->id) + " is on the move";
  for (int n = 0; n < kViewCount; ++n) {
    const View& v = w.view(n);
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return "view " + std::to_string(n) + " is lost";
  }
  if (!std::isfinite(w.map_view().x) || !std::isfinite(w.map_view().y)) return "the map view is lost";
  if (std::string fault = audit_warships(w); !fault.empty()) return fault;
  if (std::string s = audit_sorties(w); !s.empty()) return s;
  if (std::string s = audit_allied(w); !s.empty()) return s;
  if (std::string fault = audit_enemy_air(w); !fault.empty()) return fault;
  if (std::string fault = audit_reinforcements(w); !fault.empty()) return fault;
  if (std::string fault = audit_tutorial(w); !fault.empty()) return fault;
  if (std::string fault = audit_scenarios(w); !fault.empty()) return fault;
  if (std::string fault = audit_decorations(w); !fault.empty()) return fault;
  if (std::string fault = audit_player(w); !fault.empty()) return fault;
  if (std::string fault = audit_enemy(w); !fault.empty()) return fault;
  if (std::string fault = audit_banners(w); !fault.empty()) return fault;
  if (std::string fault = audit_effects(w); !fault.empty()) return fault;
  return audit_flags(w);
}

}  // namespace mv
