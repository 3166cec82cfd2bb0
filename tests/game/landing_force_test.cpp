// SPDX-License-Identifier: GPL-3.0-or-later
// The landing force: the landing craft's helm, wake, landing and docking; the marines'
// walk, rifles, re-boarding and barbed wire; garrisons and the craft they give back;
// the rifle bullet against everything it can hit.
#include <gtest/gtest.h>

#include <cmath>

#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::Battle;

namespace {

const Field can_shoot{"can_shoot"};

// An open sea with the carrier placed (and its deck gun), nothing else.
struct Sea : Battle {
  Sea() : Battle(7, "rTestSea") {}
  // A landing craft launched by L, as the player launches one.
  Instance& launch() {
    press(Key::L);
    return *w->first(oLCP);
  }
  // A stretch of island well clear of the carrier.
  Instance& island(double x, double y) { return *w->spawn(oIslandTerrain, x, y, 1); }
  // Marines ashore in the middle of a terrain piece, by a landing craft's landing.
  Instance& marines_ashore(double x = 2400, double y = 800) {
    island(x, y);
    Instance* craft = w->spawn(oLCP, x, y, 0);
    steps(10);
    EXPECT_EQ(craft->kind, oMarines);
    return *craft;
  }
  // Frames until the instance is no longer of kind `k` (at most `limit`).
  int frames_until_not(const Instance& p, KindRef k, int limit) {
    for (int n = 1; n <= limit; ++n) {
      steps(1);
      if (p.kind != k) return n;
    }
    return -1;
  }
};

TEST(LandingCraft, LaunchedOffTheBowItTurnsOnlyUnderWay) {
  Sea s;
  Instance& cv = s.carrier();
  const double lcp_before = cv.get(lcp);
  Instance& craft = s.launch();
  EXPECT_EQ(cv.get(lcp), lcp_before - 1);
  EXPECT_EQ(craft.angle, cv.angle);
  EXPECT_EQ(s.w->view(0).follow, craft.id);
  // At rest A and D do nothing; the carrier's helm is locked meanwhile.
  const double angle = craft.angle;
  s.hold(Key::A, 30);
  EXPECT_EQ(craft.angle, angle);
  EXPECT_EQ(cv.speed, 0);
  // 100 frames of W to full ahead, and no further.
  s.hold(Key::W, 99);
  EXPECT_LT(craft.speed, 1);
  s.hold(Key::W, 20);
  EXPECT_EQ(craft.speed, 1);
  s.hold(Key::A, 10);
  EXPECT_NEAR(craft.angle, angle + 6, 1e-9);
  EXPECT_EQ(craft.direction, craft.angle);
  // Back to rest exactly: hundredths leave no dust that would let it turn.
  s.hold(Key::S, 100);
  EXPECT_EQ(craft.speed, 0);
  s.hold(Key::D, 10);
  EXPECT_NEAR(craft.angle, angle + 6, 1e-9);
  s.hold(Key::S, 150);
  EXPECT_EQ(craft.speed, -1);
}

TEST(LandingForce, TheDeckGunAndThePlaneLockTheKeysButDirectionFollowsAngle) {
  struct Case {
    const char* what;
    bool ashore;
    bool plane;  // else the deck gun is manned
  };
  const Case cases[] = {{"craft, gun manned", false, false},
                        {"craft, plane out", false, true},
                        {"marines, gun manned", true, false},
                        {"marines, plane out", true, true}};
  for (const Case& c : cases) {
    Sea s;
    Instance* unit = c.ashore ? &s.marines_ashore() : s.w->spawn(oLCP, 2400, 2400, 0);
    unit->speed = 0.5;
    if (c.plane) {
      s.w->spawn(oPlane, 4000, 3000, -5);
    } else {
      (*s.w->find(s.carrier().ref(deckgun)))[active] = 1;
    }
    for (Key k : {Key::A, Key::D, Key::W, Key::S}) {
      unit->direction = unit->angle + 45;
      const double angle = unit->angle;
      s.hold(k, 5);
      EXPECT_EQ(unit->angle, angle) << c.what;
      EXPECT_EQ(unit->speed, 0.5) << c.what;
      EXPECT_EQ(unit->direction, unit->angle) << c.what;
    }
  }
}

TEST(LandingCraft, LandsWithinTenFramesAndTheMarinesKeepItsWayAstern) {
  Sea s;
  s.island(2400, 800);
  // Backing onto the beach: lands at its first check, 10 frames after it came to be.
  Instance* craft = s.w->spawn(oLCP, 2400, 800, 0);
  craft->speed = -1;
  craft->direction = craft->angle = 30;
  EXPECT_EQ(s.frames_until_not(*craft, oLCP, 20), 10);
  Instance& m = *craft;
  EXPECT_EQ(m.kind, oMarines);
  EXPECT_EQ(m.speed, -1);
  EXPECT_EQ(m.direction, 30);
  EXPECT_EQ(m.depth, -2);
  EXPECT_EQ(m.get(mg), 100);
  // Still walking astern until W or S.
  s.steps(5);
  EXPECT_EQ(m.speed, -1);
  s.hold(Key::S, 1);
  EXPECT_EQ(m.speed, 0);
}

// Land is where the sand is drawn, not the whole of a terrain piece's box: a turned,
// enlarged piece's box reaches far out over the water at its corners.
TEST(LandingCraft, LandsOnTheDrawnBeachNotOutAtSeaInTheBoxOfAPiece) {
  for (int frame = 0; frame < 3; ++frame) {
    Sea s;
    Instance& ground = s.island(2400, 800);
    ground.frame = frame;
    ground.angle = 45;
    ground.xscale = ground.yscale = 2;
    const Rect box = s.w->bbox(ground);
    // 16 in from the box's corner: 165 from the middle, where the widest piece's sand
    // ends 120 out.
    Instance* afloat = s.w->spawn(oLCP, box.x2 - 16, box.y1 + 16, 0);
    s.steps(20);
    EXPECT_EQ(afloat->kind, oLCP) << "frame " << frame;
    Instance* ashore = s.w->spawn(oLCP, 2400, 800, 0);
    s.steps(10);
    EXPECT_EQ(ashore->kind, oMarines) << "frame " << frame;
    s.w->remove(*afloat);
    // Marines walked out to the box's corner are in the water, and board.
    ashore->x = box.x1 + 16;
    ashore->y = box.y2 - 16;
    EXPECT_GT(s.frames_until_not(*ashore, oMarines, 40), 0) << "frame " << frame;
    EXPECT_EQ(ashore->kind, oLCP);
  }
}

TEST(LandingCraft, MarinesBackInTheWaterBoardTenFramesAfterLandingThenEveryThirty) {
  Sea s;
  Instance& ground = s.island(2400, 800);
  Instance* craft = s.w->spawn(oLCP, 2400, 800, 0);
  craft->speed = 0.4;
  s.steps(10);
  ASSERT_EQ(craft->kind, oMarines);
  // A craft that only grazed the shore: its marines are in the water at the first check.
  s.w->remove(ground);
  EXPECT_EQ(s.frames_until_not(*craft, oMarines, 40), 10);
  EXPECT_EQ(craft->kind, oLCP);
  EXPECT_EQ(craft->get(hp), 100);
  EXPECT_EQ(craft->speed, 0);
  // Its next landing check comes 30 frames after boarding.
  s.island(craft->x, craft->y);
  EXPECT_EQ(s.frames_until_not(*craft, oLCP, 40), 30);
}

TEST(LandingCraft, WakeOnlyUnderWayEachMarkFadingOver100Frames) {
  Sea s;
  Instance* craft = s.w->spawn(oLCP, 2400, 2400, 0);
  craft->speed = 0.29;
  s.steps(30);
  EXPECT_EQ(s.w->count(oLCP_wake), 0);
  craft->speed = -1;
  s.steps(30);
  EXPECT_EQ(s.w->count(oLCP_wake), 10);
  craft->speed = 0;
  s.steps(70);
  EXPECT_GT(s.w->count(oLCP_wake), 0);
  s.steps(30);
  EXPECT_EQ(s.w->count(oLCP_wake), 0);
}

TEST(LandingCraft, DocksIntoTheStockAndIsLostOutsideTheTheatre) {
  Sea s;
  Instance& cv = s.carrier();
  const double stock = cv.get(lcp);
  Instance& craft = s.launch();
  craft.x = cv.x + 400;  // out
  s.steps(1);
  craft.x = cv.x + 100;  // and back onto the carrier
  s.steps(1);
  EXPECT_EQ(s.w->count(oLCP), 0);
  EXPECT_EQ(cv.get(lcp), stock);
  EXPECT_EQ(s.w->view(0).follow, cv.id);
  // Out of the room it is lost, even when it comes back before the notice ends.
  Instance& lost = s.launch();
  lost.x = -100;
  s.steps(2);
  EXPECT_EQ(s.w->count(oOutsideTheater), 1);
  lost.x = 2000;
  s.steps(220);
  EXPECT_EQ(s.w->count(oLCP), 0);
  EXPECT_EQ(cv.get(lcp), stock - 1);
}

// Launched with the carrier under way and its helm locked, the craft is not run down and
// taken straight back aboard: it docks only once it has drawn off, farther from the
// carrier than the 212 off the bow it was put in the water at, and then on its first
// touch. At every throttle setting from full astern to full ahead the craft backs away
// from the bow at once; at rest or ahead the two meet while it is fresh (the carrier
// runs into it as it backs onto the bow) and the craft goes on through and out astern;
// going astern the carrier has drawn off from it before it gathers way. Then the
// carrier stops and the craft comes back to it.
TEST(LandingCraft, DocksOnlyOnceItHasDrawnOffFromTheCarrierAtEveryThrottle) {
  constexpr double kLaunchedAt = 212;
  for (int hundredths = -100; hundredths <= 100; ++hundredths) {
    SCOPED_TRACE("carrier at " + std::to_string(hundredths) + " hundredths of full ahead");
    Sea s;
    Instance& cv = s.carrier();
    cv.x = 2000, cv.y = 1600, cv.angle = cv.direction = 0;
    if (hundredths > 0) s.hold(Key::W, hundredths);
    if (hundredths < 0) s.hold(Key::S, -hundredths);
    ASSERT_NEAR(cv.speed, hundredths / 100.0, 1e-9);
    const double stock = cv.get(lcp);
    const InstanceId craft = s.launch().id;
    const auto afloat = [&] { return s.w->find(craft) != nullptr && s.w->find(craft)->kind == oLCP; };
    const auto off = [&] {
      const Instance& c = *s.w->find(craft);
      return point_distance(cv.x, cv.y, c.x, c.y);
    };
    // Fresh off the bow: it backs away, touching the carrier or not, until it has drawn off.
    bool touched_fresh = false;
    s.w->input().set_key(Key::S, true);
    for (int n = 0; n < 1000 && afloat() && off() <= kLaunchedAt; ++n) {
      s.steps(1);
      if (afloat() && !s.w->overlapping(*s.w->find(craft), oCarrier).empty()) touched_fresh = true;
    }
    s.w->input().set_key(Key::S, false);
    if (!afloat()) {
      ADD_FAILURE() << "taken aboard before it had drawn off";
      continue;
    }
    EXPECT_EQ(cv.get(lcp), stock - 1);
    EXPECT_EQ(touched_fresh, hundredths >= 0) << "met the carrier fresh";
    // All stop, and the craft comes back to the carrier: ahead if the carrier lies ahead
    // of it (it came out astern), astern if it lies astern (off the bow still).
    s.press(Key::Q);
    const Key back = s.w->find(craft)->x < cv.x ? Key::W : Key::S;
    s.w->input().set_key(back, true);
    for (int n = 0; n < 2000 && afloat(); ++n) s.steps(1);
    s.w->input().set_key(back, false);
    EXPECT_FALSE(afloat()) << "did not dock when it came back";
    EXPECT_EQ(s.w->count(oLCP), 0);
    EXPECT_EQ(cv.get(lcp), stock);
    EXPECT_EQ(s.w->view(0).follow, cv.id);
  }
}

TEST(Marines, OneShotAPressThirtyFramesApartAndAHundredALanding) {
  Sea s;
  Instance& m = s.marines_ashore();
  m.speed = 0;
  auto bullets = [&] { return s.w->made(oMarinesBullet); };
  const auto before = bullets();
  s.hold(Key::Space, 1);
  const Instance* b = s.w->first(oMarinesBullet);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->speed, 10);
  EXPECT_EQ(b->direction, m.angle);
  EXPECT_NEAR(point_distance(m.x, m.y, b->x, b->y), 16 + 10, 1e-9);  // from the muzzle, then a frame's flight
  s.hold(Key::Space, 40);                                            // held: still that one shot
  s.steps(1);                                                        // let go
  EXPECT_EQ(bullets(), before + 1);
  s.press(Key::Space);  // 30 frames since the last shot have passed
  EXPECT_EQ(bullets(), before + 2);
  s.steps(20);
  s.press(Key::Space);  // only 22 frames on
  EXPECT_EQ(bullets(), before + 2);
  EXPECT_EQ(m.get(can_shoot), 1);
  m[mg] = 1;
  s.steps(30);
  s.press(Key::Space);
  EXPECT_EQ(m.get(mg), 0);
  s.steps(30);
  s.press(Key::Space);
  EXPECT_EQ(bullets(), before + 3);
  // The next landing fills the rifles again.
  Instance& again = s.marines_ashore(3400, 800);
  EXPECT_EQ(again.get(mg), 100);
}

