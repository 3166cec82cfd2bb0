// SPDX-License-Identifier: GPL-3.0-or-later
// The enemy fighter: its missions and re-picks, guns, fuel and homing, torpedo runs, its
// single bomb, its landing, the landing force's light AA against it; its bullets and
// blast against the player's side, and its falling wreck.
#include <cmath>
#include <string>

#include "common/fields.h"
#include "common/names.h"
#include "enemy_air/enemy_air.h"
#include "game_fixture.h"

using namespace mv;

namespace {

// The open sky of "rTestSky": nothing runs but what a test places there.
struct Sky : mvtest::Sky {
  explicit Sky(const char* difficulty = nullptr, std::uint64_t seed = 1) : mvtest::Sky(difficulty, seed) {}
  // The mission is written after the spawn, so it stands over anything the fighter's creation put
  // in that field.
  Instance& fighter(double x, double y, FighterMission m) {
    Instance* z = w->spawn(oZero, x, y, -5);
    z->set_word(sortie, m);
    return *z;
  }
  // The player's carrier, lying still with its flak silent.
  Instance& carrier(double x = 2400, double y = 1600) {
    return mvtest::hold_still(*w, *w->spawn(oCarrier, x, y, 0));
  }
};

// The test predicts the fighter's random choices from a copy of the world's generator, then checks
// mission, timer and heading against the prediction. Seeds that do not end on Warships stop after
// the first run.
TEST(Zero, AFighterWithNoGoalRepicksAt120AndHeadsForItsNewGoalOnlyAtTheNextRun) {
  int flew_at_the_ships = 0;
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    Sky s{nullptr, seed};
    const Instance& cv = s.carrier(2400, 2400);
    Instance& z = s.fighter(2400, 600, FighterMission::Cvl);  // no escort carrier anywhere
    z.direction = z.angle = 0;
    s.steps(119);
    EXPECT_EQ(z.direction, 0);
    // The checks run in order, each on the result of the one before: only the ships
    // are there to fly at.
    Random foretold = s.w->random();
    const FighterMission picks[] = {FighterMission::Cvl, FighterMission::Warships, FighterMission::Ground,
                                    FighterMission::Air};
    FighterMission m = FighterMission::Cvl;
    // One pass, never repeated. Cvl is redrawn at the first check; if that gives Ground, the third
    // check redraws it, and should Cvl come up then, it stands, because its check has gone by.
    // Warships is kept whenever it is drawn, as the carrier is there.
    for (FighterMission check : picks)
      if (m == check && check != FighterMission::Warships) m = picks[foretold.irandom(0, 3)];
    // Drawn after the mission picks, since the order of draws decides the numbers. Both ends of
    // the range are included.
    const auto next_run = foretold.irandom(150, 360);
    s.steps(1);
    ASSERT_EQ(z.word<FighterMission>(sortie), m) << "seed " << seed;
    EXPECT_EQ(z.direction, 0);  // the new mission waits for the next run
    EXPECT_EQ(s.w->timer(z, 0), next_run);
    if (z.word<FighterMission>(sortie) != FighterMission::Warships) continue;
    ++flew_at_the_ships;
    s.steps(static_cast<int>(next_run) - 1);
    EXPECT_EQ(z.direction, 0);
    s.steps(1);
    // The fighter turns and then flies 3 in the same frame, so stepping back 3 along its heading
    // gives the spot it aimed from.
    const Point turned_at = offset(z.x, z.y, -3, z.direction);
    EXPECT_NEAR(z.direction, point_direction(turned_at.x, turned_at.y, cv.x, cv.y), 1e-6) << "seed " << seed;
  }
  // Guards against all 24 seeds skipping the second half of the test.
  EXPECT_GT(flew_at_the_ships, 0);
}

