// SPDX-License-Identifier: GPL-3.0-or-later
// The enemy's guns and shells, the island defences, and the cargo ship.
#include <cmath>

#include "battle_control/battle_control.h"
#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::Battle;

namespace {

// A battle on an empty sea: the carrier, and what each test places.
struct Sea : Battle {
  Sea(const char* difficulty = nullptr) : Battle(3, "rTestSea", difficulty) {}
  // Places an instance so that its box lies `gap` units from the carrier's, straight above.
  Instance* above_carrier(KindRef k, double gap) {
    Instance& cv = carrier();
    Instance* p = w->spawn(k, cv.x, cv.y - 1000);
    p->y += w->edge_distance(*p, oCarrier) - gap;
    return p;
  }
};

TEST(EnemyGuns, MainGunsFireOnlyWithinTheirRange) {
  struct Case {
    KindRef gun, shell;
    bool fires;
  };
  const Case cases[] = {
      {oDD_gun, oBigGunBullet, false}, {oCL_gun, oCL_bullet, true}, {oBB_gun, oBB_bullet, true}};
  for (const Case& c : cases) {
    Sea s;
    Instance* gun = s.above_carrier(c.gun, 230);
    int shells = 0;
    for (int i = 0; i < 60 * 30; ++i) {
      s.steps(1);
      for (Instance* sh : s.w->all_of(c.shell)) {
        ++shells;
        s.w->remove(*sh);
      }
    }
    // 1 in 6 every 60 frames: about 5 in 30 checks.
    EXPECT_EQ(shells > 0, c.fires) << c.gun.name() << " fired " << shells;
    EXPECT_NEAR(gun->angle, c.fires ? 270 : 0, 1e-6);  // turned down at the carrier when in range
  }
}

TEST(EnemyGuns, AnAaGunTurnsAtAnyDistanceButFiresWithin256AndItsBurstsStand) {
  Sea s;
  Instance* gun = s.w->spawn(oDual_aa, 2000, 1000);
  Instance* plane = s.w->spawn(oF4F, 2000, 1600);  // far below
  plane->speed = 0;                                // holding still, and never shot down
  (*plane)[hp] = 1e9;
  s.steps(100);
  EXPECT_NEAR(gun->angle, 270, 1e-6);
  EXPECT_EQ(s.w->count(oAA_bullet) + s.w->count(oFlak), 0);
  plane->y = 1150;
  s.steps(200);
  EXPECT_GT(s.w->count(oFlak), 0);
  plane->x = -5000;  // gone from the sky over the gun; the bursts stay
  const int bursts = s.w->count(oFlak);
  s.steps(600);
  EXPECT_GE(s.w->count(oFlak), bursts);
}

TEST(EnemyGuns, ABattleshipShellSinksTheCarrierAndTheLoseBannerComes30FramesLater) {
  Sea s("EXTREME!");
  Instance& cv = s.carrier();
  cv[hp] = 15;
  Instance* shell = s.w->spawn(oBB_bullet, cv.x, cv.y);
  shell->speed = 0;
  s.steps(1);
  EXPECT_EQ(cv.kind, oCarrierDest);
  EXPECT_EQ(s.controller().timers[kDefeatTimer], 30 - 1 + 1);  // set after the wreck's 90
  s.steps(29);
  EXPECT_EQ(s.w->count(oMissionLose), 0);
  s.steps(1);
  EXPECT_EQ(s.w->count(oMissionLose), 1);
}

TEST(EnemyGuns, ShellsHurtALandingCraftBy25Or50) {
  struct Case {
    KindRef shell;
    double left;
  };
  for (const Case& c : {Case{oBigGunBullet, 75}, Case{oCL_bullet, 50}, Case{oBB_bullet, 50}}) {
    Sea s;
    Instance* craft = s.w->spawn(oLCP, 2000, 600);
    (*craft)[hp] = 100;
    s.w->spawn(c.shell, 2000, 600);
    s.steps(1);
    EXPECT_EQ(craft->get(hp), c.left) << c.shell.name();
  }
}

TEST(Defences, DeckGunHitsToDestroy) {
  struct Row {
    KindRef kind;
    int hits;
  };
  const Row table[] = {{oAA_gun, 1}, {oArmyCamp, 1}, {oFuelTank, 1}, {oCoastGun, 2},
                       {oTower, 2},  {oBunker, 4},   {oArmor, 4}};
  for (const Row& r : table) {
    Sea s;
    Instance* d = s.w->spawn(r.kind, 3000, 1000, -2);
    const InstanceId id = d->id;
    const double frame = d->frame;
    for (int i = 0; i < r.hits; ++i) {
      ASSERT_NE(s.w->find(id), nullptr) << r.kind.name() << " after " << i;
      s.w->spawn(oDeckGunBullet, 3000, 1000);
      s.steps(1);
    }
    EXPECT_EQ(s.w->find(id), nullptr) << r.kind.name();
    Instance* wreck = s.w->first(oTargetDest);
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->depth, -3);
    if (r.kind == oFuelTank) {
      EXPECT_EQ(wreck->frame, frame);  // the wreck keeps the tank's look
    }
  }
}