TEST(Marines, BarbedWireWearsThemTo20AndAHitOf25Kills) {
  struct Case {
    bool camera_pending;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    Sea s;
    Instance& m = s.marines_ashore();
    m.speed = 0;
    s.w->spawn(oBarbedWire, m.x, m.y, -1);
    s.steps(40);
    EXPECT_EQ(m.get(hp), 20);
    EXPECT_EQ(s.w->count(oMarines), 1);
    const int returns_before = c.camera_pending ? 1 : 0;
    if (c.camera_pending) s.w->spawn(oCameraToCv, 0, 0, 0);
    EXPECT_EQ(s.w->count(oCameraToCv), returns_before);
    s.w->spawn(oLandMg, m.x, m.y, m.depth);
    s.steps(1);
    EXPECT_EQ(s.w->count(oMarines), 0);
    EXPECT_EQ(s.w->count(oMarinesDest), 3);
    EXPECT_EQ(s.w->count(oCameraToCv), 1) << c.camera_pending;
  }
}

TEST(Garrison, StagedOnAnothersSpotIsLostWithItsCraft) {
  struct Case {
    const char* what;
    double second_at;  // x of the second landing, the first at 2400
    int garrisons;
    int craft_back;
  };
  const Case cases[] = {{"apart", 2800, 2, 2}, {"on the same spot", 2400, 1, 1}};
  for (const Case& c : cases) {
    Sea s;
    Instance& cv = s.carrier();
    s.marines_ashore(2400, 800);
    s.press(Key::L);
    ASSERT_EQ(s.w->count(oMarineGarrison), 1);
    s.marines_ashore(c.second_at, 800);
    const double stock = cv.get(lcp);
    s.press(Key::L);
    EXPECT_EQ(s.w->count(oMarineGarrison), c.garrisons) << c.what;
    s.steps(150);
    EXPECT_EQ(cv.get(lcp), stock + c.craft_back) << c.what;
  }
}