TEST(Zero, AStrikeFighterAimsWithin64OfTheCarrierAndHoldsItsHeadingWithoutIt) {
  Sky s;
  const Instance& cv = s.carrier();
  Instance& z = s.fighter(400, 400, FighterMission::CvStrike);
  // The first run comes at frame 120, as in the test above.
  s.steps(120);
  // Within 64 of the carrier in x and in y, seen from where it turned.
  const Point from{z.x - 3 * std::cos(z.direction * M_PI / 180),
                   z.y + 3 * std::sin(z.direction * M_PI / 180)};
  const double d = point_distance(from.x, from.y, cv.x, cv.y);
  const double aim = point_direction(from.x, from.y, cv.x, cv.y);
  // The furthest aim point is a corner of the square, 64 times the root of 2, or about 90.5, from
  // the carrier's centre. Seen from 2000 away that allows about 2.6 degrees.
  EXPECT_LT(std::fabs(angle_difference(z.direction, aim)), std::atan2(64 * std::sqrt(2.0), d) * 180 / M_PI);
  s.w->remove(*s.w->first(oCarrier));
  const double heading = z.direction;
  // Runs are 150 to 360 frames apart in the test above; at that pace 800 frames hold at least two,
  // each a chance to turn or re-pick wrongly.
  s.steps(800);
  EXPECT_EQ(z.direction, heading);
  EXPECT_EQ(z.word<FighterMission>(sortie), FighterMission::CvStrike);
}

TEST(Zero, FuelNeverFallsBelow40AndAtThe60thRunTheFighterHomesWhileACarrierExists) {
  Sky s;
  Instance& z = s.fighter(600, 600, FighterMission::Cvl);
  // 120 fuel runs of 90 frames, twice what it takes to reach 40, so the floor is tested and not
  // just the descent.
  s.steps(60 * 90 * 2);
  EXPECT_EQ(z.get(fuel), 40);
  EXPECT_NE(z.word<FighterMission>(sortie), FighterMission::Return);  // no carrier to go to
  Instance& home = mvtest::hold_still(*s.w, *s.w->spawn(oAiCarrier, 3000, 2000, 0));
  // Ninety frames hold one whole fuel run, the moment at which the new carrier is noticed.
  s.steps(90);
  EXPECT_EQ(z.word<FighterMission>(sortie), FighterMission::Return);
  EXPECT_EQ(z.get(fuel), 40);

  // From launch, with its carrier there: home at the 60th run, not before.
  Instance& fresh = s.fighter(home.x, home.y - 1000, FighterMission::Cvl);
  // One frame short of the 60th run: 59 runs have brought the fuel to 41, so it starts from 100
  // and loses 1 a run.
  s.steps(60 * 90 - 1);
  EXPECT_EQ(fresh.get(fuel), 41);
  EXPECT_NE(fresh.word<FighterMission>(sortie), FighterMission::Return);
  s.steps(1);
  EXPECT_EQ(fresh.get(fuel), 40);
  EXPECT_EQ(fresh.word<FighterMission>(sortie), FighterMission::Return);
  EXPECT_NEAR(fresh.angle, point_direction(fresh.x, fresh.y, home.x, home.y), 1e-6);
}

TEST(Zero, ReturningFightersLandOnTheirCarrierAboveItsComplementUntilReplenishment) {
  Sky s;
  Instance& cv = mvtest::hold_still(*s.w, *s.w->spawn(oAiCarrier, 2000, 1500, 0));
  const double complement = cv.get(planes);
  for (int i = 0; i < 2; ++i) {
    // Both fighters are pinned over the deck, 20 apart, so that two landings in one frame must
    // both be counted.
    Instance& z = mvtest::hold_still(*s.w, s.fighter(2000 + 20 * i, 1500, FighterMission::Return));
    // Timer 5 makes the landing check; set to 1, it fires on the next step.
    s.w->set_timer(z, 5, 1);
  }
  // 500 from the carrier, this one has the right mission and the wrong place. The next has the
  // right place and the wrong mission. Neither may land.
  Instance& away = mvtest::hold_still(*s.w, s.fighter(2000, 1000, FighterMission::Return));
  s.w->set_timer(away, 5, 1);
  Instance& on_mission = mvtest::hold_still(*s.w, s.fighter(2040, 1500, FighterMission::Air));
  s.w->set_timer(on_mission, 5, 1);
  s.steps(1);
  EXPECT_EQ(cv.get(planes), complement + 2);
  EXPECT_EQ(s.w->count(oZero), 2);  // the one away from the deck and the one on a mission
  // A check that finds no deck beneath must set its timer again, or the fighter would never land
  // later.
  EXPECT_GT(s.w->timer(away, 5), 0);
  // Timer 2 is the carrier's replenishment, which brings planes back down to the complement as
  // well.
  s.w->set_timer(cv, 2, 1);
  s.steps(1);
  EXPECT_EQ(cv.get(planes), complement);
}

