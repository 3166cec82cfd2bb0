// SPDX-License-Identifier: GPL-3.0-or-later
// The autopilot's landings and the enemy about the carrier: while a landing is out the
// carrier lies stopped with its helm the landing's, so patrols stay over it when enemy
// aircraft have been about; and a landing goes only once the sky and the sea about are
// clear: no bombers flying in, no fighters over the carrier or the flag, no warship with
// the carrier under its guns (fighters that stay are waited out for a while only).
#include <gtest/gtest.h>

#include "carrier/carrier.h"
#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"
#include "harness/pilots.h"

using namespace mv;
using mvtest::Battle;

namespace {

// The carrier at rest heading east, with the widest view shown, as the autopilot has it
// once enemy carriers are reported.
constexpr double kCx = 2000, kCy = 1600;

Instance& set_up(Battle& s, double planes_aboard) {
  Instance& cv = s.carrier();
  cv.x = kCx, cv.y = kCy, cv.angle = cv.direction = 0, cv.speed = 0;
  cv[planes] = planes_aboard;
  for (int i = 0; i < 3; ++i) s.key(Key::PageUp);
  return cv;
}

void drive(Battle& s, Autopilot& pilot, int frames) {
  for (int i = 0; i < frames; ++i) {
    pilot.drive(*s.w, s.w->frame() + 1);
    s.steps(1);
  }
}

int patrols_out(World& w) {
  int n = 0;
  w.for_each(oF4F, [&](Instance& f) { n += f.word<SortieMission>(sortie) == kSortieCap; });
  return n;
}

// A ship and the guns it carries, gone.
void remove_ship(World& w, Instance& ship) {
  for (const Field* f : {&gun1, &gun2, &gun3, &gun4})
    if (Instance* g = w.find(ship.ref(*f))) w.remove(*g);
  w.remove(ship);
}

TEST(AutopilotAirCover, PatrolsStayOverTheCarrierWhileALandingIsOutAndEnemyAircraftHaveBeenAbout) {
  struct Case {
    const char* what;
    bool fighter_seen;   // a fighter flew by the carrier before the landing went out
    bool enemy_carrier;  // an enemy carrier has been seen
    bool landing_out;
    double planes;  // aboard the carrier
    int patrols;
  };
  const Case cases[] = {
      {"a landing out, no enemy aircraft seen", false, false, true, 80, 0},
      {"a landing out, a fighter seen a while ago", true, false, true, 80, 2},
      {"a landing out, an enemy carrier seen", false, true, true, 80, 2},
      {"no landing out, a fighter seen a while ago", true, false, false, 80, 0},
      {"a landing out, a fighter seen, two planes aboard", true, false, true, 2, 0},
  };
  for (const Case& c : cases) {
    Battle s(7, "rTestSea");
    set_up(s, c.planes);
    s.w->spawn(oCaptureFlag, 4300, 300, -4);  // a flag far off: the battle goes on
    Autopilot pilot;
    if (c.fighter_seen) {
      Instance& z = mvtest::hold_still(*s.w, *s.w->spawn(oZero, kCx, kCy - 400, -5));
      drive(s, pilot, 20);
      s.w->remove(z);
    }
    if (c.enemy_carrier) {
      mvtest::hold_still(*s.w, *s.w->spawn(oAiCarrier, kCx - 1200, kCy, 0));
      drive(s, pilot, 20);
    }
    // A craft far out, running home: the views follow it, and the carrier is out of sight.
    if (c.landing_out) s.w->spawn(oLCP, kCx + 1600, kCy, 0);
    drive(s, pilot, 600);
    EXPECT_EQ(patrols_out(*s.w), c.patrols) << c.what;
  }
}

TEST(AutopilotAirCover, ALandingWaitsForTheSkyAndTheSeaAboutToClear) {
  // The flag just beyond the launch point 212 ahead of the bow.
  constexpr double kFx = kCx + 272, kFy = kCy;
  struct Case {
    const char* what;
    KindRef threat;  // none: all clear
    double x, y;
    bool holds;
    bool stays;  // the threat is left where it is: the landing goes in the end anyway
  };
  const Case cases[] = {
      {"all clear", {}, 0, 0, false, false},
      {"bombers flying in", oG4M, kCx - 700, kCy, true, false},
      {"a fighter over the carrier", oZero, kCx, kCy - 350, true, false},
      {"a fighter over the flag", oZero, kFx + 200, kFy + 350, true, false},
      {"a fighter far off", oZero, kCx - 1300, kCy + 600, false, false},
      {"a destroyer with the carrier under its gun", oDD, kCx + 150, kCy + 236, true, false},
      {"a fighter staying over the flag", oZero, kFx + 300, kFy - 300, true, true},
  };
  for (const Case& c : cases) {
    Battle s(7, "rTestSea");
    set_up(s, 2);  // the plane can go up; no sortie goes to clear the sky
    s.w->spawn(oCaptureFlag, kFx, kFy, -4);
    Instance* threat = c.threat ? s.w->spawn(c.threat, c.x, c.y, c.threat == oDD ? 0 : -5) : nullptr;
    if (threat && threat->kind != oDD) mvtest::hold_still(*s.w, *threat);
    if (c.stays) (*threat)[hp] = 1e9;  // the carrier's flak cannot bring it down
    Autopilot pilot;
    int launched_at = -1;
    auto run = [&](int frames) {
      for (int i = 0; i < frames && launched_at < 0; ++i) {
        pilot.drive(*s.w, s.w->frame() + 1);
        s.steps(1);
        if (s.w->exists(oLCP) || s.w->exists(oMarines)) launched_at = i;
      }
    };
    run(c.holds ? 600 : 60);
    EXPECT_EQ(launched_at < 0, c.holds) << c.what;
    if (!c.holds) continue;
    // Cleared, or waited out, it goes.
    if (!c.stays) threat->kind == oDD ? remove_ship(*s.w, *threat) : s.w->remove(*threat);
    run(2500);
    EXPECT_GE(launched_at, 0) << c.what << (c.stays ? ": never waited out" : ": no landing once it had gone");
    if (c.stays) {
      EXPECT_LT(launched_at, 600) << c.what;
    }
  }
}

}  // namespace
