// SPDX-License-Identifier: GPL-3.0-or-later
// The autopilot against the enemy air arm: it widens the view to find an enemy carrier
// the scouts report and flies the plane at fighters that come near and at the enemy
// carrier with torpedoes. The carrier's flak fires by itself; the patrols go up from the
// sortie menu; the torpedoes are dodged in pilot_torpedoes.cpp.
#include <cmath>

#include "common/fields.h"
#include "common/names.h"
#include "harness/pilots.h"
#include "runtime/world.h"

namespace mv {
namespace {

// Fighters nearer the plane than this are fought before anything else.
constexpr double kDogfightRange = 350;
// Bombers flying in at the carrier this near it are the plane's first quarry.
constexpr double kBomberGuard = 1500;
// A torpedo dropped this near runs on into the hull before its 300 frames are out; a
// drop wants the bow within a few degrees of the hull's centre.
constexpr double kTorpedoFrom = 110, kTorpedoTo = 300, kTorpedoAim = 5;
constexpr std::uint64_t kTorpedoGap = 45;
constexpr int kWidestZoom = 4;
// This many fighters in sight of the carrier, and no enemy carrier to torpedo, send the
// plane up with guns alone.
constexpr int kFightersForGuns = 4;
constexpr double kShotSpeed = 10;
constexpr std::uint64_t kZoomGap = 15;

bool in_sight(const World& w, const Instance& p) {
  for (int n = 0; n < kViewCount; ++n)
    if (w.view(n).shown && w.shown_rect(n).contains(p.x, p.y)) return true;
  return false;
}

Instance* nearest_in_sight(World& w, KindRef k, double x, double y) {
  Instance* best = nullptr;
  double best_d = 1e18;
  w.for_each(k, [&](Instance& p) {
    if (!in_sight(w, p)) return;
    const double d = point_distance(x, y, p.x, p.y);
    if (d < best_d) best_d = d, best = &p;
  });
  return best;
}

}  // namespace

bool Autopilot::enemy_carrier_known(World& w) {
  if (Instance* cv = w.find(enemy_carrier_); cv && cv->kind == oAiCarrier) return true;
  enemy_carrier_ = 0;
  Instance* own = w.first(oCarrier);
  if (Instance* seen = own ? nearest_in_sight(w, oAiCarrier, own->x, own->y) : nullptr)
    enemy_carrier_ = seen->id;
  return enemy_carrier_ != 0;
}

void Autopilot::watch_for_enemy_carrier(World& w, std::uint64_t frame) {
  Instance* c = w.first(oController);
  if (!c || enemy_carrier_known(w)) return;
  // The scouts' report, or fighters about: an enemy carrier is out there.
  const bool reported = w.exists(oCvl_sighted) || w.exists(oAirstrikeIncoming) || w.first(oZero);
  if (reported && c->get(zoom) != kWidestZoom && frame - last_zoom_ > kZoomGap) {
    tap_key(w, Key::PageUp);
    last_zoom_ = frame;
  }
}

Instance* Autopilot::air_quarry(World& w, const Instance& plane) {
  if (plane.get(mg) > 0)
    if (Instance* z = enemy_aircraft_seen(w, plane.x, plane.y);
        z && point_distance(plane.x, plane.y, z->x, z->y) < kDogfightRange)
      return z;
  // Bombers running in at the carrier are met before they drop: their torpedoes are
  // what sinks it.
  if (const Instance* cv = w.first(oCarrier); cv && plane.get(mg) > 0)
    if (Instance* b = bomber_inbound(w, *cv); b && point_distance(cv->x, cv->y, b->x, b->y) < kBomberGuard)
      return b;
  // A warship coming on at the carrier has its torpedoes before the enemy carrier.
  if (ship_coming_ && w.find(ship_target_)) return nullptr;
  if (plane.get(torpedos) > 0 && enemy_carrier_known(w)) return w.find(enemy_carrier_);
  return nullptr;
}

Key Autopilot::loadout_key(World& w, const Instance& cv) {
  if (Key k{}; scenario_loadout(w, k)) return k;
  int fighters = 0;
  w.for_each(oZero, [&](Instance& z) {
    if (in_sight(w, z) && point_distance(cv.x, cv.y, z.x, z.y) < 800) ++fighters;
  });
  if (enemy_carrier_known(w)) return Key::Num9;
  return fighters >= kFightersForGuns ? Key::Num4 : Key::Num3;
}

// Where to point the plane: at a fighter, ahead of it by the shots' flight.
Point Autopilot::aim_point(const Instance& plane, const Instance& quarry) {
  if (quarry.kind != oZero && quarry.kind != oG4M) return {quarry.x, quarry.y};
  const double t = point_distance(plane.x, plane.y, quarry.x, quarry.y) / kShotSpeed;
  return offset(quarry.x, quarry.y, quarry.speed * t, quarry.direction);
}

bool Autopilot::torpedo_at(World& w, const Instance& plane, const Instance& quarry, std::uint64_t frame) {
  if (quarry.kind != oAiCarrier || plane.get(torpedos) <= 0 || frame - last_action_ <= kTorpedoGap)
    return false;
  const double d = point_distance(plane.x, plane.y, quarry.x, quarry.y);
  const double turn = angle_difference(point_direction(plane.x, plane.y, quarry.x, quarry.y), plane.angle);
  if (d < kTorpedoFrom || d > kTorpedoTo || std::fabs(turn) > kTorpedoAim) return false;
  tap_key(w, Key::F1);
  last_action_ = frame;
  return true;
}

}  // namespace mv
