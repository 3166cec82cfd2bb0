// SPDX-License-Identifier: GPL-3.0-or-later
// The autopilot against the enemy's warships: the plane goes up with torpedoes and
// runs them in at the ships it sees, leading a ship under way, first at the one coming
// on that will have the carrier under its guns soonest; the deck gun fires at the ships
// in its reach; and the carrier stands off from a battleship or a cruiser, whose guns
// outrange its own, and runs from one that comes on before the plane goes up.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "common/fields.h"
#include "common/names.h"
#include "harness/pilots.h"
#include "runtime/world.h"

namespace mv {
namespace {

const Field way{"way"};  // what a warship made good last frame: a player sees it move

// A torpedo falls this long where it is dropped, then runs at this speed; the plane lets
// it go this far astern of itself.
constexpr double kTorpedoFall = 40, kTorpedoSpeed = 2, kTorpedoAstern = 16;
// Dropped this far from the ship at most (it runs 520), and never so near that the
// ship runs over it while it falls.
constexpr double kDropFrom = 90, kDropTo = 260;
constexpr double kDropAim = 5;  // degrees off the aim point at most
constexpr std::uint64_t kDropGap = 40;
// A bomb falls this long where it is dropped.
constexpr double kBombFall = 30;
// A battleship's guns reach 304 from the turret, a light cruiser's 256, both beyond the
// deck gun's: the carrier stands off beyond these.
constexpr double kBattleshipStandOff = 400, kCruiserStandOff = 350;
// A warship the deck gun outranges, this near, is closed on to be shelled.
constexpr double kCloseToGunAt = 700;
// The carrier keeps this far in from the room's edges, where its plane can take off
// and come round without leaving the theatre.
constexpr double kEdgeMargin = 700;
// The deck gun's shell flies 240 past a muzzle 28 ahead of the gun: it reaches a hull
// this near the gun.
constexpr double kDeckGunReach = 240;
constexpr double kGunAim = 2;  // degrees: the gun turns 2 a frame
constexpr std::uint64_t kGunTapGap = 20, kManGap = 30;
// The plane goes up again this long after the last one at the earliest.
constexpr std::uint64_t kRaiseGap = 300;
// All stop takes the carrier from full ahead to rest in 100 frames.
constexpr std::uint64_t kStopFrames = 110;
// Warships farther off than this are no threat yet: the carrier steams on for its flags.
constexpr double kThreatWithin = 1200;
// A warship this near making this much way toward the carrier is coming on: it will
// have the carrier under its guns before a landing is done.
constexpr double kComingWithin = 1500, kComingWay = 0.25;
// Running from a ship that comes on, the carrier is at full ahead and on its heading
// within this many degrees before the plane goes up, and has open sea this far ahead:
// it holds that way and heading while the plane has its helm.
constexpr double kFullAhead = 1, kRunWay = 0.98, kRunAim = 10, kRunAhead = 900;

// The reach of each kind's main gun, from the gun to the hull it fires at.
struct GunReach {
  KindRef kind;
  double reach;
  bool outranges_deck_gun;
};
const GunReach kGunReach[] = {{oAi_BB, 304, true}, {oAi_CL, 256, true}, {oDD, 224, false}, {oPT, 224, false}};

const GunReach* reach_of(KindRef k) {
  for (const GunReach& g : kGunReach)
    if (g.kind == k) return &g;
  return nullptr;
}

// A ship still carrying a main gun: one that has lost it (both, for a battleship) can
// shell nothing and lies dead in the water.
bool has_main_gun(World& w, const Instance& ship) {
  return w.find(ship.ref(gun1)) || (ship.kind == oAi_BB && w.find(ship.ref(gun4)));
}

// How far the ship's hull lies outside the reach of its main gun from the carrier's
// (below 0: the carrier is under its guns), when the ship is seen, armed, and either
// within that reach or coming on; else null.
std::optional<double> short_of_reach(World& w, const Instance& cv, const Instance& ship) {
  const GunReach* g = reach_of(ship.kind);
  if (!g || !seen(w, ship) || !has_main_gun(w, ship)) return std::nullopt;
  const double gap = rect_distance(w.bbox(ship), w.bbox(cv)) - g->reach;
  if (gap < 0) return gap;
  const double bearing = point_direction(ship.x, ship.y, cv.x, cv.y);
  const double closing = ship.get(way) * dcos(angle_difference(bearing, ship.angle));
  if (point_distance(ship.x, ship.y, cv.x, cv.y) > kComingWithin || closing < kComingWay) return std::nullopt;
  return gap;
}

// The warship whose hull lies nearest the gun, of those the player sees.
Instance* nearest_hull_seen(World& w, const Instance& gun) {
  Instance* best = nullptr;
  double best_d = 1e18;
  const Rect at{gun.x, gun.y, gun.x, gun.y};
  for (KindRef k : {oAiWarships, oPT})
    w.for_each(k, [&](Instance& p) {
      if (!seen(w, p)) return;
      const double d = rect_distance(at, w.bbox(p));
      if (d < best_d) best_d = d, best = &p;
    });
  return best;
}

// Where a torpedo dropped now would meet the ship, if the ship keeps its way.
Point torpedo_aim(const Instance& plane, const Instance& ship, double ship_way) {
  const Point drop = offset(plane.x, plane.y, -kTorpedoAstern, plane.angle);
  Point aim{ship.x, ship.y};
  for (int i = 0; i < 3; ++i) {
    const double t = kTorpedoFall + point_distance(drop.x, drop.y, aim.x, aim.y) / kTorpedoSpeed;
    aim = offset(ship.x, ship.y, ship_way * t, ship.angle);
  }
  return aim;
}

}  // namespace

Instance* warship_seen(World& w, double x, double y) {
  Instance* best = nullptr;
  for (KindRef k : {oAiWarships, oPT})
    if (Instance* s = nearest_seen(w, k, x, y))
      if (!best || point_distance(x, y, s->x, s->y) < point_distance(x, y, best->x, best->y)) best = s;
  return best;
}

Instance* warship_coming_on(World& w, const Instance& cv) {
  Instance* best = nullptr;
  double best_gap = 1e18;
  for (const GunReach& g : kGunReach)
    w.for_each(g.kind, [&](Instance& ship) {
      if (const auto gap = short_of_reach(w, cv, ship); gap && *gap < best_gap) best_gap = *gap, best = &ship;
    });
  return best;
}

// Away from every ship coming on, the nearer each to having the carrier under its guns
// the more: running from one alone could take the carrier under another's.
double away_from_guns(World& w, const Instance& cv) {
  double x = 0, y = 0;
  for (const GunReach& g : kGunReach)
    w.for_each(g.kind, [&](Instance& ship) {
      if (const auto gap = short_of_reach(w, cv, ship)) {
        const double weight = 1 / std::max(*gap + g.reach, 1.0);
        const double away = point_direction(ship.x, ship.y, cv.x, cv.y);
        x += weight * dcos(away), y -= weight * dsin(away);
      }
    });
  return point_direction(0, 0, x, y);
}

bool comes_on(World& w, const Instance& cv, const Instance& ship) {
  return short_of_reach(w, cv, ship).has_value();
}

bool warship_in_reach(World& w, const Instance& cv) {
  bool found = false;
  for (const GunReach& g : kGunReach)
    w.for_each(g.kind, [&](Instance& ship) {
      const auto gap = short_of_reach(w, cv, ship);
      found = found || (gap && *gap < 0);
      return !found;
    });
  return found;
}

Instance* warship_to_attack(World& w, double x, double y) {
  for (KindRef k : {oAi_BB, oAi_CL, oDD, oPT})
    if (Instance* s = nearest_seen(w, k, x, y)) return s;
  return landing_ship_seen(w, x, y);
}

double Autopilot::attack_run(World& w, std::uint64_t frame, const Instance& plane, const Instance& ship) {
  // Bombs alone: over the ship where it will be when they land (the existing bomb
  // release drops them when the plane is over its hull).
  if (plane.get(torpedos) <= 0) {
    const double ship_way = ship.kind == oLandingShip ? way_of(ship, frame) : ship.get(way);
    const Point aim = offset(ship.x, ship.y, ship_way * kBombFall, ship.angle);
    return point_direction(plane.x, plane.y, aim.x, aim.y);
  }
  // A warship's way shows in its wake; a landing ship's, from frame to frame.
  const double ship_way = ship.kind == oLandingShip ? way_of(ship, frame) : ship.get(way);
  const Point aim = torpedo_aim(plane, ship, ship_way);
  const double dir = point_direction(plane.x, plane.y, aim.x, aim.y);
  const Point drop = offset(plane.x, plane.y, -kTorpedoAstern, plane.angle);
  const double d = point_distance(drop.x, drop.y, ship.x, ship.y);
  if (d > kDropFrom && d < kDropTo && std::fabs(angle_difference(dir, plane.angle)) < kDropAim &&
      frame - last_action_ > kDropGap) {
    tap_key(w, Key::F1);
    last_action_ = frame;
  }
  return dir;
}

void Autopilot::man_or_unman_gun(World& w, std::uint64_t frame) {
  if (frame - last_gun_ <= kManGap) return;
  release_all(w);
  tap_key(w, Key::G);
  last_gun_ = frame;
}

void Autopilot::lay_and_fire_gun(World& w, std::uint64_t frame, const Instance& gun, const Instance& target) {
  const double turn = angle_difference(point_direction(gun.x, gun.y, target.x, target.y), gun.angle);
  hold(w, Key::A, turn > kGunAim);
  hold(w, Key::D, turn < -kGunAim);
  if (std::fabs(turn) <= kGunAim && frame - last_gun_ > kGunTapGap) {
    tap_key(w, Key::Space);
    last_gun_ = frame;
  }
}

bool Autopilot::fight_warships(World& w, std::uint64_t frame, Instance& cv) {
  // A ship coming on is fought wherever the carrier is bound; others only near it.
  Instance* coming = warship_coming_on(w, cv);
  const Instance* near = warship_seen(w, cv.x, cv.y);
  if (!coming && (!near || point_distance(cv.x, cv.y, near->x, near->y) > kThreatWithin)) return false;
  // The plane will go for the ship coming on that has the carrier under its guns
  // soonest, else for the one that most wants its torpedoes.
  if (Instance* first = coming ? coming : warship_to_attack(w, cv.x, cv.y)) {
    ship_target_ = first->id;
    ship_coming_ = coming != nullptr;
  }
  Instance* gun = w.find(cv.ref(deckgun));
  const bool manned = gun && gun->flag(active);
  // Stand off from a battleship or a cruiser that has the carrier within reach of its
  // guns, and run from one that comes on, while there is sea room to run; else lie
  // stopped and fight it out, so that the plane comes back to a carrier where it left
  // it, clear of the theatre's edges.
  const double rw = w.room_width(), rh = w.room_height();
  const bool sea_room =
      cv.x > kEdgeMargin && cv.x < rw - kEdgeMargin && cv.y > kEdgeMargin && cv.y < rh - kEdgeMargin;
  const Instance* big = nullptr;
  for (auto [kind, stand_off] : {std::pair{oAi_BB, kBattleshipStandOff}, std::pair{oAi_CL, kCruiserStandOff}})
    if (const Instance* b = nearest_seen(w, kind, cv.x, cv.y);
        !big && b && sea_room && w.edge_distance(cv, kind) < stand_off)
      big = b;
  const GunReach* outgunned = coming ? reach_of(coming->kind) : nullptr;
  if (!big && sea_room && outgunned && outgunned->outranges_deck_gun) big = coming;
  if (big) {
    if (manned) {
      man_or_unman_gun(w, frame);
      return true;
    }
    const double heading =
        sea_heading(w, cv, coming ? away_from_guns(w, cv) : point_direction(big->x, big->y, cv.x, cv.y));
    steer_carrier(w, cv, heading, kFullAhead);
    // Running at full ahead from a ship that comes on, with open sea ahead, the plane goes
    // up with its torpedoes: the carrier holds its way and heading while the plane has the
    // helm, and keeps its distance.
    const Point ahead = offset(cv.x, cv.y, kRunAhead, heading);
    const bool open_ahead = ahead.x > 0 && ahead.x < rw && ahead.y > 0 && ahead.y < rh;
    if (!coming || !open_ahead || cv.speed < kRunWay ||
        std::fabs(angle_difference(heading, cv.angle)) > kRunAim)
      return true;
    raise_for_ships(w, frame, cv);
    return true;
  }
  // A ship that the gun outranges, not far off: the carrier closes to the gun's reach, once
  // no flags are left to land on (before, it steams on for them and shells a ship that
  // comes within reach).
  Instance* ship = gun ? nearest_hull_seen(w, *gun) : nullptr;
  const double gap = ship ? rect_distance(Rect{gun->x, gun->y, gun->x, gun->y}, w.bbox(*ship)) : 1e18;
  const bool landings_left = w.exists(oCaptureFlag) && cv.get(lcp) > 0;
  if (!manned && !landings_left && ship && ship->kind != oAi_BB && ship->kind != oAi_CL &&
      gun->get(ammo) > 0 && gap > kDeckGunReach && gap < kCloseToGunAt) {
    steer_carrier(w, cv, point_direction(cv.x, cv.y, ship->x, ship->y));
    return true;
  }
  // While flags are left to land on the plane stays aboard and the carrier steams on for
  // its landings: the anti-ship sorties see to the ships the gun cannot reach, unless one
  // is coming on, which will be at the carrier before a landing is done.
  const bool in_gun_reach = ship && gun->get(ammo) > 0 && gap <= kDeckGunReach;
  if (!manned && !in_gun_reach && landings_left && !coming) return false;
  if (!manned && cv.speed != 0) {
    if (frame - last_stop_ > kStopFrames) {
      release_all(w);
      tap_key(w, Key::Q);
      last_stop_ = frame;
    }
    return true;
  }
  // The deck gun at the nearest hull within its reach.
  if (in_gun_reach) {
    if (!manned) {
      man_or_unman_gun(w, frame);
      return true;
    }
    lay_and_fire_gun(w, frame, *gun, *ship);
    return true;
  }
  // Else the plane goes up with six torpedoes (the gun's crew stands down for it: the
  // elevator works only with the gun unmanned).
  if (manned) {
    man_or_unman_gun(w, frame);
    return true;
  }
  raise_for_ships(w, frame, cv);
  return true;
}

void Autopilot::raise_for_ships(World& w, std::uint64_t frame, const Instance& cv, Key arms) {
  if (cv.get(planes) <= 0 || frame - last_raise_ <= kRaiseGap || w.exists(oLCP) || w.exists(oMarines)) return;
  release_all(w);
  if (raise_step_ == 0) tap_key(w, Key::O);
  if (raise_step_ == 1) tap_key(w, arms);
  if (raise_step_ == 2) tap_key(w, Key::O);
  if (raise_step_ == 3) {
    tap_key(w, Key::Z);
    last_raise_ = frame;
    raise_step_ = -1;
  }
  ++raise_step_;
}

double Autopilot::sea_heading(World& w, const Instance& cv, double goal_dir) {
  const double rw = w.room_width(), rh = w.room_height();
  // Near an edge the carrier runs along it rather than out of the theatre: of the two
  // headings square to the one it wants, the one nearer the middle of the sea; in a
  // corner, for the middle itself.
  if (cv.x < kEdgeMargin || cv.x > rw - kEdgeMargin || cv.y < kEdgeMargin || cv.y > rh - kEdgeMargin) {
    const double middle = point_direction(cv.x, cv.y, rw / 2, rh / 2);
    if (std::fabs(angle_difference(middle, goal_dir)) > 90) {
      const double left = goal_dir + 90, right = goal_dir - 90;
      goal_dir = std::fabs(angle_difference(middle, left)) < std::fabs(angle_difference(middle, right))
                     ? left
                     : right;
      if (std::fabs(angle_difference(middle, goal_dir)) > 60) goal_dir = middle;
    }
  }
  return goal_dir;
}

void Autopilot::steer_carrier(World& w, const Instance& cv, double goal_dir, double way_on) {
  const double turn = angle_difference(sea_heading(w, cv, goal_dir), cv.angle);
  hold(w, Key::S, false);
  hold(w, Key::W, cv.speed < way_on);
  hold(w, Key::A, turn > 3);
  hold(w, Key::D, turn < -3);
}

}  // namespace mv