TEST(Zero, OverTheCarrierAFighterDropsOneBombInItsLifeAndBothTorpedoesOnPasses) {
  Sky s;
  Instance& cv = s.carrier();
  const double carrier_hp = cv.get(hp);
  Instance& z = s.fighter(cv.x, cv.y, FighterMission::Warships);
  // The position is written back before each step, so the fighter stays over the deck for all 3000
  // frames and a second bomb would have every chance to fall.
  for (int i = 0; i < 3000; ++i) {
    z.x = cv.x;
    z.y = cv.y;
    s.steps(1);
  }
  EXPECT_EQ(s.w->made(oAiBomb), 1u);
  EXPECT_EQ(z.get(bombs), 3);
  // The bomb's timer is no longer running, so no further drop is on its way.
  EXPECT_LE(s.w->timer(z, 4), 0);
  EXPECT_EQ(s.w->made(oAiExplosion), 1u);
  EXPECT_EQ(cv.get(hp), carrier_hp - 10);  // the blast, once
  EXPECT_EQ(s.w->made(oAiTorpedo), 0u);    // right over it: no torpedo run

  // 200 from the hull, in the torpedo window, and on its way home: it turns in on the
  // carrier all the same.
  z.set_word(sortie, FighterMission::Return);
  int turns = 0;
  // 3600 frames at one torpedo check every 90 make 40 checks.
  for (int i = 0; i < 90 * 40; ++i) {
    z.x = cv.x;
    z.y = cv.y - 25 - 15 - 200;
    // The heading is put back to 0 each frame, so each turn to 270, straight down at the carrier,
    // is counted once.
    z.direction = z.angle = 0;
    s.steps(1);
    turns += std::fabs(z.angle - 270) < 1e-6;
  }
  EXPECT_EQ(turns, 40);
  // Forty turns but two torpedoes: the fighter goes on turning in after its last one is spent.
  EXPECT_EQ(s.w->made(oAiTorpedo), 2u);
  EXPECT_EQ(z.get(torpedos), 0);
}

TEST(Zero, ItsGunsTurnOnThePlanesAndTheLandingCraftWithin192ButNotTheEscortCarriersPlanes) {
  struct Case {
    KindRef target;
    bool shot_at;
  };
  for (const Case& c : {Case{oPlane, true}, Case{oF4F, true}, Case{oLCP, true}, Case{oF4F_cvl, false}}) {
    Sky s;
    Instance& z = s.fighter(1000, 1000, FighterMission::Air);
    // 150 below the fighter, inside the 192 range.
    mvtest::hold_still(*s.w, *s.w->spawn(c.target, 1000, 1150, -5));
    s.w->set_timer(z, 1, 1);
    // Standing still keeps the fighter at y 1000, which the bullet's expected position is reckoned
    // from.
    z.speed = 0;
    s.steps(1);
    EXPECT_EQ(s.w->made(oAiPlaneBullet) == 1, c.shot_at) << c.target.name();
    if (!c.shot_at) continue;
    EXPECT_NEAR(z.direction, 270, 1e-6) << c.target.name();
    EXPECT_EQ(z.angle, z.direction);
    const Instance* b = s.w->first(oAiPlaneBullet);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->y, 1000 + 16 + 10, 1e-6);  // 16 ahead, and one frame's flight
    EXPECT_EQ(b->speed, 10);
  }
}

