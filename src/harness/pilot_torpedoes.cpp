// SPDX-License-Identifier: GPL-3.0-or-later
// The autopilot against the torpedoes it sees in the water: a torpedo runs straight at
// the point it was aimed at, so the carrier gets out of its track by steaming across it
// at full ahead. For each helm it can hold (port, amidships, starboard) the carrier's
// way and the torpedoes' runs are played forward, and the helm nearest the course it
// wants that clears every torpedo is taken; with none clear, the one that takes the
// least. The carrier holds off its landings and its plane meanwhile: either would lock
// its helm with the torpedo still running.
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/names.h"
#include "harness/pilots.h"
#include "runtime/world.h"

namespace mv {
namespace {

// The carrier's hull, 250 by 50, and a torpedo's half length: a torpedo this near the
// keel, this far along it, is in the hull.
constexpr double kHalfLength = 125, kHalfBeam = 25, kTorpedoReach = 8;
// The carrier turns 0.2 degrees a frame while under way, and gains 0.01 of speed a
// frame up to full ahead.
constexpr double kTurnRate = 0.2, kThrottleStep = 0.01, kFullAhead = 1;
// A torpedo falls, shrinking from 0.8 to 0.4 of its size by 0.01 a frame, then runs at
// 2 a frame.
constexpr double kRunScale = 0.4, kFallStep = 0.01, kRunSpeed = 2;
// Torpedoes this near are watched; the carrier's way is played forward this long.
constexpr double kWatchFrom = 800;
constexpr int kLookAhead = 300;
// What each kind takes from the carrier.
constexpr double kBomberTorpedoHp = 100, kFighterTorpedoHp = 25;

struct Running {
  double x, y, angle, scale;
  double hp;
};

// Holding the helm at `turn` (+1 port, -1 starboard, 0 amidships) at full ahead, the hp
// the carrier takes from these torpedoes, each counted once, and the first frame of a hit.
double played_forward(const Instance& cv, const std::vector<Running>& ts, int turn, int& first_hit) {
  double x = cv.x, y = cv.y, angle = cv.angle, speed = cv.speed;
  std::vector<Running> run = ts;
  std::vector<bool> spent(run.size(), false);
  double taken = 0;
  first_hit = kLookAhead;
  for (int f = 0; f < kLookAhead; ++f) {
    speed = std::min(kFullAhead, speed + kThrottleStep);
    if (speed != 0) angle += turn * kTurnRate;
    const Point to = offset(x, y, speed, angle);
    x = to.x, y = to.y;
    for (size_t i = 0; i < run.size(); ++i) {
      if (spent[i]) continue;
      Running& t = run[i];
      if (t.scale > kRunScale + 1e-9) {
        t.scale -= kFallStep;
      } else {
        const Point p = offset(t.x, t.y, kRunSpeed, t.angle);
        t.x = p.x, t.y = p.y;
      }
      const double dx = t.x - x, dy = t.y - y;
      const double along = dx * dcos(angle) - dy * dsin(angle);
      const double across = dx * dsin(angle) + dy * dcos(angle);
      if (std::fabs(along) < kHalfLength + kTorpedoReach && std::fabs(across) < kHalfBeam + kTorpedoReach) {
        spent[i] = true;
        taken += t.hp;
        first_hit = std::min(first_hit, f);
      }
    }
  }
  return taken;
}

}  // namespace

bool Autopilot::evade_torpedoes(World& w, const Instance& cv, double goal_dir) {
  std::vector<Running> ts;
  for (KindRef k : {oG4M_Torpedoes, oAiTorpedo})
    w.for_each(k, [&](Instance& t) {
      if (!seen(w, t) || point_distance(cv.x, cv.y, t.x, t.y) > kWatchFrom) return;
      ts.push_back({t.x, t.y, t.angle, t.xscale, k == oG4M_Torpedoes ? kBomberTorpedoHp : kFighterTorpedoHp});
    });
  if (ts.empty()) return false;
  // The helm the course wants first, then amidships, then either way.
  const double want = angle_difference(goal_dir, cv.angle);
  const int preferred = want > 3 ? 1 : want < -3 ? -1 : 0;
  const int helms[4] = {preferred, 0, 1, -1};
  int best = preferred, best_first = -1;
  double best_taken = 1e18;
  for (int h : helms) {
    int first = 0;
    const double taken = played_forward(cv, ts, h, first);
    if (taken < best_taken || (taken == best_taken && taken > 0 && first > best_first))
      best_taken = taken, best = h, best_first = first;
    if (taken == 0) break;
  }
  hold(w, Key::S, false);
  hold(w, Key::W, cv.speed < kFullAhead);
  hold(w, Key::A, best > 0);
  hold(w, Key::D, best < 0);
  return true;
}

}  // namespace mv
