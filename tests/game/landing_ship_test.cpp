// SPDX-License-Identifier: GPL-3.0-or-later
// The landing ship and the landing force it puts ashore: the ship's six launches at
// 480-frame intervals near a flag point, its approach and its gun, its refusal of a
// place that is not open sea, its wreck; the landing craft making for the flag point
// and beaching, the landing party walking on, taking to the water again as a craft,
// retaking the player's flag and standing there as the enemy's garrison.
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;

namespace {

const Field marines{"marines"};
const Field landed{"landed"};
const Field scaling{"scaling"};

// The open sky of "rTestSky", with the land and flag points a test lays out.
struct Shore : mvtest::Sky {
  // A square of island ground centred on (x, y), `half` across each way, bare.
  void land(double x, double y, double half) {
    for (double dx = -half; dx <= half; dx += 64)
      for (double dy = -half; dy <= half; dy += 64) w->spawn(oIslandTerrain, x + dx, y + dy, 1);
    for (Instance* p : w->all_instances())
      if (p->kind != oIslandTerrain && p->kind != KindRef{"oIslandGreen"} &&
          std::abs(p->x - x) < half + 200 && std::abs(p->y - y) < half + 200 &&
          !w->registry().is_a(p->kind, oFlags) && p->kind != oLandingShip && p->kind != oTriple_aa)
        w->remove(*p);
  }
};

}  // namespace

TEST(LandingShip, LaunchesSixCraftAheadOfItsBowAt480FrameIntervalsThenShowsItselfEmptyAndSteamsAway) {
  // A flag point alone on open water, so that nothing stands in the ship's way.
  Shore s;
  s.w->spawn(oCaptureFlag, 2400, 1600, -4);
  Instance& ship = *s.w->spawn(oLandingShip, 2400, 2100, 0);
  const InstanceId ship_id = ship.id;
  EXPECT_EQ(ship.get(marines), 6);
  EXPECT_EQ(ship.frame, 0);
  EXPECT_EQ(s.w->count(oTriple_aa), 1);
  EXPECT_EQ(s.w->count(oLST_enters), 1);
  std::vector<int> launched_at;
  for (int frame = 1; frame <= 3200 && launched_at.size() < 6; ++frame) {
    const auto before = s.w->made(oJapLCP);
    // Launches come before the ship's way in a frame: its bow where it lay.
    const Point bow = offset(ship.x, ship.y, 192, ship.angle);
    const double off_flag = s.w->edge_distance(ship, oFlags);
    s.steps(1);
    if (s.w->made(oJapLCP) == before) continue;
    launched_at.push_back(frame);
    // Ahead of the bow, at the ship's depth.
    const Instance* craft = s.w->all_of(oJapLCP).back();
    EXPECT_LT(point_distance(craft->x, craft->y, bow.x, bow.y), 1.5);
    EXPECT_EQ(craft->depth, ship.depth);
    EXPECT_EQ(ship.frame, launched_at.size() < 6 ? 0 : 1);
    // From the second on it has closed on the flag point to 160 and lies there, its gun
    // 68 astern.
    if (launched_at.size() < 2) continue;
    EXPECT_NEAR(off_flag, 160, 1.01);
    const Instance* gun = s.w->first(oTriple_aa);
    ASSERT_NE(gun, nullptr);
    const Point astern = offset(ship.x, ship.y, -68, ship.angle);
    EXPECT_NEAR(gun->x, astern.x, 1e-6);
    EXPECT_NEAR(gun->y, astern.y, 1e-6);
  }
  ASSERT_EQ(launched_at.size(), 6u);
  EXPECT_LE(launched_at[0], 60);
  for (size_t i = 1; i < launched_at.size(); ++i) EXPECT_EQ(launched_at[i] - launched_at[i - 1], 480) << i;
  EXPECT_EQ(ship.get(marines), 0);
  EXPECT_EQ(ship.frame, 1);
  // Empty, it makes for the nearest edge (the bottom, 1,260 off) and is gone with its gun
  // once wholly outside: a landing ship's place is free for the next.
  double farthest_down = ship.y;
  for (int i = 0; i < 2000 && s.w->find(ship_id); ++i) {
    farthest_down = std::max(farthest_down, ship.y);
    s.steps(1);
  }
  EXPECT_EQ(s.w->find(ship_id), nullptr);
  EXPECT_EQ(s.w->count(oLandingShip), 0);
  EXPECT_EQ(s.w->count(oTriple_aa), 0);
  EXPECT_EQ(s.w->count(oLandingShipDest), 0);
  EXPECT_GT(farthest_down, s.w->room_height());
}

