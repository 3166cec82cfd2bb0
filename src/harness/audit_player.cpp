// SPDX-License-Identifier: GPL-3.0-or-later
// The world's health check for the player's side: the battle controller, the carrier
// and its deck gun, the plane, the landing craft and the marines ashore, each with its
// figures within what the game gives and takes, and one of each at most.
#include <string>

#include "common/fields.h"
#include "common/names.h"
#include "harness/audit.h"
#include "runtime/ini.h"
#include "runtime/world.h"

namespace mv {
namespace {

// The most any difficulty gives the carrier ("Very easy"): hit points, planes and
// landing craft.
constexpr double kMostCarrierHp = 1000, kMostPlanes = 120, kMostLcp = 12;
// Full ahead and full astern, for the carrier and the landing craft; the marines walk
// at 1 either way.
constexpr double kFullAhead = 1;
// The deck gun's shells, the deck AA gun's rounds.
constexpr double kDeckGunAmmo = 20, kDeckAaGunAmmo = 100;
// The plane's fullest load of any of the nine: bombs, torpedoes, rounds, fuel; its
// speed once flying.
constexpr double kMostBombs = 8, kMostTorpedos = 6, kMostRounds = 80, kMostFuel = 150;
constexpr double kPlaneSpeed = 3;
// The hit points of the plane, the craft and the marines.
constexpr double kUnitHp = 100;
// The rounds a landing takes ashore.
constexpr double kLandingRounds = 100;
// A unit outside the room is lost when the warning's 210 frames run out: the plane
// flies 3 a frame, the craft 1, and each reaches a little beyond with its length. With
// the carrier sunk the battle is lost, and nothing calls them home.
constexpr double kPlaneOutside = 700, kCraftOutside = 300;
// The zoom steps and the nine loads; the throttle handle's travel.
constexpr double kWidestZoom = 4, kLoadouts = 9, kHandleTop = 200, kHandleBottom = 50;

std::string named(const Instance& p) { return p.kind.name() + " " + std::to_string(p.id); }

bool within(double v, double lo, double hi) { return v >= lo && v <= hi; }

bool inside_room(const World& w, const Instance& p, double beyond) {
  return within(p.x, -beyond, w.room_width() + beyond) && within(p.y, -beyond, w.room_height() + beyond);
}

// Of these kinds, at most one at a time.
const KindRef kOnlyOne[] = {oController, oCarrier, oMapCreator, oOutsideTheater, oTitle};

std::string audit_controller(World& w) {
  for (Instance* c : w.all_of(oController)) {
    if (!within(c->get(zoom), 1, kWidestZoom) || c->get(zoom) != static_cast<int>(c->get(zoom)))
      return named(*c) + " is at zoom " + format_real(c->get(zoom));
    if (!within(c->get(loadout), 1, kLoadouts))
      return named(*c) + " has load " + format_real(c->get(loadout));
    if (c->has(throttle_handle) && !within(c->get(throttle_handle), kHandleBottom, kHandleTop))
      return named(*c) + "'s throttle handle stands at " + format_real(c->get(throttle_handle));
  }
  return "";
}

std::string audit_carrier(World& w) {
  for (Instance* cv : w.all_of(oCarrier)) {
    if (!(cv->get(hp) > 0 && cv->get(hp) <= kMostCarrierHp))
      return named(*cv) + " is afloat with hp " + format_real(cv->get(hp));
    if (!within(cv->speed, -kFullAhead, kFullAhead))
      return named(*cv) + " steams at " + format_real(cv->speed);
    if (!within(cv->get(planes), 0, kMostPlanes) || !within(cv->get(lcp), 0, kMostLcp))
      return named(*cv) + " has " + format_real(cv->get(planes)) + " planes and " +
             format_real(cv->get(lcp)) + " landing craft";
    if (!inside_room(w, *cv, 0)) return named(*cv) + " has left the room";
    if (const InstanceId gun = cv->ref(deckgun); gun != kNoInstance) {
      const Instance* g = w.find(gun);
      if (!g || (g->kind != oDeckGun && g->kind != oDeckAAGun)) return named(*cv) + "'s deck gun is gone";
    }
  }
  for (KindRef k : {oDeckGun, oDeckAAGun})
    for (Instance* g : w.all_of(k))
      if (!within(g->get(ammo), 0, k == oDeckGun ? kDeckGunAmmo : kDeckAaGunAmmo))
        return named(*g) + " has " + format_real(g->get(ammo)) + " rounds";
  return "";
}

std::string audit_units(World& w) {
  for (Instance* p : w.all_of(oPlane)) {
    if (!(p->get(hp) > 0 && p->get(hp) <= kUnitHp))
      return named(*p) + " flies with hp " + format_real(p->get(hp));
    if (!within(p->get(fuel), 0, kMostFuel) || !within(p->get(bombs), 0, kMostBombs) ||
        !within(p->get(torpedos), 0, kMostTorpedos) || !within(p->get(mg), 0, kMostRounds))
      return named(*p) + " has its fuel, bombs, torpedoes or rounds out of bounds";
    if (!within(p->speed, 0, kPlaneSpeed)) return named(*p) + " flies at " + format_real(p->speed);
    if (w.exists(oCarrier) && !inside_room(w, *p, kPlaneOutside))
      return named(*p) + " flies on far outside the room";
  }
  for (Instance* c : w.all_of(oLCP)) {
    if (!(c->get(hp) > 0 && c->get(hp) <= kUnitHp))
      return named(*c) + " is afloat with hp " + format_real(c->get(hp));
    if (!within(c->speed, -kFullAhead, kFullAhead)) return named(*c) + " runs at " + format_real(c->speed);
    if (!within(c->get(mg), 0, kLandingRounds))
      return named(*c) + " carries " + format_real(c->get(mg)) + " rounds";
    if (w.exists(oCarrier) && !inside_room(w, *c, kCraftOutside))
      return named(*c) + " runs on far outside the room";
  }
  for (Instance* m : w.all_of(oMarines)) {
    if (!(m->get(hp) > 0 && m->get(hp) <= kUnitHp))
      return named(*m) + " fight on with hp " + format_real(m->get(hp));
    if (!within(m->speed, -kFullAhead, kFullAhead)) return named(*m) + " walk at " + format_real(m->speed);
  }
  return "";
}

}  // namespace

std::string audit_player(World& w) {
  for (KindRef k : kOnlyOne)
    if (const int n = w.count_all(k); n > 1) return std::to_string(n) + " of " + k.name() + " at once";
  if (const int n = w.count_all(oDeckGun) + w.count_all(oDeckAAGun); n > 1)
    return std::to_string(n) + " deck guns at once";
  if (std::string fault = audit_controller(w); !fault.empty()) return fault;
  if (std::string fault = audit_carrier(w); !fault.empty()) return fault;
  return audit_units(w);
}

}  // namespace mv
