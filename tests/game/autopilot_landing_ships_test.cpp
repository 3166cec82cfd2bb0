// SPDX-License-Identifier: GPL-3.0-or-later
// The autopilot against the enemy's landings: a laden landing ship in sight is sunk
// before it puts its craft out, by the plane's torpedoes even while flags are left to land
// on, or by the deck gun when it comes within the gun's reach; an empty one leaving is
// let go; a landing party walking to a flag the player holds is bombed before it gets
// there, and riflemen fighting one of its garrisons draw the plane too; marines that took
// a flag stand guard on it rather than walk on to the next.
#include <gtest/gtest.h>

#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"
#include "harness/pilots.h"

using namespace mv;
using mvtest::Battle;

namespace {

constexpr double kCx = 2400, kCy = 1600;
const Field marines{"marines"};  // the craft a landing ship has aboard

// The carrier at rest in the middle of the test sea, heading east, with the widest view
// shown, and a flag to land on far off to the north-east: the carrier is bound for it.
Instance& set_up(Battle& s, double planes_aboard) {
  Instance& cv = s.carrier();
  cv.x = kCx, cv.y = kCy, cv.angle = cv.direction = 0, cv.speed = 0;
  cv[planes] = planes_aboard;  // two or fewer: no sortie goes up, only the plane
  for (int i = 0; i < 3; ++i) s.key(Key::PageUp);
  s.w->spawn(oCaptureFlag, 4300, 300, -4);
  return cv;
}

TEST(AutopilotLandingShips, ALadenLandingShipInSightIsSunkBeforeTheLandingsAndAnEmptyOneLetGo) {
  struct Case {
    const char* what;
    double dx, dy;  // where the landing ship lies off the carrier
    bool laden;
    double planes;  // aboard the carrier
    bool sunk;
  };
  const Case cases[] = {
      {"laden, 1300 off: the plane's torpedoes", -1300, 300, true, 2, true},
      {"laden, 1300 off on the other side", 1300, -400, true, 2, true},
      {"laden, 200 abeam with no plane to send: the deck gun", 60, 200, true, 0, true},
      {"empty and leaving", -1300, 300, false, 2, false},
  };
  for (const Case& c : cases) {
    Battle s(7, "rTestSea");
    set_up(s, c.planes);
    Instance* ship = s.w->spawn(oLandingShip, kCx + c.dx, kCy + c.dy, 0);
    ASSERT_NE(ship, nullptr) << c.what;
    if (!c.laden) {
      (*ship)[marines] = 0;
      ship->frame = 1;
    }
    Autopilot pilot;
    bool plane_up = false;
    for (int i = 0; i < 3000 && s.w->made(oLandingShipDest) == 0; ++i) {
      pilot.drive(*s.w, s.w->frame() + 1);
      s.steps(1);
      plane_up = plane_up || s.w->exists(oPlane);
    }
    EXPECT_EQ(s.w->made(oLandingShipDest) > 0, c.sunk) << c.what;
    // An empty ship is no reason to hold the landings: the plane stays aboard.
    if (!c.laden) {
      EXPECT_FALSE(plane_up) << c.what;
    }
    if (c.planes == 0) {
      EXPECT_FALSE(plane_up) << c.what;
    }
  }
}

TEST(AutopilotLandingShips, TheEnemysRiflemenMakingForOrFightingAtAPlayersFlagDrawThePlaneAndFall) {
  struct Case {
    const char* what;
    KindRef kind;  // a party walking, or riflemen dug in
    double dx;     // where they stand off the flag, along the island
    int count;
    bool garrison;  // the player's garrison stands on the flag
  };
  const Case cases[] = {
      {"a landing party just ashore, 850 off", oAiLcpMarines, -850, 1, false},
      {"three riflemen dug in 110 off the garrison of the flag", oAiMarines, -110, 3, true},
  };
  for (const Case& c : cases) {
    Battle s(7, "rTestSea");
    set_up(s, 2);
    // An island north of the carrier, a ridge of land 960 long running east to west, with
    // the player's flag near its east end.
    const double iy = kCy - 500;
    for (double x = kCx - 700; x <= kCx + 260; x += 40) s.w->spawn(oIslandTerrain, x, iy, 1);
    Instance* flag = s.w->spawn(oCaptureFlagUS, kCx + 200, iy, -4);
    ASSERT_NE(flag, nullptr);
    const InstanceId flag_id = flag->id;
    if (c.garrison) {
      ASSERT_NE(s.w->spawn(oMarineGarrison, kCx + 190, iy, -2), nullptr);
    }
    for (int n = 0; n < c.count; ++n)
      ASSERT_NE(s.w->spawn(c.kind, kCx + 200 + c.dx, iy + 24.0 * (n - (c.count - 1) / 2.0), -2), nullptr);
    s.steps(1);
    ASSERT_TRUE(s.w->exists(c.kind)) << c.what << ": not ashore";
    Autopilot pilot;
    bool plane_up = false;
    for (int i = 0; i < 1200 && s.w->exists(c.kind); ++i) {
      pilot.drive(*s.w, s.w->frame() + 1);
      s.steps(1);
      plane_up = plane_up || s.w->exists(oPlane);
    }
    // The plane goes up for them, flags left to land on or not.
    EXPECT_TRUE(plane_up) << c.what;
    EXPECT_FALSE(s.w->exists(c.kind)) << c.what << ": still standing";
    EXPECT_FALSE(s.w->exists(oJapLCP)) << c.what << ": took to the water";
    if (!c.garrison) {
      EXPECT_GT(s.w->made(oBomb), 0u) << c.what << ": no bomb fell";
    }
    const Instance* f = s.w->find(flag_id);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->kind, oCaptureFlagUS) << c.what << ": the flag was taken back";
  }
}

TEST(AutopilotLandingShips, MarinesThatTookAFlagStandGuardOnItRatherThanWalkOnToTheNext) {
  Battle s(7, "rTestSea");
  Instance& cv = s.carrier();
  cv.x = kCx, cv.y = kCy, cv.angle = cv.direction = 0, cv.speed = 0;
  // An island across the carrier's bow, where its craft goes in, with an enemy flag close
  // off the launch point and another, without a guard, 200 beyond it.
  const double lx = kCx + 212;
  for (double x = lx - 40; x <= lx + 320; x += 40)
    for (double y = kCy - 80; y <= kCy + 80; y += 40) s.w->spawn(oIslandTerrain, x, y, 1);
  const InstanceId first = s.w->spawn(oCaptureFlag, lx + 60, kCy, -4)->id;
  const InstanceId next = s.w->spawn(oCaptureFlag, lx + 260, kCy, -4)->id;
  s.steps(1);
  Autopilot pilot;
  for (int i = 0; i < 3000 && !s.w->exists(oMarineGarrison); ++i) {
    pilot.drive(*s.w, s.w->frame() + 1);
    s.steps(1);
  }
  const Instance* g = s.w->first(oMarineGarrison);
  ASSERT_NE(g, nullptr) << "no garrison stood guard";
  const Instance* f = s.w->find(first);
  EXPECT_EQ(f->kind, oCaptureFlagUS);
  EXPECT_LT(point_distance(g->x, g->y, f->x, f->y), 64) << "the garrison stands off the flag it took";
  EXPECT_EQ(s.w->find(next)->kind, oCaptureFlag) << "the marines walked on";
}

}  // namespace