TEST(LandingShip, LaunchesNothingFartherThan400FromAFlagPointAndLiesStillWithNone) {
  Shore s;
  Instance& ship = *s.w->spawn(oLandingShip, 2400, 1600, 0);
  s.steps(600);
  EXPECT_EQ(ship.x, 2400);
  EXPECT_EQ(ship.y, 1600);
  EXPECT_EQ(s.w->made(oJapLCP), 0u);
  // A flag point far off: it sails for it, and launches only once within 400.
  s.land(2400, 400, 64);
  s.w->spawn(oCaptureFlagUS, 2400, 400, -4);
  for (int frame = 0; frame < 1200; ++frame) {
    const double d = s.w->edge_distance(ship, oFlags);
    const auto before = s.w->made(oJapLCP);
    s.steps(1);
    if (s.w->made(oJapLCP) > before) {
      EXPECT_LE(d, 401) << "launched at " << d;
      break;
    }
  }
  EXPECT_EQ(s.w->made(oJapLCP), 1u);
  EXPECT_LT(ship.y, 1600);
}

TEST(LandingShip, OneThatComesWhereTheSeaIsNotOpenIsGoneWithItsGunAndRaisesNoAlert) {
  Shore s;
  s.land(2400, 1600, 128);
  s.w->spawn(oLandingShip, 2400, 1600, 0);
  s.steps(1);
  EXPECT_EQ(s.w->count(oLandingShip), 0);
  EXPECT_EQ(s.w->count(oTriple_aa), 0);
  EXPECT_EQ(s.w->made(oLST_enters), 0u);
  // And another alert showing keeps its alert off, not the ship.
  s.w->spawn(oRecaptureFlag, 400, 166, -100);
  s.w->spawn(oLandingShip, 1000, 1600, 0);
  EXPECT_EQ(s.w->count(oLandingShip), 1);
  EXPECT_EQ(s.w->made(oLST_enters), 0u);
}

TEST(LandingShip, SinksLadenOrEmptyIntoItsWreckWhichPutsOutLifeboatsAndFades) {
  for (double shown : {0.0, 1.0}) {
    Shore s;
    Instance& ship = *s.w->spawn(oLandingShip, 2400, 1600, 0);
    ship.frame = shown;
    const double angle = ship.angle;
    // Deck-gun shells, 15 apiece and the blast of each 25 more: the third sinks it.
    int shells = 0;
    while (!ship.removed() && shells < 10) {
      s.w->spawn(oDeckGunBullet, ship.x, ship.y, -1);
      s.steps(1);
      ++shells;
    }
    EXPECT_EQ(shells, 3);
    EXPECT_EQ(s.w->count(oTriple_aa), 0);
    Instance* wreck = s.w->first(oLandingShipDest);
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->frame, shown);
    EXPECT_EQ(wreck->angle, angle);
    EXPECT_EQ(wreck->sprite, SpriteRef("sLandingShip"));
    s.steps(90);
    EXPECT_LE(s.w->made(oLifeboatShip), 8u);
    for (const Instance* boat : s.w->all_of(oLifeboatShip)) {
      EXPECT_LE(std::abs(boat->x - 2400), 96);
      EXPECT_LE(std::abs(boat->y - 1600), 24);
    }
    s.steps(310);
    EXPECT_EQ(s.w->count(oLandingShipDest), 0);
  }
}

TEST(LandingForce, ACraftMakesForTheFlagAndLandsItsPartyWhichStandsThereAsGarrison) {
  Shore s;
  s.land(2400, 1600, 192);
  Instance& flag = *s.w->spawn(oCaptureFlagUS, 2400, 1600, -4);
  Instance& craft = *s.w->spawn(oJapLCP, 2400, 2200, 0);
  s.steps(1);
  EXPECT_NEAR(craft.direction, 90, 1e-6);
  EXPECT_EQ(craft.speed, 1);
  // Nothing hurts it afloat.
  s.w->spawn(oPlaneBullet, craft.x, craft.y, -2);
  s.w->spawn(oMarinesBullet, craft.x, craft.y, -2);
  s.steps(1);
  EXPECT_EQ(craft.get(hp), 100);
  for (int i = 0; i < 1000 && !craft.removed(); ++i) s.steps(1);
  ASSERT_EQ(s.w->count(oAiLcpMarines), 1);
  Instance& party = *s.w->first(oAiLcpMarines);
  EXPECT_EQ(party.depth, -2);
  EXPECT_TRUE(s.w->point_test(oIslandTerrain, party.x, party.y));
  // It walks on, takes the flag back on the way, and digs in beside it.
  for (int i = 0; i < 1000 && party.kind == oAiLcpMarines && !party.removed(); ++i) s.steps(1);
  EXPECT_EQ(party.kind, oAiMarines);
  EXPECT_LT(s.w->edge_distance(party, oFlags), 16);
  EXPECT_EQ(flag.kind, oCaptureFlag);
  EXPECT_EQ(party.speed, 0);
}

TEST(LandingForce, APartyWhoseWayCrossesWaterTakesToItsCraftAgainAndLandsAgain) {
  Shore s;
  s.land(1600, 1600, 128);
  s.land(2400, 1600, 128);
  s.w->spawn(oCaptureFlag, 2400, 1600, -4);
  Instance& party = *s.w->spawn(oAiLcpMarines, 1600, 1600, -2);
  party[hp] = 40;
  // Into the water between the two islands: a craft with its strength back.
  for (int i = 0; i < 1000 && party.kind == oAiLcpMarines; ++i) s.steps(1);
  EXPECT_EQ(party.kind, oJapLCP);
  EXPECT_EQ(party.get(hp), 100);
  EXPECT_EQ(party.sprite, SpriteRef("sJapLCP"));
  EXPECT_FALSE(s.w->point_test(oIslandTerrain, party.x, party.y));
  // And over the far beach, a party again.
  for (int i = 0; i < 1000 && !party.removed(); ++i) s.steps(1);
  ASSERT_EQ(s.w->count(oAiLcpMarines), 1);
  EXPECT_GT(s.w->first(oAiLcpMarines)->x, 2400 - 128 - 64 - 12);
}

