// SPDX-License-Identifier: GPL-3.0-or-later
// What the island defences' shots take from each thing they hit, and what a deck-gun
// shell takes from each defence: hit by hit, down to the hit that destroys it.
#include <cmath>
#include <string>

#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::hold_still;
using mvtest::Sky;

namespace {

// The open sky of the test room, the radio quiet.
struct Sea : Sky {
  Sea() { w->set_global("planechatter", std::string("OFF")); }
  // The victim at full hp, where nothing else will touch it. Marines stand ashore:
  // in the water they would take to their landing craft.
  Instance& victim(KindRef k, double x, double y) {
    if (k == oMarines) w->spawn(oIslandTerrain, x, y, 1);
    Instance& v = hold_still(*w, *w->spawn(k, x, y, 0));
    v[hp] = 100;
    return v;
  }
};

// Shots laid on the victim one a frame until it is gone: the hp left after each, and the
// number of hits it took.
struct Hits {
  std::vector<double> hp_after;
  int to_destroy = 0;
};
Hits hit_until_gone(Sea& s, Instance& v, KindRef shot, double depth, int most) {
  Hits h;
  const KindRef kind = v.kind;
  const InstanceId id = v.id;
  for (int i = 1; i <= most; ++i) {
    Instance* p = s.w->spawn(shot, v.x, v.y, depth);
    p->speed = 0;
    s.steps(1);
    const Instance* still = s.w->find(id);
    if (!still || still->kind != kind) {
      h.to_destroy = i;
      return h;
    }
    h.hp_after.push_back(still->get(hp));
  }
  return h;
}

TEST(DefenceShots, EachShotTakesItsDamageFromEachThingItHits) {
  struct Case {
    const char* what;
    KindRef shot;
    KindRef victim;
    double damage;
    int hits;  // from 100 to destroyed
  };
  const Case cases[] = {
      {"a bunker's, a tower's or armour's machine gun on marines", oLandMg, oMarines, 25, 4},
      {"the machine gun on a landing craft", oLandMg, oLCP, 10, 10},
      {"a coast gun's shell on the carrier", oBigGunBullet, oCarrier, 5, 20},
      {"a coast gun's shell on a landing craft", oBigGunBullet, oLCP, 25, 4},
      {"a coast gun's shell on an allied cruiser", oBigGunBullet, oUS_CL, 10, 10},
      {"a coast gun's shell on the escort carrier", oBigGunBullet, oUS_cvl, 10, 10},
  };
  for (const Case& c : cases) {
    Sea s;
    Instance& v = s.victim(c.victim, 2000, 1600);
    const Hits h = hit_until_gone(s, v, c.shot, -1, 30);
    ASSERT_EQ(h.to_destroy, c.hits) << c.what;
    for (size_t i = 0; i < h.hp_after.size(); ++i)
      EXPECT_DOUBLE_EQ(h.hp_after[i], 100 - c.damage * static_cast<double>(i + 1))
          << c.what << ", hit " << i + 1;
    EXPECT_EQ(s.w->count(c.shot), 0) << c.what << ": every shot is spent on its hit";
  }
}

TEST(DefenceShots, AMachineGunShotHurtsNothingButMarinesAndLandingCraft) {
  // The other units of the player's side that a shot from the shore can cross.
  for (KindRef k : {oCarrier, oUS_CL, oUS_cvl, oMarineGarrison}) {
    Sea s;
    Instance& v = s.victim(k, 2000, 1600);
    Instance* p = s.w->spawn(oLandMg, v.x, v.y, -1);
    p->speed = 0;
    s.steps(2);
    EXPECT_DOUBLE_EQ(v.get(hp), 100) << k.name();
  }
}

TEST(DeckGunOnDefences, EachDefenceLosesItsShareAHitUntilItIsAWreck) {
  struct Case {
    KindRef defence;
    double damage;
    int hits;
  };
  const Case cases[] = {{oAA_gun, 100, 1},   {oAA_dualgun, 100, 1}, {oAA_triplegun, 100, 1},
                        {oArmyCamp, 100, 1}, {oFuelTank, 100, 1},   {oCoastGun, 50, 2},
                        {oTower, 50, 2},     {oBunker, 25, 4},      {oArmor, 25, 4}};
  for (const Case& c : cases) {
    Sea s;
    Instance* d = s.w->spawn(c.defence, 3000, 1000, -2);
    for (int n = 0; n < kTimerCount; ++n) s.w->set_timer(*d, n, 0);
    const Hits h = hit_until_gone(s, *d, oDeckGunBullet, -2, 10);
    ASSERT_EQ(h.to_destroy, c.hits) << c.defence.name();
    for (size_t i = 0; i < h.hp_after.size(); ++i)
      EXPECT_DOUBLE_EQ(h.hp_after[i], 100 - c.damage * static_cast<double>(i + 1))
          << c.defence.name() << ", hit " << i + 1;
    EXPECT_EQ(s.w->count(oTargetDest), 1) << c.defence.name();
  }
}

}  // namespace