TEST(Zero, TheLandingForcesLightAaHurtsItOneTimeIn3OrTwoIn9OverACloud) {
  for (const bool cloud : {false, true}) {
    Sky s;
    if (cloud) s.w->spawn(oCloud, 1000, 1000, -6);
    Instance& z = mvtest::hold_still(*s.w, s.fighter(1000, 1000, FighterMission::Air));
    // Enough to outlast the trials: 900 hits at 5 each would cost 4500.
    z[hp] = 1e6;
    int hurt = 0;
    for (int i = 0; i < 900; ++i) {
      Random foretold = s.w->random();
      // The short circuits matter, as they copy the draws the game makes: no cloud draw without a
      // cloud, and no hit draw once the cloud has covered the fighter. Under a cloud the chance is
      // 2/3 times 1/3, or 2 in 9.
      const bool covered = cloud && foretold.one_in(3);
      const bool lands = !covered && foretold.one_in(3);
      const double before = z.get(hp);
      s.w->spawn(oUS_aamg, 1000, 1000);
      s.steps(1);
      ASSERT_EQ(s.w->count(oUS_aamg), 0);  // spent either way
      ASSERT_EQ(before - z.get(hp), lands ? 5 : 0) << "trial " << i;
      hurt += lands;
    }
    EXPECT_GT(hurt, 0);
  }
  // Brought down: a kill explosion, and the wreck falls from where the bullet was.
  Sky s;
  Instance& z = mvtest::hold_still(*s.w, s.fighter(1000, 1000, FighterMission::Air));
  z[hp] = 5;
  // Shots are repeated until one lands, since each has only 1 chance in 3; with 5 hp the first hit
  // kills.
  while (s.w->count(oZero)) {
    // Three to the side of the fighter, so the wreck's x shows whether it came from the bullet or
    // from the plane.
    s.w->spawn(oUS_aamg, 1003, 1000);
    s.steps(1);
  }
  ASSERT_EQ(s.w->count(oZeroDest), 1);
  EXPECT_EQ(s.w->first(oZeroDest)->x, 1003);
  EXPECT_EQ(s.w->first(oZeroDest)->depth, -5);
}

TEST(ZeroOrdnance, ItsBulletsHurtThePlayersUnitsAndTheCruisersGunsByTheirTable) {
  struct Row {
    KindRef target;
    int shots_to_kill;
    KindRef wreck;
    bool camera_home;
  };
  // Every target is set to 100 hp below, so 10 shots mean 10 a hit, 5 mean at least 20 and under
  // 25, and 4 mean at least 25 and under 33.3.
  const Row rows[] = {{oLCP, 10, oTargetDest, true},
                      {oMarines, 4, oMarinesDest, true},
                      {oUS_dual_aa, 5, oTargetDest, false},
                      {oUS_lightgun, 10, oTargetDest, false},
                      {oUS_aa, 5, oTargetDest, false}};
  for (const Row& r : rows) {
    mvtest::Battle b(3, "rTestSea");
    Instance* t = &mvtest::hold_still(*b.w, *b.w->spawn(r.target, 2000, 1000, 0));
    // A target spawned with no sprite borrows one, so the bullet has a shape to strike.
    if (!t->sprite) t->sprite = SpriteRef{"sDual_aa"};
    (*t)[hp] = 100;
    const InstanceId id = t->id;
    for (int i = 0; i < r.shots_to_kill; ++i) {
      // Checked before each shot, so the target must fall to exactly the last one.
      ASSERT_NE(b.w->find(id), nullptr) << r.target.name() << " shot " << i;
      Instance* bullet = b.w->spawn(oAiPlaneBullet, 2000, 1000, -5);
      b.steps(1);
      EXPECT_EQ(b.w->find(bullet->id), nullptr) << r.target.name();
    }
    EXPECT_EQ(b.w->find(id), nullptr) << r.target.name();
    EXPECT_EQ(b.w->count(r.wreck), r.wreck == oMarinesDest ? 3 : 1) << r.target.name();
    EXPECT_EQ(b.w->count(oCameraToCv), r.camera_home ? 1 : 0) << r.target.name();
  }
}

