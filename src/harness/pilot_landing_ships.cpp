// SPDX-License-Identifier: GPL-3.0-or-later
// The autopilot against the enemy's landings: a laden landing ship in sight is sunk
// before it puts its craft out (the deck gun when its hull comes within the gun's reach,
// else the plane with torpedoes), and the landing parties that got ashore are bombed
// while they walk to the flag. While either is in sight the carrier puts no landing of
// its own out, for then the plane could not go up; it goes up first.
#include <cmath>

#include "common/fields.h"
#include "common/names.h"
#include "harness/pilots.h"
#include "runtime/world.h"

namespace mv {
namespace {

// A laden landing ship this near the carrier is gone for by the plane; a landing party
// this near, bombed.
constexpr double kLandingShipReach = 2400;
constexpr double kPartyReach = 1500;
// The deck gun's shell reaches a hull this near the gun; the carrier closes on a landing
// ship this near that is not steaming away, when the plane cannot go up.
constexpr double kDeckGunReach = 240;
constexpr double kCloseToShellAt = 900;
// The carrier raises the plane under way only with this much open sea ahead (its helm is
// the plane's while it is up); else it stops first.
constexpr double kOpenAhead = 900, kAheadStep = 50;
constexpr std::uint64_t kStopFrames = 110;
// The plane goes up again this long after the last one at the earliest.
constexpr std::uint64_t kRaiseGap = 300;
// A bomb falls this long where it is dropped: the plane leads a party walking by as much,
// and lets go with the point this near.
constexpr double kBombFall = 30, kBombOver = 10;

const Field stopping{"stopping"};  // all stop rung down: the carrier is coming to rest

// The sprite of a landing ship shows its craft aboard (frame 0) or the empty ship.
bool laden(const Instance& ship) { return ship.frame == 0; }

bool open_sea_ahead(World& w, const Instance& cv, double far) {
  for (double d = kAheadStep; d <= far; d += kAheadStep) {
    const Point p = offset(cv.x, cv.y, d, cv.angle);
    if (p.x < 0 || p.y < 0 || p.x > w.room_width() || p.y > w.room_height()) return false;
    if (w.point_test(oIslandTerrain, p.x, p.y)) return false;
  }
  return true;
}

}  // namespace

Instance* laden_landing_ship_seen(World& w, double x, double y, double within) {
  Instance* best = nullptr;
  double best_d = within;
  w.for_each(oLandingShip, [&](Instance& s) {
    if (!laden(s) || !seen(w, s)) return;
    const double d = point_distance(x, y, s.x, s.y);
    if (d < best_d) best_d = d, best = &s;
  });
  return best;
}

Instance* landing_party_seen(World& w, double x, double y, double within) {
  Instance* p = nearest_seen(w, oAiLcpMarines, x, y);
  return p && point_distance(x, y, p->x, p->y) < within ? p : nullptr;
}

Instance* contested_flag_foe(World& w, double x, double y, double within) {
  // The enemy's riflemen within this of one of the player's garrisons fight it out with it.
  constexpr double kAtTheGarrison = 150;
  Instance* best = nullptr;
  double best_d = within;
  w.for_each(oMarineGarrison, [&](Instance& g) {
    for (KindRef k : {oAiLcpMarines, oAiMarines}) {
      Instance* e = nearest_seen(w, k, g.x, g.y);
      if (!e || point_distance(g.x, g.y, e->x, e->y) > kAtTheGarrison) continue;
      const double d = point_distance(x, y, e->x, e->y);
      if (d < best_d) best_d = d, best = e;
    }
  });
  return best;
}

Instance* Autopilot::landing_ship_for_plane(World& w, const Instance& cv) {
  return laden_landing_ship_seen(w, cv.x, cv.y, kLandingShipReach);
}

Instance* Autopilot::party_for_bombs(World& w, const Instance& plane, const Instance& cv) {
  if (plane.get(bombs) <= 0) return nullptr;
  Instance* p = nearest_seen(w, oAiLcpMarines, plane.x, plane.y);
  if (p && point_distance(cv.x, cv.y, p->x, p->y) < kPartyReach) return p;
  // Riflemen fighting one of the garrisons: a bomb ends what the rifles would take long over.
  p = contested_flag_foe(w, plane.x, plane.y, 1e18);
  return p && point_distance(cv.x, cv.y, p->x, p->y) < kPartyReach ? p : nullptr;
}

Point Autopilot::bomb_point(const Instance& party) {
  return offset(party.x, party.y, party.speed * kBombFall, party.direction);
}

bool Autopilot::bomb_party(World& w, std::uint64_t frame, const Instance& plane, const Instance& party) {
  const Point at = bomb_point(party);
  if (plane.get(bombs) <= 0 || point_distance(plane.x, plane.y, at.x, at.y) > kBombOver ||
      frame - last_action_ <= 20)
    return false;
  tap_key(w, Key::F2);
  last_action_ = frame;
  return true;
}

double Autopilot::way_of(const Instance& ship, std::uint64_t frame) {
  // A player sees a landing ship move: its way is what it made good since last looked at.
  if (ship.id != watched_ship_ || frame <= watched_at_) {
    watched_ship_ = ship.id;
    watched_x_ = ship.x, watched_y_ = ship.y, watched_at_ = frame, watched_way_ = 0;
    return 0;
  }
  if (frame - watched_at_ >= 10) {
    watched_way_ =
        point_distance(watched_x_, watched_y_, ship.x, ship.y) / static_cast<double>(frame - watched_at_);
    watched_x_ = ship.x, watched_y_ = ship.y, watched_at_ = frame;
  }
  return watched_way_;
}

bool Autopilot::meet_landings(World& w, std::uint64_t frame, Instance& cv) {
  Instance* ship = landing_ship_for_plane(w, cv);
  Instance* party = landing_party_seen(w, cv.x, cv.y, kPartyReach);
  if (!party) party = contested_flag_foe(w, cv.x, cv.y, kPartyReach);
  if (!ship && !party) return false;
  Instance* gun = w.find(cv.ref(deckgun));
  const bool manned = gun && gun->flag(active);
  // The deck gun at a landing ship within its reach: at hand, and seven shells sink it.
  const double gap = ship && gun ? rect_distance(Rect{gun->x, gun->y, gun->x, gun->y}, w.bbox(*ship)) : 1e18;
  if (ship && gun && gun->get(ammo) > 0 && gap <= kDeckGunReach) {
    if (cv.speed != 0 && !manned) {
      if (cv.get(stopping) == 0 && frame - last_stop_ > kStopFrames) {
        release_all(w);
        tap_key(w, Key::Q);
        last_stop_ = frame;
      }
      if (cv.speed > 0.3) return true;
    }
    if (!manned) {
      man_or_unman_gun(w, frame);
      return true;
    }
    lay_and_fire_gun(w, frame, *gun, *ship);
    return true;
  }
  if (manned) {
    man_or_unman_gun(w, frame);
    return true;
  }
  const bool plane_can_go = cv.get(planes) > 0;
  if (!plane_can_go) {
    // No plane to send: the carrier closes on a landing ship near enough for the gun.
    if (ship && gun && gun->get(ammo) > 0 && gap < kCloseToShellAt) {
      steer_carrier(w, cv, point_direction(cv.x, cv.y, ship->x, ship->y));
      return true;
    }
    return false;
  }
  // Not with a raid coming in: the carrier's helm must be free to turn from its torpedoes.
  if (frame - last_raise_ <= kRaiseGap || raid_inbound(w, cv)) return false;
  // The plane has the helm while it is up: under way, only with open sea ahead.
  if (cv.speed != 0 && !open_sea_ahead(w, cv, kOpenAhead * std::fabs(cv.speed))) {
    if (cv.get(stopping) == 0 && frame - last_stop_ > kStopFrames) {
      release_all(w);
      tap_key(w, Key::Q);
      last_stop_ = frame;
    }
    return true;
  }
  // Four torpedoes for landing ships (two sink one), four bombs and two torpedoes for a
  // ship and a party ashore, eight bombs for the parties alone.
  raise_for_ships(w, frame, cv, ship && party ? Key::Num1 : ship ? Key::Num2 : Key::Num3);
  return true;
}

}  // namespace mv