TEST(Defences, AnAaGunOverAnotherIsRemovedWithoutSandbags) {
  Sea s;
  s.w->spawn(oAA_gun, 3000, 1000, -2);
  EXPECT_EQ(s.w->count(oSandbags), 1);
  Instance* second = s.w->spawn(oAA_triplegun, 3004, 1000, -2);
  EXPECT_TRUE(second->removed());
  EXPECT_EQ(s.w->count(oSandbags), 1);
}

TEST(Defences, TheCoastGunAimsAtTheLastKindInRangeAndRollsOncePerKind) {
  Sea s;
  Instance& cv = s.carrier();
  Instance* gun = s.above_carrier(oCoastGun, 100);
  Instance* craft = s.w->spawn(oLCP, gun->x + 120, gun->y);
  (*craft)[hp] = 1e9;
  s.steps(1);
  EXPECT_NEAR(gun->angle, point_direction(gun->x, gun->y, craft->x, craft->y), 1e-6);
  int shells = 0, checks = 0;
  for (int i = 0; i < 30 * 60; ++i) {
    s.steps(1);
    for (Instance* sh : s.w->all_of(oBigGunBullet)) {
      if (sh->timers[0] != 89) continue;  // count each shell once, the frame it leaves
      ++shells;
      EXPECT_NEAR(sh->direction, gun->angle, 1e-6);
    }
    if (gun->timers[0] == 30) ++checks;
  }
  // Two kinds in range: two rolls of 1 in 6 per firing.
  EXPECT_NEAR(static_cast<double>(shells) / checks, 2.0 / 6, 0.12);
  (void)cv;
}

TEST(Defences, MachineGunShotsReach120Units) {
  Sea s;
  // Ashore: marines in the water would board their landing craft.
  s.w->spawn(oIslandTerrain, 3120, 1000, 1);
  Instance* m = s.w->spawn(oMarines, 3150, 1000);
  (*m)[hp] = 100;
  s.w->spawn(oBunker, 3000, 1000, -2);
  s.steps(60);
  // The marines stand 150 from the bunker's origin: shot at, never hit.
  EXPECT_EQ(m->get(hp), 100);
  m->x = 3090;
  s.steps(200);
  EXPECT_LT(m->get(hp), 100);
}

TEST(CargoShip, ItsGunRidesAheadOfTheBowAndLandRefusesIt) {
  Sea s;
  Instance* ship = s.w->spawn(oCargoShip, 2500, 2000);
  ASSERT_FALSE(ship->removed());
  Instance* gun = s.w->find(ship->ref(gun1));
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->kind, oDD_aa);
  EXPECT_NEAR(point_distance(ship->x, ship->y, gun->x, gun->y), 80, 1e-9);
  EXPECT_NEAR(point_direction(ship->x, ship->y, gun->x, gun->y), ship->angle, 1e-6);
  // On land it does not stay, nor does its gun.
  s.w->spawn(oIslandTerrain, 1000, 2000, 1);
  Instance* beached = s.w->spawn(oCargoShip, 1000, 2000);
  EXPECT_TRUE(beached->removed());
  EXPECT_EQ(s.w->count(oDD_aa), 1);
  // A running torpedo: 50, and the blast it raises 20 more; its gun goes down with it.
  Instance* t = s.w->spawn(oTorpedo, ship->x, ship->y);
  t->speed = 2;
  s.steps(3);
  EXPECT_EQ(ship->get(hp), 30);
  for (int i = 0; i < 2; ++i) {
    s.w->spawn(oDeckGunBullet, ship->x, ship->y);
    s.steps(25);
  }
  EXPECT_EQ(ship->kind, oCargoShipDest);
  EXPECT_EQ(s.w->count(oDD_aa), 0);
}

}  // namespace
