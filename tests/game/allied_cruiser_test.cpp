// SPDX-License-Identifier: GPL-3.0-or-later
// The allied light cruiser: where it may come in, what sinks it and what it leaves, how
// it hunts enemy ships and stands off from them carrying its guns, and how its guns aim
// and fire. Also the wrecks of both allied hulls.
#include <cmath>
#include <string>

#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::hold_still;
using mvtest::Sky;

namespace {

const Field scaling{"scaling"};
const Field* const kGunFields[4] = {&gun1, &gun2, &gun3, &gun4};
const double kStations[4] = {58, 36, -48, -70};
const KindRef kGunKinds[4] = {oUS_lightgun, oUS_dual_aa, oUS_dual_aa, oUS_lightgun};
const SpriteRef sAiCarrier{"sAiCarrier"};

// The open sky of the test room, the radio quiet: the only random numbers a frame draws
// are those of what a test places.
struct Sea : Sky {
  Sea() { w->set_global("planechatter", std::string("OFF")); }
  Instance& cruiser(double x, double y, double angle = 0) {
    Instance* cl = w->spawn(oUS_CL, x, y, 0);
    cl->angle = cl->direction = angle;
    return *cl;
  }
  // Enemy ships that lie where they are put: a warship without its main gun makes no
  // way, a carrier without aircraft aboard none either; none of their timers runs.
  Instance& warship(KindRef k, double x, double y) {
    Instance& s = hold_still(*w, *w->spawn(k, x, y, 0));
    if (Instance* g = w->find(s.ref(gun1))) w->remove(*g);
    return s;
  }
  Instance& carrier(double x, double y) {
    Instance& cv = hold_still(*w, *w->spawn(oAiCarrier, x, y, 0));
    cv.sprite = sAiCarrier;  // the light carrier, 220 long
    cv[planes] = 0;
    return cv;
  }
};

int allied_guns(World& w) { return w.count(oUS_lightgun) + w.count(oUS_dual_aa); }

// A projectile laid on the hull, hitting it at the next frame: a torpedo already running.
void strike(World& w, const Instance& hull, KindRef by) {
  Instance* p = w.spawn(by, hull.x + 10, hull.y, -2);
  if (!p->sprite) p->sprite = SpriteRef{"sTorpedo"};
  (*p)[scaling] = 0.4;  // done dropping
  p->speed = by == oAiTorpedo || by == oG4M_Torpedoes ? 2 : 0;
  p->direction = p->angle = 0;
}

TEST(AlliedCruiser, OneComingInWhereTheSeaIsNotOpenIsGoneWithoutItsGuns) {
  Sea s;
  s.w->spawn(oIslandTerrain, 2000, 1500, 1);
  s.w->spawn(oUS_CL, 2000, 1500, 0);
  EXPECT_EQ(s.w->count(oUS_CL), 0);
  EXPECT_EQ(allied_guns(*s.w), 0);
  // In open water it comes with its four guns, on deck.
  Instance& cl = s.cruiser(3000, 1500);
  for (int i = 0; i < 4; ++i) {
    const Instance* g = s.w->find(cl.ref(*kGunFields[i]));
    ASSERT_NE(g, nullptr) << "gun" << i + 1;
    EXPECT_EQ(g->kind, kGunKinds[i]);
    EXPECT_EQ(g->depth, -1);
  }
}

TEST(AlliedCruiser, TenShellsOrFourFighterTorpedoesOrOneBomberTorpedoSinkIt) {
  struct Case {
    KindRef by;
    int hits;
    KindRef burst;
  };
  for (const Case& c :
       {Case{oBigGunBullet, 10, oExplosion}, Case{oCL_bullet, 7, oExplosion}, Case{oBB_bullet, 5, oExplosion},
        Case{oAiTorpedo, 4, oTorpedoExplosion}, Case{oG4M_Torpedoes, 1, oTorpedoExplosion}}) {
    Sea s;
    Instance& cl = s.cruiser(2000, 1500, 30);
    s.steps(1);
    const InstanceId id = cl.id;
    for (int i = 1; i <= c.hits; ++i) {
      ASSERT_NE(s.w->find(id), nullptr) << c.by.name() << " sank it by hit " << i - 1;
      strike(*s.w, cl, c.by);
      s.steps(1);
      EXPECT_EQ(s.w->made(c.burst), static_cast<std::uint64_t>(i)) << c.by.name();
    }
    EXPECT_EQ(s.w->find(id), nullptr) << c.by.name();
    const Instance* wreck = s.w->first(oUS_CL_dest);
    ASSERT_NE(wreck, nullptr) << c.by.name();
    EXPECT_DOUBLE_EQ(wreck->angle, 30);
    EXPECT_DOUBLE_EQ(wreck->x, 2000);
    EXPECT_EQ(wreck->sprite, SpriteRef{"sUS_CL"});
    EXPECT_EQ(allied_guns(*s.w), 0) << c.by.name() << ": its guns outlived it";
    EXPECT_EQ(s.w->count(c.by), 0) << c.by.name() << " not spent on the hull";
  }
}

TEST(AlliedCruiser, ATorpedoNotYetRunningIsLostOnTheHull) {
  Sea s;
  Instance& cl = s.cruiser(2000, 1500);
  s.steps(1);
  for (KindRef k : {oAiTorpedo, oG4M_Torpedoes}) {
    strike(*s.w, cl, k);
    s.w->first(k)->speed = 0;
    (*s.w->first(k))[scaling] = 0.8;  // still dropping
    s.steps(1);
    EXPECT_EQ(s.w->count(k), 0) << k.name();
  }
  EXPECT_EQ(cl.get(hp), 100);
  EXPECT_EQ(s.w->made(oTorpedoExplosion), 0u);
}

// The hunt, by the edge distances to an enemy carrier to the east and an enemy warship
// to the west (0: none): a step a frame toward the nearer, none within 160 of either,
// and none while no enemy ship is afloat.
TEST(AlliedCruiser, HuntsTheNearerEnemyShipAndStandsOffWithin160OfEither) {
  enum Goes { Holds, East, West };
  struct Case {
    double carrier_gap, warship_gap;
    Goes goes;
  };
  const Case cases[] = {{150, 400, Holds}, {400, 150, Holds}, {0, 300, West}, {300, 0, East},
                        {900, 600, West},  {600, 900, East},  {0, 0, Holds},  {0, 100, Holds}};
  for (const Case& c : cases) {
    Sea s;
    const std::string name =
        "carrier at " + std::to_string(c.carrier_gap) + ", warship at " + std::to_string(c.warship_gap);
    Instance& cl = s.cruiser(2400, 1500);
    if (c.carrier_gap) s.carrier(2400 + 80 + 110 + c.carrier_gap, 1500);
    if (c.warship_gap) s.warship(oAi_CL, 2400 - 80 - 80 - c.warship_gap, 1500);
    if (c.carrier_gap) {
      ASSERT_NEAR(s.w->edge_distance(cl, oAiCarrier), c.carrier_gap, 1) << name;
    }
    if (c.warship_gap) {
      ASSERT_NEAR(s.w->edge_distance(cl, oAiWarships), c.warship_gap, 1) << name;
    }
    s.steps(30);
    const double dx = cl.x - 2400;
    EXPECT_EQ(cl.y, 1500) << name;
    EXPECT_NEAR(dx, c.goes == Holds ? 0 : c.goes == East ? 30 : -30, 1e-6) << name;
    EXPECT_DOUBLE_EQ(cl.angle, cl.direction) << name;
  }
}

TEST(AlliedCruiser, ClosesTo160WithItsGunsOnStationAndMakesNoWayWithoutItsLightGuns) {
  Sea s;
  Instance& cl = s.cruiser(1000, 1000);
  s.warship(oDD, 1700, 1600);
  s.steps(900);
  EXPECT_LE(s.w->edge_distance(cl, oAiWarships), 160);
  EXPECT_GT(s.w->edge_distance(cl, oAiWarships), 158);
  EXPECT_GE(s.w->made(oWake), 100u) << "it laid a wake on the way";
  for (int i = 0; i < 4; ++i) {
    const Instance* g = s.w->find(cl.ref(*kGunFields[i]));
    ASSERT_NE(g, nullptr);
    const Point at = offset(cl.x, cl.y, kStations[i], cl.angle);
    EXPECT_NEAR(g->x, at.x, 1e-6) << "gun" << i + 1;
    EXPECT_NEAR(g->y, at.y, 1e-6) << "gun" << i + 1;
  }
  // Far off, with its bow gun gone it still steams on its stern gun; with both gone it
  // lies still.
  Instance& far = s.cruiser(4000, 3000);
  s.steps(1);
  s.w->remove(*s.w->find(far.ref(gun1)));
  Point was{far.x, far.y};
  s.steps(20);
  EXPECT_NEAR(point_distance(was.x, was.y, far.x, far.y), 20, 1e-6);
  s.w->remove(*s.w->find(far.ref(gun4)));
  s.steps(1);
  was = {far.x, far.y};
  s.steps(20);
  EXPECT_EQ(far.x, was.x);
  EXPECT_EQ(far.y, was.y);
}

// Both in reach, the warship takes the aim; each firing rolls 1 in 6 for the carrier and
// again for the warship, every shell along the aim. A copy of the battle's generator
// tells which rolls come up.
TEST(AlliedCruiser, ALightGunAimsAtTheWarshipAndRollsOnceForEachShipInReach) {
  Sea s;
  Instance& gun = *s.w->spawn(oUS_lightgun, 2000, 1500, -1);
  s.carrier(2000, 1500 - 180);
  s.warship(oDD, 2000 + 200, 1500);
  s.steps(1);
  EXPECT_NEAR(gun.angle, 0, 1e-9) << "the warship, east, wins the aim";
  Random copy = s.w->random();
  std::uint64_t shots = 0;
  for (int firing = 0; firing < 60; ++firing) {
    s.w->set_timer(gun, 0, 1);
    const auto carrier_roll = copy.irandom(0, 5);
    const auto warship_roll = copy.irandom(0, 5);
    shots += (carrier_roll == 0) + (warship_roll == 0);
    s.steps(1);
    for (Instance* b : s.w->all_of(oDeckGunBullet)) {
      EXPECT_NEAR(b->direction, 0, 1e-9);
      EXPECT_DOUBLE_EQ(b->angle, b->direction);
      EXPECT_DOUBLE_EQ(b->speed, 4);
      s.w->remove(*b);
    }
  }
  EXPECT_EQ(s.w->made(oDeckGunBullet), shots);
  EXPECT_TRUE(mvtest::same_draws(copy, s.w->random())) << "two rolls a firing, no more";
  // With only the carrier in reach, the gun turns to it and rolls once.
  s.w->remove(*s.w->first(oDD));
  s.steps(1);
  EXPECT_NEAR(gun.angle, 90, 1e-9);
  copy = s.w->random();
  s.w->set_timer(gun, 0, 1);
  copy.irandom(0, 5);
  s.steps(1);
  EXPECT_TRUE(mvtest::same_draws(copy, s.w->random()));
}

TEST(AlliedCruiser, AnAntiAircraftGunTracksEnemyAircraftAnywhereButFiresOnlyWithin256) {
  struct Case {
    KindRef gun;
    double gap;
    int shells_in_120;
  };
  for (const Case& c :
       {Case{oUS_dual_aa, 1000, 0}, Case{oUS_dual_aa, 200, 6}, Case{oUS_aa, 1000, 0}, Case{oUS_aa, 200, 4}}) {
    Sea s;
    Instance& gun = *s.w->spawn(c.gun, 2000, 1500, -1);
    hold_still(*s.w, *s.w->spawn(oZero, 2000, 1500 + c.gap, -5));
    s.steps(120);
    EXPECT_NEAR(gun.angle, 270, 1e-9) << c.gun.name();
    EXPECT_EQ(s.w->made(oCarrierAA_bullet), static_cast<std::uint64_t>(c.shells_in_120))
        << c.gun.name() << " at " << c.gap;
  }
}

// Both allied wrecks: a smoke plume at once, lifeboats 60 frames after the sinking, at
// most as many as the hull's crew fills, and gone in 200.
TEST(AlliedWrecks, PutOutTheirLifeboatsAfter60FramesAndFadeIn200) {
  struct Case {
    KindRef hull, wreck;
    int max_boats;
  };
  for (const Case& c : {Case{oUS_CL, oUS_CL_dest, 10}, Case{oUS_cvl, oUS_cvl_dest, 20}}) {
    int most = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      Sky s(nullptr, seed);
      Instance* hull = s.w->spawn(c.hull, 2000, 1500, 0);
      (*hull)[hp] = 1;
      strike(*s.w, *hull, oAiTorpedo);
      s.steps(1);
      Instance* wreck = s.w->first(c.wreck);
      ASSERT_NE(wreck, nullptr) << c.hull.name();
      EXPECT_EQ(s.w->count(oLargeSmokeUp), 1);
      EXPECT_EQ(wreck->blend, (Color{64, 64, 64}));
      const InstanceId id = wreck->id;
      s.steps(59);
      EXPECT_EQ(s.w->count(oLifeboatShip), 0);
      s.steps(1);
      const int boats = s.w->count(oLifeboatShip);
      EXPECT_LE(boats, c.max_boats);
      most = std::max(most, boats);
      for (Instance* b : s.w->all_of(oLifeboatShip)) {
        EXPECT_LE(std::fabs(b->x - 2000), 96);
        EXPECT_LE(std::fabs(b->y - 1500), 24);
      }
      s.steps(139);
      EXPECT_NE(s.w->find(id), nullptr) << c.wreck.name();
      s.steps(1);
      EXPECT_EQ(s.w->find(id), nullptr) << c.wreck.name();
    }
    EXPECT_GT(most, c.max_boats / 2) << c.wreck.name() << " never put out many boats";
  }
}

}  // namespace