TEST(ZeroOrdnance, OneBlastOverTheCarrierAndMarinesHurtsTheCarrierOnlyAndEveryCruiserGun) {
  mvtest::Battle b(3, "rTestSea");
  Instance& cv = b.carrier();
  const double carrier_hp = cv.get(hp);
  // The marines lie right on the carrier, under the same blast, and must come through with their
  // 100 hp.
  Instance& m = mvtest::hold_still(*b.w, *b.w->spawn(oMarines, cv.x, cv.y, -1));
  std::vector<InstanceId> guns;
  for (KindRef g : {oUS_dual_aa, oUS_lightgun, oUS_aa}) {
    Instance* p = b.w->spawn(g, cv.x + 10, cv.y, -1);
    p->sprite = SpriteRef{"sDual_aa"};
    guns.push_back(p->id);
  }
  b.w->spawn(oAiExplosion, cv.x, cv.y, -2);
  // The blast overlaps the carrier through its whole life, yet the carrier may be charged 10 only
  // once.
  b.steps(20);
  EXPECT_EQ(cv.get(hp), carrier_hp - 10);
  EXPECT_EQ(m.get(hp), 100);
  for (InstanceId g : guns) EXPECT_EQ(b.w->find(g), nullptr);
  EXPECT_EQ(b.w->count(oTargetDest), 3);
  EXPECT_EQ(b.w->count(oAiExplosion), 0);  // 20 frames and gone
  // A blast over the marines alone costs them 50.
  b.w->spawn(oAiExplosion, m.x, m.y - 200, -2);
  // Moved after the blast is placed, the marines land on its centre; both are then 200 above the
  // carrier.
  m.y -= 200;
  b.steps(5);
  EXPECT_EQ(m.get(hp), 50);
}

TEST(ZeroOrdnance, TheTorpedoLiesStillFor40FramesThenRunsAndTheBombBurstsAtATenth) {
  Sky s;
  Instance& t = *s.w->spawn(oAiTorpedo, 1000, 1000, -5);
  t.angle = 90;
  s.steps(40);
  EXPECT_EQ(t.x, 1000);
  EXPECT_EQ(t.y, 1000);
  // The 41st frame is the first of the run: 2 along angle 90, which is up, takes y from 1000 to
  // 998.
  s.steps(1);
  EXPECT_EQ(t.speed, 2);
  EXPECT_NEAR(t.y, 998, 1e-6);
  // Completes 300 frames since the launch, by which the torpedo is gone.
  s.steps(300 - 41);
  EXPECT_EQ(s.w->count(oAiTorpedo), 0);

  Instance& bomb = *s.w->spawn(oAiBomb, 2000, 1000, -4);
  const InstanceId id = bomb.id;
  s.steps(30);
  EXPECT_EQ(bomb.kind, oAiBomb);
  s.steps(1);
  ASSERT_EQ(bomb.kind, oAiExplosion);
  // The bomb turns into its explosion in place, keeping its id, so a reference or id held on the
  // bomb now names the blast.
  EXPECT_EQ(bomb.id, id);
  EXPECT_NEAR(bomb.xscale, 0.1, 1e-6);
  s.steps(20);
  EXPECT_EQ(s.w->find(id), nullptr);
}

TEST(ZeroDest, TheWreckSpiralsDownFor90FramesAndSometimesLeavesARaft) {
  int rafts = 0, wrecks = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    Sky s{nullptr, seed};
    Instance& d = *s.w->spawn(oZeroDest, 1000, 1000, -5);
    EXPECT_EQ(d.speed, 2);
    EXPECT_EQ(d.angle, d.direction);
    // The wreck must last through the 89th frame and be gone on the 90th; a raft is counted in
    // that same frame.
    s.steps(89);
    ASSERT_EQ(s.w->count(oZeroDest), 1);
    s.steps(1);
    ASSERT_EQ(s.w->count(oZeroDest), 0);
    ++wrecks;
    rafts += s.w->count(oLifeboat);
  }
  EXPECT_GT(rafts, 0);
  // Strictly between none and all 40, which pins the raft as a matter of chance without fixing the
  // odds.
  EXPECT_LT(rafts, wrecks);
}

}  // namespace
