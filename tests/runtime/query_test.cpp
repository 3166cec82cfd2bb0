// SPDX-License-Identifier: GPL-3.0-or-later
// Where-things-are questions: boxes, nearest, edge distance, contacts, switching.
#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"

using namespace mv;
using mvtest::log;

namespace {

const KindRef kShip{"qShip"};
const KindRef kRock{"qRock"};
const KindRef kPlane{"qPlane"};
const KindRef kBurst{"qBurst"};
const KindRef kPalm{"qPalm"};
const KindRef gTargets{"qTargets"};
const Field fHits{"hits"};

TEST(Query, TurnedBoxesDecideEdgeDistanceAndNearest) {
  mvtest::TestWorld t;
  t.reg.kind(kShip).sprite(mvtest::sLong);
  t.reg.kind(kRock).sprite(mvtest::sBox);
  World& w = t.start();
  Instance* ship = w.spawn(kShip, 500, 500);
  Instance* rock = w.spawn(kRock, 500, 600);  // box 584..616 in y
  // Level: the hull reaches 10 below its centre; the rock's box starts 84 below.
  EXPECT_NEAR(w.edge_distance(*ship, kRock), 74, 1e-9);
  // Turned upright the hull's box reaches 50 below its centre.
  ship->angle = 90;
  const Rect b = w.bbox(*ship);
  EXPECT_NEAR(b.y2 - b.y1, 100, 1e-9);
  EXPECT_NEAR(b.x2 - b.x1, 20, 1e-9);
  EXPECT_NEAR(w.edge_distance(*ship, kRock), 34, 1e-9);
  // At 45 degrees the box holds the turned hull: (100 + 20) / sqrt 2 across.
  ship->angle = 45;
  EXPECT_NEAR(w.bbox(*ship).w(), 120 / std::sqrt(2.0), 1e-9);
  EXPECT_EQ(w.edge_distance(*ship, KindRef{"qNothing"}), World::kFar);
  // Nearest goes by position, with a switched-off instance skipped.
  Instance* far_rock = w.spawn(kRock, 900, 500);
  EXPECT_EQ(w.nearest(kRock, 850, 500), far_rock);
  w.switch_off(*far_rock);
  EXPECT_EQ(w.nearest(kRock, 850, 500), rock);
  EXPECT_EQ(w.nearest(kRock, 500, 600, rock), nullptr);  // the only one left, excluded
}

TEST(Query, GridAnswersAsAScanDoes) {
  // Enough rocks for the grid; compare against brute force at many points.
  mvtest::TestWorld t;
  t.reg.kind(kRock).sprite(mvtest::sBox).stationary();
  t.reg.kind(kShip).sprite(mvtest::sLong);
  World& w = t.start();
  Random r(3);
  std::vector<Instance*> rocks;
  for (int i = 0; i < 400; ++i) rocks.push_back(w.spawn(kRock, r.real(-100, 2100), r.real(-100, 2100)));
  Instance* probe = w.spawn(kShip, 0, 0);
  for (int i = 0; i < 200; ++i) {
    const double x = r.real(-300, 2300), y = r.real(-300, 2300);
    probe->x = x;
    probe->y = y;
    probe->angle = r.real(0, 360);
    Instance* best = nullptr;
    double best_d = 1e18, best_edge = 1e18;
    Instance* covering = nullptr;
    for (Instance* k : rocks) {
      const double d = point_distance(x, y, k->x, k->y);
      if (d < best_d) best_d = d, best = k;
      best_edge = std::min(best_edge, rect_distance(w.bbox(*probe), w.bbox(*k)));
      if (!covering && w.bbox(*k).contains(x, y)) covering = k;
    }
    ASSERT_EQ(w.nearest(kRock, x, y), best) << x << "," << y;
    ASSERT_NEAR(w.edge_distance(*probe, kRock), best_edge, 1e-9);
    ASSERT_EQ(w.point_test(kRock, x, y), covering != nullptr);
  }
}

TEST(Query, NearestAndEdgeDistanceOnAGriddedKindAtEveryRingDistance) {
  // A bunch of planes, enough of one kind for its grid, circling in one corner of a
  // wide room; probes of every size from small to several cells across, at distances
  // from inside the bunch to the far side of the room and beyond its edges.
  mvtest::TestWorld t;
  t.reg.room({"rWide", 6000, 4000, {0, 0, 0}, nullptr, {}});
  t.reg.kind(kPlane).sprite(mvtest::sBox);
  t.reg.kind(kShip).sprite(mvtest::sBox);
  World& w = t.start();
  w.go_to_room("rWide");
  w.apply_pending();
  Random r(11);
  std::vector<Instance*> planes;
  for (int i = 0; i < 60; ++i) {
    Instance* p = w.spawn(kPlane, 300 + r.real(-120, 120), 300 + r.real(-120, 120));
    p->speed = 2;
    p->direction = r.real(0, 360);
    planes.push_back(p);
  }
  ASSERT_GE(w.count(kPlane), kGridThreshold);
  Instance* probe = w.spawn(kShip, 0, 0);
  auto check = [&](const char* what) {
    Instance* best = nullptr;
    double best_d = 0, best_edge = World::kFar;
    for (Instance* p : planes) {
      if (!w.active(*p)) continue;
      const double d = point_distance(probe->x, probe->y, p->x, p->y);
      if (!best || d < best_d || (d == best_d && p->id < best->id)) best = p, best_d = d;
      best_edge = std::min(best_edge, rect_distance(w.bbox(*probe), w.bbox(*p)));
    }
    ASSERT_EQ(w.nearest(kPlane, probe->x, probe->y), best)
        << what << " at " << probe->x << "," << probe->y << " scale " << probe->xscale;
    ASSERT_EQ(w.edge_distance(*probe, kPlane), best_edge)
        << what << " at " << probe->x << "," << probe->y << " scale " << probe->xscale;
  };
  // Across the bunch: a probe 800 units square over it holds planes only in the cells
  // inside its box's own edge cells.
  probe->x = probe->y = 300;
  probe->xscale = probe->yscale = 25;
  check("over the bunch");
  const double scales[] = {1, 4, 12, 25};  // 32 to 800 units across
  for (int frame = 0; frame < 4; ++frame) {
    for (Instance* p : planes) p->direction += 5;  // circling: the grid re-buckets them
    w.step();
    for (int i = 0; i < 150; ++i) {
      // Out to 8,000 units: every ring from the bunch's own cell to past the room.
      const Point at = offset(300, 300, i * 8000.0 / 150, r.real(-30, 120));
      probe->x = at.x;
      probe->y = at.y;
      probe->xscale = probe->yscale = scales[i % 4];
      probe->angle = r.real(0, 360);
      check("swept");
    }
  }
  // One straggler at the far corner, the rest gone: the nearest is far away.
  Instance* straggler = planes.back();
  straggler->x = 5900;
  straggler->y = 3900;
  straggler->speed = 0;
  for (Instance* p : planes)
    if (p != straggler) w.remove(*p);
  w.step();
  for (const Point at : {Point{0, 0}, Point{-900, -700}, Point{5800, 200}, Point{3000, 2000}}) {
    probe->x = at.x;
    probe->y = at.y;
    probe->xscale = probe->yscale = 1;
    check("far away");
  }
  // None at all, switched off or removed: the searches end and find nothing.
  w.switch_off(*straggler);
  EXPECT_EQ(w.nearest(kPlane, 100, 100), nullptr);
  EXPECT_EQ(w.edge_distance(*probe, kPlane), World::kFar);
  w.remove(*straggler);
  w.step();
  EXPECT_EQ(w.nearest(kPlane, 7000, -500), nullptr);
  EXPECT_EQ(w.edge_distance(*probe, kPlane), World::kFar);
}

TEST(Query, ContactsRunEveryFrameOfOverlapByKindAndByGroup) {
  mvtest::TestWorld t;
  t.reg.group(gTargets).on_contact(kPalm, [](World& w, Instance&, Instance& palm) { w.remove(palm); });
  t.reg.kind(kShip).sprite(mvtest::sBox).groups({gTargets});
  t.reg.kind(kPalm).sprite(mvtest::sBox).stationary();
  t.reg.kind(kPlane).sprite(mvtest::sBox).on_contact(gTargets, [](World&, Instance& self, Instance&) {
    self[fHits] += 1;
  });
  World& w = t.start();
  Instance* ship = w.spawn(kShip, 400, 400);
  for (int i = 0; i < 100; ++i) w.spawn(kPalm, 1500 + (i % 10) * 40, 1500 + (i / 10) * 40);
  w.spawn(kPalm, 410, 410);
  Instance* plane = w.spawn(kPlane, 340, 400);
  plane->speed = 1;  // overlapping from x > 368 to x < 432
  for (int i = 0; i < 100; ++i) w.step();
  EXPECT_EQ(plane->get(fHits), 63);
  // The group's handler is its members': the ship cleared the palm under it.
  EXPECT_EQ(w.count(kPalm), 100);
  // Moved onto the palm field: a ship clears every palm it covers in one frame.
  ship->x = 1520;
  ship->y = 1520;
  w.step();
  EXPECT_EQ(w.count(kPalm), 96);
}

// A kind whose sprite has an outline is met only where its body is: its box (the
// whole frame, turned and scaled) decides drawing and edge distances alone. The wedge's
// body is a triangle pointing east across its 100 x 100 frame.
TEST(Query, OutlinesDecidePointOverlapAndContactTests) {
  mvtest::TestWorld t;
  const KindRef kWedge{"qWedge"};
  t.reg.kind(kWedge)
      .sprite(mvtest::sWedge)
      .stationary()
      .on_contact(kBurst, [](World&, Instance& self, Instance&) { self[fHits] += 1; });
  t.reg.kind(kBurst).sprite(mvtest::sBox).on_contact(kWedge, [](World&, Instance& self, Instance&) {
    self[fHits] += 1;
  });
  World& w = t.start();
  Instance* wedge = w.spawn(kWedge, 500, 500);
  struct Case {
    double angle, scale, x, y;
    bool covered;
  };
  const Case cases[] = {
      {0, 1, 540, 500, true},                               // by the tip
      {0, 1, 540, 540, false},                              // in the frame's corner beside the tip
      {0, 1, 460, 540, true},                               // by the base
      {90, 1, 530, 530, true},                              // turned to point north: wide at the bottom
      {90, 1, 530, 470, false},                             // and narrow at the top
      {45, 1, 530, 470, true},                              // turned half-way: the tip toward the north-east
      {45, 1, 560, 560, false},                             // the box's corner, outside the frame itself
      {0, 2, 590, 500, true},                               // twice the size: the tip 100 out
      {0, 2, 560, 560, false},  {180, -1, 540, 500, true},  // turned about and mirrored: east again
  };
  for (const Case& c : cases) {
    wedge->angle = c.angle;
    wedge->xscale = wedge->yscale = c.scale;
    ASSERT_TRUE(w.bbox(*wedge).contains(c.x, c.y)) << c.angle << " " << c.x << "," << c.y;
    EXPECT_EQ(w.point_test(kWedge, c.x, c.y), c.covered)
        << c.angle << " " << c.scale << " " << c.x << "," << c.y;
  }
  wedge->angle = 0;
  wedge->xscale = wedge->yscale = 1;
  // A 32 x 32 burst in the corner beside the tip meets the box but not the body; one
  // over the tip's end meets both, and one across the whole wedge holds all of it.
  Instance* corner = w.spawn(kBurst, 535, 535);
  Instance* tip = w.spawn(kBurst, 560, 500);
  EXPECT_EQ(w.overlap_at(*corner, corner->x, corner->y, kWedge), nullptr);
  EXPECT_EQ(w.overlap_at(*tip, tip->x, tip->y, kWedge), wedge);
  w.step();
  EXPECT_EQ(corner->get(fHits), 0);
  EXPECT_EQ(tip->get(fHits), 1);
  EXPECT_EQ(wedge->get(fHits), 1) << "the wedge's own handler sees only the burst on its body";
  // The edge distance stays between boxes.
  EXPECT_EQ(w.edge_distance(*corner, kWedge), 0);
}

TEST(Query, SwitchedOffInstancesAreAbsentAndTheirTimersFrozen) {
  mvtest::TestWorld t;
  t.reg.kind(kBurst)
      .sprite(mvtest::sBox)
      .on_create([](World& w, Instance& self) { w.set_timer(self, 0, 3); })
      .on_timer(0, [](World&, Instance& self) { self[fHits] += 1; })
      .on_frame([](World&, Instance& self) { self[fHits] += 100; });
  World& w = t.start();
  Instance* a = w.spawn(kBurst, 100, 100);
  Instance* b = w.spawn(kBurst, 1000, 1000);
  w.switch_off(kBurst);
  for (int i = 0; i < 5; ++i) w.step();
  EXPECT_EQ(a->get(fHits), 0);
  EXPECT_EQ(w.count(kBurst), 0);
  EXPECT_EQ(w.count_all(kBurst), 2);
  EXPECT_EQ(w.nearest(kBurst, 100, 100), nullptr);
  EXPECT_FALSE(w.point_test(kBurst, 100, 100));
  EXPECT_EQ(w.find(a->id), nullptr);
  EXPECT_EQ(w.timer(*a, 0), 3);
  // Switched on by region: only the one inside.
  w.switch_on_region(kBurst, Rect{0, 0, 500, 500});
  EXPECT_EQ(w.count(kBurst), 1);
  for (int i = 0; i < 3; ++i) w.step();
  EXPECT_EQ(a->get(fHits), 301);
  EXPECT_EQ(b->get(fHits), 0);
  // Switched off by region, outside a rectangle; a fresh spawn is on.
  w.switch_on(kBurst);
  w.switch_off_region(kBurst, Rect{0, 0, 500, 500}, false);
  EXPECT_TRUE(w.active(*a));
  EXPECT_FALSE(w.active(*b));
  Instance* c = w.spawn(kBurst, 1000, 1000);
  EXPECT_TRUE(w.active(*c));
}

TEST(Query, SwitchingAKindOffAndOnEveryFrameKeepsTheOnesInView) {
  mvtest::TestWorld t;
  t.reg.kind(kPalm).sprite(mvtest::sBox).stationary();
  World& w = t.start();
  for (int i = 0; i < 2000; ++i) w.spawn(kPalm, (i % 50) * 40.0, (i / 50) * 50.0);
  for (int f = 0; f < 3; ++f) {
    w.switch_off(kPalm);
    w.switch_on_region(kPalm, Rect{0, 0, 400, 300});
    w.step();
  }
  // Columns 0..10 (x up to 416 overlaps) and rows 0..6 (y up to 316 overlaps).
  EXPECT_EQ(w.count(kPalm), 11 * 7);
  EXPECT_EQ(w.count_off(kPalm), 2000 - 77);
}

TEST(Query, FreeTestsAndSteeringAroundSolids) {
  mvtest::TestWorld t;
  t.reg.kind(kRock).sprite(mvtest::sBox).solid();
  t.reg.kind(kShip).sprite(mvtest::sBox);
  World& w = t.start();
  w.spawn(kRock, 500, 500);
  EXPECT_FALSE(w.point_free(505, 495));
  EXPECT_TRUE(w.point_free(540, 500));
  Instance* ship = w.spawn(kShip, 300, 500);
  EXPECT_TRUE(w.place_free(*ship, 300, 500));
  EXPECT_FALSE(w.place_free(*ship, 470, 500));
  // Steering toward a goal behind the rock gets there without touching it.
  ship->direction = 0;
  bool reached = false;
  for (int i = 0; i < 400 && !reached; ++i) {
    reached = w.steer_toward(*ship, 700, 500, 2, {30, 10, 8, true});
    ASSERT_TRUE(w.place_free(*ship, ship->x, ship->y)) << "step " << i;
  }
  EXPECT_TRUE(reached);
  EXPECT_EQ(ship->speed, 0);
}

TEST(Query, OffsetAndAnglesAreCounterclockwiseWithYDown) {
  const Point up = offset(0, 0, 10, 90);
  EXPECT_NEAR(up.x, 0, 1e-12);
  EXPECT_NEAR(up.y, -10, 1e-12);
  EXPECT_NEAR(point_direction(0, 0, 0, 10), 270, 1e-12);
  EXPECT_NEAR(angle_difference(10, 350), 20, 1e-12);
  EXPECT_NEAR(angle_difference(350, 10), -20, 1e-12);
}

}  // namespace
