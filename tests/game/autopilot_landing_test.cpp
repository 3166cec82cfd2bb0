// SPDX-License-Identifier: GPL-3.0-or-later
// The autopilot's landings: a craft put in the water among the enemy's riflemen lands its
// marines inside their reach at once, so the carrier backs off until its launch point
// lies clear of them and launches from there.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"
#include "harness/pilots.h"

using namespace mv;
using mvtest::Battle;

namespace {

// The carrier at rest heading east, its launch point 212 ahead of it.
constexpr double kCx = 2000, kCy = 1600, kLaunchAhead = 212;

TEST(AutopilotLanding, BacksOffBeforeLaunchingAmongRiflemenAndLaunchesAtOnceWhenClear) {
  struct Case {
    const char* what;
    bool island;      // the launch point over an island
    double riflemen;  // how far the riflemen stand from the launch point (0: none)
    bool backs_off;
  };
  const Case cases[] = {
      {"open water, no riflemen", false, 0, false},   {"island, no riflemen", true, 0, false},
      {"island, riflemen 120 off", true, 120, true},  {"water, riflemen 100 off", false, 100, true},
      {"water, riflemen 220 off", false, 220, false},
  };
  for (const Case& c : cases) {
    Battle s(7, "rTestSea");
    Instance& cv = s.carrier();
    cv.x = kCx, cv.y = kCy, cv.angle = cv.direction = 0, cv.speed = 0;
    const double lx = kCx + kLaunchAhead, ly = kCy;
    if (c.island) s.w->spawn(oIslandTerrain, lx, ly, 1);
    // The flag just beyond the launch point, its riflemen beyond it on the far side.
    s.w->spawn(oCaptureFlag, lx + 60, ly, -4);
    if (c.riflemen > 0) s.w->spawn(oAiMarines, lx + c.riflemen, ly + 10, -2);
    s.steps(1);
    Autopilot pilot;
    double launched_x = 0, least_speed = 0;
    for (int i = 0; i < 900 && launched_x == 0; ++i) {
      pilot.drive(*s.w, s.w->frame() + 1);
      s.steps(1);
      least_speed = std::min(least_speed, cv.speed);
      if (s.w->exists(oLCP) || s.w->exists(oMarines)) launched_x = cv.x;
    }
    ASSERT_NE(launched_x, 0) << c.what << ": no landing went out";
    if (c.backs_off) {
      EXPECT_LT(least_speed, 0) << c.what;
      EXPECT_LT(launched_x, kCx - 40) << c.what;
    } else {
      EXPECT_EQ(least_speed, 0) << c.what;
      EXPECT_NEAR(launched_x, kCx, 1) << c.what;
    }
  }
}

}  // namespace