TEST(Garrison, GivesTheCraftBack90FramesAfterStaging) {
  Sea s;
  Instance& cv = s.carrier();
  s.marines_ashore();
  const double stock = cv.get(lcp);
  s.w->input().set_key(Key::L, true);
  s.steps(1);  // staged this frame
  s.w->input().set_key(Key::L, false);
  s.steps(89);
  EXPECT_EQ(cv.get(lcp), stock);
  s.steps(1);
  EXPECT_EQ(cv.get(lcp), stock + 1);
}

TEST(Garrison, AimsAtTheLandingPartyAndFiresOnceForEachKindInRange) {
  Sea s;
  s.marines_ashore();
  s.press(Key::L);
  Instance& g = *s.w->first(oMarineGarrison);
  s.w->spawn(oAiMarines, g.x + 60, g.y);
  s.w->spawn(oAiLcpMarines, g.x, g.y - 80);
  s.w->spawn(oZero, g.x - 50, g.y, -10);
  const auto before = s.w->made(oMarinesBullet);
  s.steps(61);
  EXPECT_NEAR(g.angle, 90, 1e-9);
  const auto fired = s.w->made(oMarinesBullet) - before;
  EXPECT_EQ(fired % 2, 0u);
  EXPECT_GE(fired, 2u);
  for (Instance* b : s.w->all_of(oMarinesBullet)) {
    EXPECT_EQ(b->speed, 4);
    EXPECT_NEAR(b->direction, 90, 1e-9);
  }
  // The machine gun at the zero.
  ASSERT_GE(s.w->made(oUS_aamg), 1u);
}

