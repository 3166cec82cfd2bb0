// SPDX-License-Identifier: GPL-3.0-or-later
// Ships finding their way round islands: a table of small seas, each with a hull, land
// between it and its goal and a bound on the frames it may take, the hull never touching
// land on the way; a goal no water reaches taken to the nearest water; and open water
// sailed exactly as the straight steering step sails it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/names.h"
#include "game_fixture.h"

using namespace mv;

namespace {

// Island ground laid by hand: terrain pieces of one shape, size and heading, nothing
// growing on them.
struct Sea : mvtest::Sky {
  Sea() { w->set_global("mission", 0.0); }
  void piece(double x, double y) {
    Instance* p = w->spawn(oIslandTerrain, x, y, 1);
    p->frame = 0;
    p->angle = 0;
    p->xscale = p->yscale = 1.5;
  }
  // A line of pieces, close enough to leave no gap a boat could slip through.
  void wall(double x1, double y1, double x2, double y2) {
    const double len = point_distance(x1, y1, x2, y2);
    const int n = std::max(1, static_cast<int>(std::ceil(len / 96)));
    for (int i = 0; i <= n; ++i) piece(x1 + (x2 - x1) * i / n, y1 + (y2 - y1) * i / n);
  }
  // A round island of pieces `r` across from its centre.
  void island(double x, double y, double r) {
    for (double dy = -r; dy <= r; dy += 96)
      for (double dx = -r; dx <= r; dx += 96)
        if (std::hypot(dx, dy) <= r) piece(x + dx, y + dy);
  }
  bool on_land(const Instance& hull) {
    return w->overlap_at(hull, hull.x, hull.y, oIslandTerrain) != nullptr;
  }
};

struct SeaCase {
  const char* name;
  std::function<void(Sea&)> lay;
  Point start, goal;
  double start_angle;
  int frames;        // the most the way round may take
  double ends_near;  // how near the goal the hull ends: 1 where the goal is open water
};

const SeaCase kSeas[] = {
    {"a wall across the way",
     [](Sea& s) { s.wall(2400, 700, 2400, 2500); },
     {3400, 1600},
     {1400, 1600},
     180,
     4600,
     1},
    {"a bay opening away from the goal",
     [](Sea& s) {
       s.wall(2600, 1100, 2600, 2100);
       s.wall(2600, 1100, 3500, 1100);
       s.wall(2600, 2100, 3500, 2100);
     },
     {2950, 1600},
     {1400, 1600},
     180,
     5200,
     1},
    {"a channel between two islands",
     [](Sea& s) {
       s.wall(2400, -700, 2400, 1250);
       s.wall(2400, 1950, 2400, 3900);
     },
     {3400, 600},
     {1400, 1000},
     180,
     3600,
     1},
    {"an archipelago",
     [](Sea& s) {
       for (double x = 1900; x <= 2900; x += 500)
         for (double y = 700; y <= 2500; y += 450)
           s.island(x + (static_cast<int>(y) / 450 % 2) * 250, y, 130);
     },
     {3600, 1650},
     {1200, 1550},
     180,
     4800,
     1},
    // The goal inland, behind a headland: the hull ends at the beach nearest it, still.
    {"a goal inland",
     [](Sea& s) {
       s.island(2400, 1600, 500);
       s.wall(3500, 900, 3500, 2300);
     },
     {4300, 1600},
     {2400, 1600},
     180,
     4000,
     900},
    // A lagoon closed all round: the hull outside ends by the ring nearest the goal.
    {"a goal in an enclosed lagoon",
     [](Sea& s) {
       for (int a = 0; a < 360; a += 8) {
         const Point p = offset(2400, 1600, 520, a);
         s.piece(p.x, p.y);
       }
       s.wall(3500, 900, 3500, 2300);
     },
     {4300, 1600},
     {2400, 1600},
     180,
     4000,
     950},
};

const KindRef kHullsTried[] = {oDD, oAi_BB, oLandingShip};

}  // namespace

