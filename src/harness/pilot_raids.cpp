// SPDX-License-Identifier: GPL-3.0-or-later
// The autopilot against the reinforcements the enemy sends: the bombers of a raid are
// fought with the plane's guns like fighters, their torpedoes dodged like the
// fighters', and a landing ship in sight is a ship for the plane's torpedoes and bombs
// once the warships are seen to. The carrier's flak fires by itself and the patrols go
// up on the raid's alert. Landing parties dig in at the flag points, squad on squad:
// once the primary targets are gone, the plane bombs the garrisons at the enemy's flags
// for the landings that come after it.
#include <cmath>

#include "common/names.h"
#include "harness/pilots.h"
#include "runtime/world.h"

namespace mv {
namespace {

bool in_sight(const World& w, const Instance& p) {
  for (int n = 0; n < kViewCount; ++n)
    if (w.view(n).shown && w.shown_rect(n).contains(p.x, p.y)) return true;
  return false;
}

// The nearest in sight of any of the kinds, or null.
Instance* nearest_in_sight_of(World& w, std::initializer_list<KindRef> kinds, double x, double y) {
  Instance* best = nullptr;
  double best_d = 1e18;
  for (KindRef k : kinds)
    w.for_each(k, [&](Instance& p) {
      if (!in_sight(w, p)) return;
      const double d = point_distance(x, y, p.x, p.y);
      if (d < best_d) best_d = d, best = &p;
    });
  return best;
}

}  // namespace

Instance* enemy_aircraft_seen(World& w, double x, double y) {
  return nearest_in_sight_of(w, {oZero, oG4M}, x, y);
}

Instance* enemy_torpedo_seen(World& w, double x, double y) {
  return nearest_in_sight_of(w, {oAiTorpedo, oG4M_Torpedoes}, x, y);
}

// Bombers this near, flying at the carrier within this many degrees, are coming in.
constexpr double kInboundFrom = 3000, kInboundAim = 30;

Instance* bomber_inbound(World& w, const Instance& cv) {
  Instance* best = nullptr;
  double best_d = kInboundFrom;
  w.for_each(oG4M, [&](Instance& b) {
    const double d = point_distance(b.x, b.y, cv.x, cv.y);
    if (!in_sight(w, b) || d > best_d) return;
    if (std::fabs(angle_difference(point_direction(b.x, b.y, cv.x, cv.y), b.direction)) < kInboundAim)
      best_d = d, best = &b;
  });
  return best;
}

bool fighter_over(World& w, double x, double y, double within) {
  const Instance* z = nearest_in_sight_of(w, {oZero}, x, y);
  return z && point_distance(x, y, z->x, z->y) < within;
}

bool raid_inbound(World& w, const Instance& cv) { return w.exists(oG4M_airstrike) || bomber_inbound(w, cv); }

Instance* landing_ship_seen(World& w, double x, double y) { return laden_landing_ship_seen(w, x, y, 1e18); }

Instance* flag_to_bomb(World& w, double x, double y) {
  // The garrison of a flag stands within this of it.
  constexpr double kGarrisonAbout = 64;
  if (w.exists(oPrimaryTargets)) return nullptr;
  Instance* best = nullptr;
  double best_d = 1e18;
  w.for_each(oCaptureFlag, [&](Instance& f) {
    const Instance* g = w.nearest(oAiMarines, f.x, f.y);
    if (!g || point_distance(f.x, f.y, g->x, g->y) > kGarrisonAbout) return;
    const double d = point_distance(x, y, f.x, f.y);
    if (d < best_d) best_d = d, best = &f;
  });
  return best;
}

}  // namespace mv