TEST(MarinesBullet, EachTargetTakesItsHitsAndLeavesItsWreck) {
  const SpriteRef sFuelTank{"sFuelTank"};
  struct Case {
    KindRef target;
    int hits_to_kill;
    KindRef leaves;
    int left;
  };
  const Case cases[] = {{oAiMarines, 4, oAiMarinesDest, 3}, {oAiLcpMarines, 4, oAiMarinesDest, 3},
                        {oArmyCamp, 4, oTargetDest, 1},     {oFuelTank, 4, oTargetDest, 1},
                        {oAA_gun, 5, oTargetDest, 1},       {oAA_dualgun, 5, oTargetDest, 1},
                        {oAA_triplegun, 5, oTargetDest, 1}, {oTower, 5, oTargetDest, 1},
                        {oBunker, 10, oTargetDest, 1},      {oCoastGun, 10, oTargetDest, 1},
                        {oArmor, 10, oTargetDest, 1}};
  for (const Case& c : cases) {
    Sea s;
    // A landing party stands ashore: in the water it would take to its craft.
    if (c.target == oAiLcpMarines) s.w->spawn(oIslandTerrain, 2400, 1200, 1);
    Instance* t = s.w->spawn(c.target, 2400, 1200, -1);
    (*t)[hp] = 100;
    t->speed = 0;
    // Where a kind's art is still to come it has no box to be hit by: lend it one.
    if (!s.w->has_box(*t)) t->sprite = SpriteRef("sMarines");
    if (c.target == oFuelTank) t->frame = 2;
    const SpriteRef look = t->sprite;
    const auto before = s.w->count(c.leaves);
    int hits = 0;
    while (!t->removed() && hits < 20) {
      s.w->spawn(oMarinesBullet, t->x, t->y, -2);
      s.steps(1);
      ++hits;
      if (!t->removed()) t->speed = 0;
    }
    EXPECT_EQ(hits, c.hits_to_kill) << c.target.name();
    EXPECT_EQ(s.w->count(oMarinesBullet), 0) << c.target.name();
    ASSERT_EQ(s.w->count(c.leaves) - before, c.left) << c.target.name();
    if (c.leaves == oTargetDest) {
      const Instance* d = s.w->all_of(oTargetDest).back();
      EXPECT_EQ(d->sprite, look) << c.target.name();
      EXPECT_EQ(d->depth, -3) << c.target.name();
      if (c.target == oFuelTank) {
        EXPECT_EQ(d->frame, 2);
      }
    }
  }
}

TEST(MarinesDest, FadesOutOver200Frames) {
  Sea s;
  Instance* d = s.w->spawn(oMarinesDest, 2400, 800, -2);
  s.steps(199);
  EXPECT_FALSE(d->removed());
  s.steps(2);
  EXPECT_EQ(s.w->count(oMarinesDest), 0);
}

}  // namespace