TEST(Navigation, HullsFindTheirWayRoundLandToTheGoalOrItsNearestWaterWithoutTouchingLand) {
  for (const SeaCase& c : kSeas) {
    for (KindRef kind : kHullsTried) {
      Sea s;
      c.lay(s);
      // A bare hull: its own frame handler has no goal here (no ship of the player's, no
      // flag), so the test steers it.
      Instance* hull = s.w->spawn(kind, c.start.x, c.start.y, 0);
      ASSERT_NE(hull, nullptr) << c.name << " " << kind.name();
      hull->angle = hull->direction = c.start_angle;
      const std::string what = std::string(c.name) + ", " + std::string(kind.name());
      int touched = 0, arrived_at = -1;
      Point last{hull->x, hull->y};
      int still_for = 0;
      for (int f = 1; f <= c.frames; ++f) {
        s.w->navigate(*hull, c.goal.x, c.goal.y, 1,
                      {.max_turn = 360, .turn_step = 360, .look_ahead = 64, .on_spot = false});
        hull->angle = hull->direction;
        s.steps(1);
        if (s.on_land(*hull)) ++touched;
        still_for = (hull->x == last.x && hull->y == last.y) ? still_for + 1 : 0;
        last = {hull->x, hull->y};
        if (arrived_at < 0 && point_distance(hull->x, hull->y, c.goal.x, c.goal.y) <= c.ends_near &&
            (c.ends_near <= 1 || still_for >= 60))
          arrived_at = f;
      }
      EXPECT_EQ(touched, 0) << what << ": frames on land";
      EXPECT_GE(arrived_at, 0) << what << ": ended at (" << hull->x << ", " << hull->y << "), "
                               << point_distance(hull->x, hull->y, c.goal.x, c.goal.y) << " from the goal";
      if (c.ends_near > 1) {
        EXPECT_GE(still_for, 60) << what << ": still under way at its nearest water";
      }
    }
  }
}

TEST(Navigation, InOpenWaterAHullSailsTheStraightStepsTrackFrameForFrame) {
  // Land in sight but not in the way, so the chart is laid and asked.
  for (KindRef kind : kHullsTried) {
    Sea s;
    s.island(2400, 400, 250);
    Instance* hull = s.w->spawn(kind, 3800, 2200, 0);
    Instance ghost = *hull;  // steered by the straight step alone, beside it
    const SteerSettings steer{.max_turn = 360, .turn_step = 360, .look_ahead = 64, .on_spot = false};
    const Point goal{900, 1500};
    for (int f = 0; f < 3000; ++f) {
      EXPECT_EQ(s.w->navigate(*hull, goal.x, goal.y, 1, steer), World::Course::Straight)
          << kind.name() << " " << f;
      s.w->steer_toward(ghost, goal.x, goal.y, 1, steer);
      ASSERT_EQ(hull->x, ghost.x) << kind.name() << " frame " << f;
      ASSERT_EQ(hull->y, ghost.y) << kind.name() << " frame " << f;
      ASSERT_EQ(hull->direction, ghost.direction) << kind.name() << " frame " << f;
    }
    EXPECT_EQ(hull->x, goal.x) << kind.name();
  }
}

TEST(Navigation, AWarshipRoundsAnIslandToCloseOnTheCarrier) {
  mvtest::Battle b(4, "rTestSea");
  b.w->set_global("mission", 0.0);
  Instance& cv = b.carrier();
  const double seaward = cv.x < 2400 ? 1 : -1;  // from the carrier's edge of the room
  for (double y = cv.y - 900; y <= cv.y + 900; y += 96) {
    Instance* p = b.w->spawn(oIslandTerrain, cv.x + seaward * 900, y, 1);
    p->frame = 0;
    p->angle = 0;
    p->xscale = p->yscale = 1.5;
  }
  Instance* bb = b.w->spawn(oAi_BB, cv.x + seaward * 1900, cv.y, 0);
  b.steps(4000);
  EXPECT_LE(b.w->edge_distance(*bb, oCarrier), 160.5);
  EXPECT_EQ(b.w->overlap_at(*bb, bb->x, bb->y, oIslandTerrain), nullptr);
}
