// SPDX-License-Identifier: GPL-3.0-or-later
// The carrier's sortie planes: launch and landing, the missions' courses, guns,
// torpedoes and the one bomb, fuel, and the enemy's fire.
#include <cmath>

#include "carrier/carrier.h"
#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::Battle;

namespace {

// An empty sea with the carrier placed and hove to.
struct Sea : Battle {
  Sea() : Battle(3, "rTestSea") { carrier().speed = 0; }

  // A sortie plane already at full size and flying its mission at (x, y).
  Instance& aloft(SortieMission m, double x, double y) {
    Instance* p = w->spawn(oF4F, x, y, -5);
    (*p)[sortie] = m;
    (*p)[takingoff] = 2;  // "flying"
    p->xscale = p->yscale = 1;
    return *p;
  }
  // Something for the plane to go for, that stays where it is put and takes no harm.
  Instance& target(KindRef k, double x, double y) {
    Instance* t = w->spawn(k, x, y, 0);
    t->x = x;
    t->y = y;
    t->speed = 0;
    (*t)[hp] = 1e9;
    return *t;
  }
  // Runs one of the plane's timers in the coming frame.
  void run_timer(Instance& p, int timer) {
    w->set_timer(p, timer, 1);
    steps(1);
  }
};

enum SortieTimer : int { kNavigation = 0, kGunnery = 1, kTorpedoRun = 3, kRadio = 6 };

bool heading_at(const Instance& p, double x, double y) {
  return std::fabs(angle_difference(point_direction(p.x, p.y, x, y), p.direction)) < 1e-6;
}

// Does the plane's course, run straight on, pass through the square of half-side r
// about (cx, cy)?
bool course_crosses(const Instance& p, double cx, double cy, double r) {
  for (double d = 0; d < 6000; d += 2) {
    const Point at = offset(p.x, p.y, d, p.direction);
    if (std::fabs(at.x - cx) <= r && std::fabs(at.y - cy) <= r) return true;
  }
  return false;
}

TEST(Sortie, ALaunchTakesAPlaneOffTheDeckAndALandingGivesItBack) {
  // Recalled at once, the plane lands while it is still climbing; recalled far out,
  // it flies home first.
  for (const int out_for : {0, 600}) {
    Sea s;
    Instance& cv = s.carrier();
    cv[planes] = 1;
    s.press(Key::F4);
    ASSERT_EQ(s.w->count(oF4F), 1);
    Instance& p = *s.w->first(oF4F);
    EXPECT_EQ(cv.get(planes), 0);
    EXPECT_EQ(p.get(sortie), kSortieAntiShip);
    EXPECT_EQ(p.xscale, 0.5);
    EXPECT_EQ(p.speed, 3);
    EXPECT_NEAR(p.direction, cv.angle, 1e-9);
    EXPECT_EQ(p.get(bombs), 4);
    EXPECT_EQ(p.get(torpedos), 2);
    EXPECT_EQ(p.get(fuel), 100);
    s.press(Key::F4);  // no plane left aboard
    EXPECT_EQ(s.w->count(oF4F), 1);
    s.steps(out_for);
    const double launched_at = static_cast<double>(s.w->frame());
    s.press(Key::F8);
    EXPECT_EQ(p.get(sortie), kSortieReturn);
    int frames = 0;
    while (s.w->count(oF4F) > 0 && frames < 3000) {
      if (out_for == 0) {
        EXPECT_NE(p.get(takingoff), 2) << "landed before the climb ends";
      }
      s.steps(1);
      ++frames;
    }
    EXPECT_EQ(s.w->count(oF4F), 0) << out_for;
    EXPECT_EQ(cv.get(planes), 1) << out_for;
    EXPECT_EQ(s.w->count(oSortieReturned), 1) << out_for;
    if (out_for == 0) {
      EXPECT_LT(static_cast<double>(s.w->frame()) - launched_at, 129);
    }
  }
}

TEST(Sortie, EachMissionHeadsForItsOwnTargetsAndLeavesTheOthers) {
  struct Case {
    SortieMission mission;
    KindRef goal;   // what it heads for, north of it
    KindRef decoy;  // what it leaves alone, nearer, to the east
  };
  const Case cases[] = {
      {kSortieAntiCarrier, oAiCarrier, oDD}, {kSortieAntiShip, oDD, oAiCarrier},
      {kSortieAntiShip, oAi_CL, oBunker},    {kSortieAntiShip, oAi_BB, oZero},
      {kSortieGround, oBunker, oAiCarrier},  {kSortieGround, oCargoShip, oDD},
      {kSortieGround, oAiMarines, oBunker},  // marines before any primary target
      {kSortieCap, oZero, oBunker},          {kSortieCap, oG4M, oAiCarrier},
  };
  for (const Case& c : cases) {
    Sea s;
    Instance& p = s.aloft(c.mission, 2400, 2600);
    p.direction = p.angle = 180;
    s.target(c.goal, 2400, 2400);
    s.target(c.decoy, 2550, 2600);
    s.run_timer(p, kNavigation);
    EXPECT_NEAR(p.direction, 90, 3) << c.goal.name() << " over " << c.decoy.name();
    EXPECT_NEAR(p.angle, p.direction, 1e-9);
  }
}

TEST(Sortie, AnAirPatrolCirclesTheCarrierAndAnEnemyAircraftWithin320DrawsItOff) {
  Sea s;
  Instance& cv = s.carrier();
  Instance& p = s.aloft(kSortieCap, cv.x, cv.y - 1200);
  // Patrol points lie within 224 of the carrier, wherever the plane is.
  for (int i = 0; i < 40; ++i) {
    p.x = cv.x + (i % 2 ? 900 : -900);
    p.y = cv.y + (i % 3 - 1) * 900.0;
    s.run_timer(p, kNavigation);
    EXPECT_TRUE(course_crosses(p, cv.x, cv.y, 224)) << i;
  }
  // An enemy fighter away from the carrier: gone for when its box is within 320.
  for (const double gap : {300.0, 340.0}) {
    p.x = cv.x;
    p.y = cv.y - 1200;
    Instance& zero = s.target(oZero, p.x, p.y - 1000);
    zero.y += s.w->edge_distance(p, oZero) - gap;
    s.run_timer(p, kNavigation);
    const bool at_zero = course_crosses(p, zero.x, zero.y, 1) && !course_crosses(p, cv.x, cv.y, 224);
    EXPECT_EQ(at_zero, gap < 320) << gap;
    s.w->remove(zero);
    s.steps(1);
  }
  // The carrier lost, the patrol holds its course.
  s.w->remove(cv);
  p.direction = p.angle = 33;
  s.run_timer(p, kNavigation);
  EXPECT_EQ(p.direction, 33);
}

TEST(Sortie, GunsFireOnlyAtTheMissionsTargetsWithin192) {
  struct Case {
    SortieMission mission;
    KindRef target;
    double gap;
    int shots;
  };
  const Case cases[] = {
      {kSortieAntiShip, oDD, 150, 1},
      {kSortieAntiShip, oDD, 200, 0},
      {kSortieAntiShip, oAi_CL, 150, 0},  // only destroyers are strafed
      {kSortieAntiCarrier, oAiCarrier, 150, 1},
      {kSortieCap, oZero, 150, 1},
      {kSortieCap, oBunker, 150, 0},
      {kSortieGround, oBunker, 150, 1},
      {kSortieGround, oAiMarines, 150, 1},
      {kSortieReturn, oZero, 150, 0},
  };
  for (const Case& c : cases) {
    Sea s;
    Instance& p = s.aloft(c.mission, 2400, 2600);
    Instance& t = s.target(c.target, 2400, 1600);
    t.y += s.w->edge_distance(p, c.target) - c.gap;
    const std::uint64_t before = s.w->made(oPlaneBullet);
    s.run_timer(p, kGunnery);
    EXPECT_EQ(static_cast<int>(s.w->made(oPlaneBullet) - before), c.shots) << c.target.name() << " " << c.gap;
    if (c.shots) {
      EXPECT_NEAR(p.angle, 90, 1e-6) << "turned on the target";
    }
  }
  // On a ground attack, a primary target and marines both in reach: a shot at each.
  Sea s;
  Instance& p = s.aloft(kSortieGround, 2400, 2600);
  s.target(oBunker, 2400, 2500);
  s.target(oAiMarines, 2500, 2600);
  s.run_timer(p, kGunnery);
  EXPECT_EQ(s.w->made(oPlaneBullet), 2u);
  EXPECT_NEAR(p.angle, 0, 1e-6) << "ends up facing the last it fired at";
}

TEST(Sortie, AnyMissionTurnsOnACargoShipBetween160And288AndMayTorpedoIt) {
  struct Case {
    SortieMission mission;
    double gap;
  };
  const Case cases[] = {{kSortieAntiShip, 200}, {kSortieAntiCarrier, 200}, {kSortieCap, 200},
                        {kSortieGround, 200},   {kSortieReturn, 280},      {kSortieReturn, 165},
                        {kSortieCap, 155},      {kSortieGround, 295}};
  for (const Case& c : cases) {
    Sea s;
    Instance& ship = s.target(oCargoShip, 2400, 800);
    ship.angle = 0;
    s.w->remove(*s.w->find(ship.ref(gun1)));  // its gun would only get in the way
    Instance& p = s.aloft(c.mission, 2400, 2000);
    p.direction = p.angle = 0;
    p.y -= s.w->edge_distance(p, oCargoShip) - c.gap;
    const double x = p.x, y = p.y;
    const bool window = c.gap > 160 && c.gap < 288;
    // Held in place for forty runs: in the window, both torpedoes go.
    for (int run = 0; run < 40; ++run) {
      p.x = x, p.y = y;
      s.run_timer(p, kTorpedoRun);
      if (run == 0 && c.mission != kSortieReturn) {
        EXPECT_EQ(std::fabs(angle_difference(90, p.direction)) < 1e-6, window) << c.mission << " " << c.gap;
      }
    }
    EXPECT_EQ(p.get(torpedos), window ? 0 : 2) << c.mission << " " << c.gap;
    EXPECT_EQ(s.w->made(oTorpedo), window ? 2u : 0u) << c.mission << " " << c.gap;
  }
}

TEST(Sortie, OneBombInAPlanesLifeButBothTorpedoes) {
  Sea s;
  s.target(oBunker, 2400, 1200);
  Instance& p = s.aloft(kSortieAntiShip, 2400, 1200);
  // Held over a bunker for a long while: one bomb goes, and never another.
  for (int i = 0; i < 20000; ++i) {
    p.x = 2400, p.y = 1200;
    p[fuel] = 100;  // on its mission all the while
    s.steps(1);
  }
  EXPECT_EQ(s.w->made(oBomb), 1u);
  EXPECT_EQ(p.get(bombs), 3);
  // Held in reach of a warship, it drops both its torpedoes, and no more.
  Instance& ship = s.target(oDD, 2400, 1460);
  p[hp] = 1e9;  // whatever the ship's guns do
  for (int i = 0; i < 20000; ++i) {
    p.x = 2400, p.y = 1200;
    p[fuel] = 100;
    ship.x = 2400, ship.y = 1460;
    s.steps(1);
  }
  EXPECT_EQ(p.get(torpedos), 0);
  EXPECT_EQ(s.w->made(oTorpedo), 2u);
}

TEST(Sortie, FuelFallsToFortyIn3600FramesAndTurnsThePlaneHomeButNeverRunsOut) {
  Sea s;
  Instance& cv = s.carrier();
  s.press(Key::F5);  // anti-carrier, with no enemy carrier about
  Instance& p = *s.w->first(oF4F);
  const double course = p.direction;
  s.steps(3600 - 2);  // launched in the first of the press's two frames
  EXPECT_EQ(p.get(fuel), 41);
  EXPECT_EQ(p.get(sortie), kSortieAntiCarrier);
  EXPECT_NEAR(p.direction, course, 1e-9) << "nothing to go for: straight on";
  s.steps(1);
  EXPECT_EQ(p.get(fuel), 40);
  EXPECT_EQ(p.get(sortie), kSortieReturn);
  EXPECT_TRUE(heading_at(p, cv.x, cv.y));
  s.steps(6000);  // long enough to come home from anywhere on the map
  EXPECT_EQ(s.w->count(oF4F), 0);
  EXPECT_EQ(s.w->count(oPlaneDest), 0);
  EXPECT_EQ(s.w->made(oSortieReturned), 1u);
}

TEST(Sortie, WithTheCarrierSunkItFliesOnWithItsMission) {
  Sea s;
  s.press(Key::F7);
  Instance& p = *s.w->first(oF4F);
  s.w->remove(s.carrier());
  const Instance& bunker = s.target(oBunker, 1200, 1600);
  s.steps(6000);
  ASSERT_EQ(s.w->count(oF4F), 1);
  EXPECT_EQ(p.get(fuel), 40);
  EXPECT_EQ(p.get(sortie), kSortieGround);
  EXPECT_LT(point_distance(p.x, p.y, bunker.x, bunker.y), 1200) << "still working over its target";
}

TEST(Sortie, EnemyFireShootsItDownAndTheCarrierHasLostIt) {
  struct Case {
    KindRef shot;
    double damage_min, damage_max;
    int lands_one_in;
    bool wreck_at_shot;
  };
  const Case cases[] = {
      {oAiPlaneBullet, 10, 10, 1, true}, {oAA_mg, 5, 5, 3, true}, {oFlak, 10, 100, 32, false}};
  for (const Case& c : cases) {
    Sea s;
    Instance& p = s.aloft(kSortieAntiShip, 2400, 1200);
    const double aboard = s.carrier().get(planes);
    const int trials = 32000;
    int landed = 0;
    for (int i = 0; i < trials; ++i) {
      p[hp] = 1e6;
      p.x = 2400, p.y = 1200;
      Instance* shot = s.w->spawn(c.shot, p.x + 6, p.y, -5);
      shot->speed = 0;
      const InstanceId shot_id = shot->id;
      s.steps(1);
      ASSERT_EQ(s.w->find(shot_id), nullptr) << "every shot is spent";
      const double taken = 1e6 - p.get(hp);
      if (taken == 0) continue;
      ++landed;
      EXPECT_GE(taken, c.damage_min);
      EXPECT_LE(taken, c.damage_max);
    }
    // Within three standard deviations of the odds, where 1 in 27 or 1 in 37 would not be.
    const double expected = static_cast<double>(trials) / c.lands_one_in;
    EXPECT_NEAR(landed, expected, 3 * std::sqrt(expected) + 1e-9) << c.shot.name();
    // The last hit: a wreck falls, from the shot or from the plane; nothing comes home.
    p[hp] = 1;
    for (int i = 0; i < 2000 && s.w->count(oF4F); ++i) {
      p.x = 2400, p.y = 1200;
      Instance* shot = s.w->spawn(c.shot, p.x + 6, p.y, -5);
      shot->speed = 0;
      s.steps(1);
    }
    ASSERT_EQ(s.w->count(oF4F), 0) << c.shot.name();
    ASSERT_EQ(s.w->count(oPlaneDest), 1);
    const Instance& wreck = *s.w->first(oPlaneDest);
    EXPECT_NEAR(wreck.x, c.wreck_at_shot ? 2406 : 2400, 3 + 1e-9) << c.shot.name();
    EXPECT_EQ(s.carrier().get(planes), aboard);
    EXPECT_EQ(s.w->count(oSortieReturned), 0);
    EXPECT_EQ(s.w->view(0).follow, s.carrier().id) << "the view stays on the carrier";
  }
}

TEST(Sortie, RadioCallsNeedChatterAtLaunchAndSomethingInSight) {
  const SoundRef zero_calls[] = {sndBoggies3, sndBoggies9, sndZeros12, sndZerosClosing};
  for (const char* chatter : {"ON", "OFF"}) {
    Sea s;
    s.w->set_global("planechatter", std::string(chatter));
    Instance& p = s.aloft(kSortieAntiShip, 2400, 1200);
    EXPECT_EQ(s.w->timer(p, kRadio), chatter[1] == 'N' ? 240 : 0) << chatter;
    p[hp] = 1e9;
    Instance* sighted[] = {&s.target(oZero, 2400, 1000), &s.target(oAiCarrier, 2600, 1200),
                           &s.target(oBunker, 2200, 1200)};
    const Point at[] = {{2400, 1000}, {2600, 1200}, {2200, 1200}};
    for (int i = 0; i < 400; ++i) {
      p.x = 2400, p.y = 1200;
      for (int k = 0; k < 3; ++k) {
        sighted[k]->x = at[k].x, sighted[k]->y = at[k].y;  // however they move
        mvtest::hold_still(*s.w, *sighted[k]);             // and whatever they would do
      }
      s.w->set_timer(p, kRadio, 1);
      s.steps(120);  // each call is over before the next check
    }
    int zeros = 0;
    for (SoundRef c : zero_calls) zeros += s.audio.count(c);
    const bool on = chatter[1] == 'N';
    // 4 calls in 12 of zeros (133 in 400), 1 in 10 of a carrier and of a target (40):
    // within three standard deviations.
    auto about = [](int n, int mean, int spread) { return n > mean - spread && n < mean + spread; };
    EXPECT_EQ(about(zeros, 133, 28), on) << chatter << " " << zeros;
    EXPECT_EQ(about(s.audio.count(sndCarrierSpotted), 40, 18), on) << chatter;
    EXPECT_EQ(about(s.audio.count(sndPrimaryTarget), 40, 18), on) << chatter;
  }
}

}  // namespace
