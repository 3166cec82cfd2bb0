// SPDX-License-Identifier: GPL-3.0-or-later
// The autopilot against enemy warships that come on at the carrier: the plane goes up
// with its torpedoes for one coming on even while flags are left to land on (one lying
// still, or without its gun, is left to the anti-ship sorties); the carrier runs from a
// battleship or a cruiser coming on, at full ahead, before the plane takes its helm; and
// the plane's first torpedo goes at the ship that will have the carrier under its guns
// soonest, before the enemy carrier.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "carrier/carrier.h"
#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"
#include "harness/pilots.h"

using namespace mv;
using mvtest::Battle;

namespace {

// The carrier at rest in the middle of the test sea, heading east, with the widest view
// shown, as the autopilot has it once enemy carriers are reported.
constexpr double kCx = 2400, kCy = 1600;

Instance& set_up(Battle& s, double x = kCx) {
  Instance& cv = s.carrier();
  cv.x = x, cv.y = kCy, cv.angle = cv.direction = 0, cv.speed = 0;
  for (int i = 0; i < 3; ++i) s.key(Key::PageUp);
  return cv;
}

// A flag to land on, far off to the north-east: the carrier is bound for it.
void flag_far_off(Battle& s) { s.w->spawn(oCaptureFlag, 4300, 300, -4); }

Instance& ship_at(Battle& s, KindRef k, double dx, double dy) {
  Instance* ship = s.w->spawn(k, kCx + dx, kCy + dy, 0);
  EXPECT_NE(ship, nullptr);
  return *ship;
}

int anti_ship_out(World& w) {
  int n = 0;
  w.for_each(oF4F, [&](Instance& f) { n += f.word<SortieMission>(sortie) == kSortieAntiShip; });
  return n;
}

TEST(AutopilotWarships, ThePlaneGoesUpWithTorpedoesForAShipComingOnWithFlagsLeft) {
  struct Case {
    const char* what;
    KindRef kind;
    double dx;
    bool disarmed;  // its main gun shot away: it lies dead in the water
    bool plane_up;
    int fewest_strikes, most_strikes;  // anti-ship sorties out at once, at the most
  };
  // A warship in sight draws up to two anti-ship sorties, one coming on more; they go
  // for the warships alone, never for a patrol boat.
  const Case cases[] = {
      {"a destroyer coming on from 1200", oDD, -1200, false, true, 3, 4},
      {"a patrol boat coming on from 1000", oPT, 1000, false, true, 0, 0},
      {"a destroyer 1200 off without its gun", oDD, -1200, true, false, 1, 2},
  };
  for (const Case& c : cases) {
    Battle s(7, "rTestSea");
    set_up(s);
    flag_far_off(s);
    Instance& ship = ship_at(s, c.kind, c.dx, 0);
    if (c.disarmed) s.w->remove(*s.w->find(ship.ref(gun1)));
    Autopilot pilot;
    int most_strikes = 0;
    double torpedoes_up = -1;  // what the plane carried when it went up
    for (int i = 0; i < 1400; ++i) {
      pilot.drive(*s.w, s.w->frame() + 1);
      s.steps(1);
      most_strikes = std::max(most_strikes, anti_ship_out(*s.w));
      if (const Instance* plane = s.w->first(oPlane); plane && torpedoes_up < 0)
        torpedoes_up = plane->get(torpedos);
    }
    EXPECT_EQ(torpedoes_up >= 0, c.plane_up) << c.what;
    if (c.plane_up) {
      EXPECT_EQ(torpedoes_up, 6) << c.what;
    }
    EXPECT_GE(most_strikes, c.fewest_strikes) << c.what;
    EXPECT_LE(most_strikes, c.most_strikes) << c.what;
  }
}

TEST(AutopilotWarships, TheCarrierRunsFromACruiserComingOnBeforeThePlaneGoesUp) {
  struct Case {
    const char* what;
    double cx;  // where the carrier lies
    bool runs;  // at full ahead, away from the cruiser, when the plane goes up
  };
  const Case cases[] = {
      {"open sea ahead", kCx, true},
      {"the room's edge close ahead: it lies stopped and fights", 4300, false},
  };
  for (const Case& c : cases) {
    Battle s(7, "rTestSea");
    Instance& cv = set_up(s, c.cx);
    flag_far_off(s);
    const Instance& cruiser = *s.w->spawn(oAi_CL, c.cx - 1000, kCy, 0);
    Autopilot pilot;
    for (int i = 0; i < 800 && !s.w->exists(oPlane); ++i) {
      pilot.drive(*s.w, s.w->frame() + 1);
      s.steps(1);
    }
    ASSERT_TRUE(s.w->exists(oPlane)) << c.what << ": the plane never went up";
    const double away = point_direction(cruiser.x, cruiser.y, cv.x, cv.y);
    if (c.runs) {
      EXPECT_GT(cv.speed, 0.97) << c.what;
      EXPECT_LT(std::fabs(angle_difference(away, cv.angle)), 15) << c.what;
    } else {
      EXPECT_EQ(cv.speed, 0) << c.what;
    }
  }
}

TEST(AutopilotWarships, TheFirstTorpedoGoesAtTheShipThatHasTheCarrierUnderItsGunsSoonest) {
  struct Placed {
    KindRef kind;
    double dx, dy;
  };
  struct Case {
    const char* what;
    Placed first, second;  // the first is the one the torpedo is for
  };
  const Case cases[] = {
      {"a patrol boat nearer than a destroyer", {oPT, -650, 0}, {oDD, 1300, 0}},
      {"a destroyer nearer its reach than a battleship", {oDD, -650, 0}, {oAi_BB, 1350, 0}},
      {"a destroyer coming on before the enemy carrier", {oDD, -700, 0}, {oAiCarrier, 1200, 0}},
  };
  for (const Case& c : cases) {
    Battle s(7, "rTestSea");
    Instance& cv = set_up(s);
    cv[planes] = 2;  // the plane goes up, and no sortie drops a torpedo of its own
    flag_far_off(s);
    const Instance& want = ship_at(s, c.first.kind, c.first.dx, c.first.dy);
    Instance& other = ship_at(s, c.second.kind, c.second.dx, c.second.dy);
    if (other.kind == oAiCarrier) mvtest::hold_still(*s.w, other);  // it launches nothing
    Autopilot pilot;
    const Instance* torpedo = nullptr;
    for (int i = 0; i < 2000 && !torpedo; ++i) {
      pilot.drive(*s.w, s.w->frame() + 1);
      s.steps(1);
      torpedo = s.w->first(oTorpedo);
    }
    ASSERT_NE(torpedo, nullptr) << c.what << ": no torpedo dropped";
    EXPECT_LT(point_distance(torpedo->x, torpedo->y, want.x, want.y),
              point_distance(torpedo->x, torpedo->y, other.x, other.y))
        << c.what;
  }
}

}  // namespace