TEST(LandingForce, TheCraftAndThePartyFireTheirMachineGunAtAircraftWithin128) {
  for (KindRef unit : {oJapLCP, oAiLcpMarines}) {
    for (double gap : {120.0, 136.0}) {
      Shore s;
      if (unit == oAiLcpMarines) s.land(2400, 1600, 64);
      Instance& u = *s.w->spawn(unit, 2400, 1600, unit == oAiLcpMarines ? -2 : 0);
      Instance& plane = mvtest::hold_still(*s.w, *s.w->spawn(oF4F, 2400, 1200, -5));
      plane.y += s.w->edge_distance(u, oAllied_planes) - gap;
      s.steps(31);
      EXPECT_EQ(s.w->made(oAA_mg), gap < 128 ? 1u : 0u) << unit.name() << " gap " << gap;
    }
  }
}

TEST(LandingForce, APartyDigsInAtItsCheckOnlyWithin16OfAFlagPoint) {
  for (double gap : {15.5, 16.5}) {
    Shore s;
    s.land(2400, 1600, 128);
    const Instance& flag = *s.w->spawn(oCaptureFlag, 2400, 1600, -4);
    Instance& party = *s.w->spawn(oAiLcpMarines, 2400, 1400, -2);
    party.y -= gap - s.w->edge_distance(party, oFlags);
    const Point at{party.x, party.y};
    for (int frame = 0; frame < 31; ++frame) {
      party.x = at.x;
      party.y = at.y;
      s.steps(1);
    }
    EXPECT_EQ(party.kind, gap < 16 ? oAiMarines : oAiLcpMarines) << "gap " << gap;
    EXPECT_EQ(flag.kind, oCaptureFlag);
  }
}

TEST(LandingShip, ALadenShipWhoseFlagIsBeyondItsReachGoesForTheNextItCanReach) {
  Shore s;
  // The nearest flag point deep inland, 600 from its beaches; the next on an islet.
  s.land(2200, 1600, 600);
  Instance& inland = *s.w->spawn(oCaptureFlag, 2200, 1600, -4);
  s.land(4400, 300, 64);
  Instance& islet = *s.w->spawn(oCaptureFlag, 4400, 300, -4);
  Instance& ship = *s.w->spawn(oLandingShip, 3600, 1600, 0);
  ship.angle = ship.direction = 180;
  ASSERT_LT(point_distance(ship.x, ship.y, inland.x, inland.y),
            point_distance(ship.x, ship.y, islet.x, islet.y));
  double launched_off = -1;
  for (int frame = 0; frame < 4000 && launched_off < 0; ++frame) {
    const double off = s.w->edge_distance(ship, oFlags);
    const auto before = s.w->made(oJapLCP);
    s.steps(1);
    if (s.w->made(oJapLCP) > before) launched_off = off;
  }
  ASSERT_GE(launched_off, 0) << "no craft launched; the ship lies at (" << ship.x << ", " << ship.y << ")";
  EXPECT_LE(launched_off, 401);
  EXPECT_LT(point_distance(ship.x, ship.y, islet.x, islet.y),
            point_distance(ship.x, ship.y, inland.x, inland.y));
}

TEST(LandingForce, ASecondPartyMakesForAnotherFlagOfThePlayersNotTheOneTheFirstTook) {
  Shore s;
  s.land(2000, 1600, 192);
  s.land(2900, 1600, 192);
  Instance& near = *s.w->spawn(oCaptureFlagUS, 2000, 1600, -4);
  Instance& far = *s.w->spawn(oCaptureFlagUS, 2900, 1600, -4);
  auto land_a_party = [&] {
    Instance& craft = *s.w->spawn(oJapLCP, 1400, 1600, 0);
    const InstanceId id = craft.id;
    for (int i = 0; i < 4000; ++i) {
      s.steps(1);
      const Instance* u = s.w->find(id);
      if (!u && s.w->count(oAiLcpMarines) == 0) break;
      if (u && u->kind == oAiMarines) break;
    }
  };
  land_a_party();
  EXPECT_EQ(near.kind, oCaptureFlag);
  EXPECT_EQ(far.kind, oCaptureFlagUS);
  land_a_party();
  EXPECT_EQ(far.kind, oCaptureFlag);
  ASSERT_EQ(s.w->count(oAiMarines), 2);
  int by_far = 0;
  for (const Instance* g : s.w->all_of(oAiMarines)) by_far += point_distance(g->x, g->y, far.x, far.y) < 64;
  EXPECT_EQ(by_far, 1);
}
