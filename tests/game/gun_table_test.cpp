// SPDX-License-Identifier: GPL-3.0-or-later
// Every gun of every side by the three numbers that make it: how far it reaches, how
// often it tries, and the odds that a try sends a shell. Each gun stands alone in the
// open sky with one still target, so the only random numbers a frame draws are the
// gun's own, and a copy of the battle's generator tells what each try should do.
#include <string>
#include <vector>

#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::hold_still;
using mvtest::same_draws;
using mvtest::Sky;

namespace {

struct GunCase {
  KindRef gun;
  KindRef target;  // what it shoots at, held still below it
  KindRef shell;   // what a shot spawns
  double range;    // fires while the target's edge distance is under this
  int period;      // frames between tries
  int odds;        // a try fires 1 time in this many; 1: every try
  // Ships with more than one gun mount draw which one fires, each as likely: the
  // mounts' places along the hull's heading. None: a gun of its own.
  std::vector<double> mounts = {};
  // The gun's firing timer; the hull's other clocks are held for the test.
  int timer = 0;
  int first = 0;               // frames to the first try, when not the period
  const char* hull = nullptr;  // the look, where it decides the guns
};

// Gun, target, shell, range, period, odds, and for ships their mounts and timers.
const GunCase kGuns[] = {
    // The island defences.
    {oAA_gun, oF4F, oAA_bullet, 256, 30, 1},
    {oAA_dualgun, oF4F, oAA_bullet, 256, 20, 1},
    {oAA_triplegun, oF4F, oAA_bullet, 256, 10, 1},
    {oCoastGun, oCarrier, oBigGunBullet, 192, 30, 6},
    {oCoastGun, oLCP, oBigGunBullet, 192, 30, 6},
    {oBunker, oMarines, oLandMg, 160, 30, 1},
    {oTower, oMarines, oLandMg, 160, 30, 1},
    {oArmor, oMarines, oLandMg, 128, 30, 1},
    // The enemy garrison's machine gun, its rifles held.
    {oAiMarines, oF4F, oAA_mg, 128, 30, 1, {}, 1},
    // The enemy's ships: main guns, anti-aircraft guns, and the carriers' own flak.
    {oDD_gun, oCarrier, oBigGunBullet, 224, 60, 6},
    {oCL_gun, oCarrier, oCL_bullet, 256, 60, 6},
    {oBB_gun, oCarrier, oBB_bullet, 304, 60, 6},
    {oDD_aa, oF4F, oAA_bullet, 256, 30, 1},
    {oDual_aa, oF4F, oAA_bullet, 256, 20, 1},
    {oTriple_aa, oF4F_cvl, oAA_bullet, 256, 10, 1},
    {oAiCarrier, oF4F, oAA_bullet, 256, 20, 1, {64, -64}, 1, 10, "sAiCarrier"},
    {oAiCarrier, oF4F, oAA_bullet, 256, 10, 1, {64, 48, -48, -64}, 1, 10, "sAiFleetCarrier"},
    // The allied cruiser's light gun, at a warship and at a carrier, and its flak.
    {oUS_lightgun, oDD, oDeckGunBullet, 224, 60, 6},
    {oUS_lightgun, oAiCarrier, oDeckGunBullet, 224, 60, 6},
    {oUS_dual_aa, oZero, oCarrierAA_bullet, 256, 20, 1},
    {oUS_aa, oZero, oCarrierAA_bullet, 256, 30, 1},
    // The escort carrier's flak, the player's carrier's, and the landing craft's machine gun.
    {oUS_cvl, oZero, oCarrierAA_bullet, 256, 20, 1, {64, -64}, 1},
    {oCarrier, oZero, oCarrierAA_bullet, 256, 10, 1, {64, 48, -48, -64}, 0},
    {oLCP, oZero, oUS_aamg, 128, 30, 1, {}, 2},
};

std::string name_of(const GunCase& c) {
  return std::string(c.gun.name()) + (c.hull ? std::string(" ") + c.hull : "") + " at " + c.target.name();
}

// The open sky, the radio quiet, one gun and its target straight below it.
struct Range : Sky {
  Instance* gun = nullptr;
  Instance* target = nullptr;
  Range(const GunCase& c, double gap) {
    w->set_global("planechatter", std::string("OFF"));
    target = &hold_still(*w, *w->spawn(c.target, 2000, 2600, 0));
    // A warship makes way only behind its main gun: without it, it lies where it is.
    if (c.target == oDD)
      if (Instance* g = w->find(target->ref(gun1))) w->remove(*g);
    if (c.target == oAiCarrier) (*target)[planes] = 0;
    (*target)[hp] = 1e9;  // never sunk or shot down by what it draws
    gun = w->spawn(c.gun, 2000, 1600, -1);
    if (c.hull) gun->sprite = SpriteRef(c.hull);
    // A hull or a soldier as a gun: none of its other clocks runs, only the firing one.
    for (int n = 0; n < kTimerCount; ++n)
      if (n != c.timer) w->set_timer(*gun, n, 0);
    if (c.gun == oAiCarrier || c.gun == oUS_cvl) (*gun)[planes] = 0;
    target->y -= w->edge_distance(*gun, c.target) - gap;
    // Marines stand ashore: in the water they would take to their landing craft.
    if (c.target == oMarines) w->spawn(oIslandTerrain, target->x, target->y, 1);
  }
};

// What the gun does over `tries` of its tries: the frames of them, counted from its
// making, and whether the shells each try sent are those the generator's draws call for.
struct Record {
  std::vector<int> tries;  // frames of the tries
  std::uint64_t shells = 0, expected = 0;
  bool draws_match = true;     // each try drew what it should and nothing more
  bool from_its_mount = true;  // each shell left from the mount its draw chose
};

Record watch(Range& r, const GunCase& c, int frames) {
  Record rec;
  World& w = *r.w;
  for (int f = 1; f <= frames; ++f) {
    Random before = w.random();
    const std::uint64_t made_before = w.made(c.shell);
    w.step();
    const std::uint64_t shot = w.made(c.shell) - made_before;
    const bool drew = !same_draws(before, w.random());
    if (!drew && shot == 0) continue;
    rec.tries.push_back(f);
    rec.shells += shot;
    if (c.odds > 1) {
      // One roll a try; a shell on 0. Main-gun shells draw nothing of their own.
      const bool fires = before.irandom(0, c.odds - 1) == 0;
      rec.expected += fires ? 1 : 0;
    } else {
      rec.expected += 1;
      if (!c.mounts.empty()) {
        const auto m = before.irandom(0, static_cast<std::int64_t>(c.mounts.size()) - 1);
        const Point at = offset(r.gun->x, r.gun->y, c.mounts[static_cast<size_t>(m)], r.gun->angle);
        // Where it left, or one frame of flight on from there; the mounts lie 16 or more apart.
        for (const Instance* s : w.all_of(c.shell))
          if (point_distance(s->x, s->y, at.x, at.y) > s->speed + 1e-6) rec.from_its_mount = false;
      }
      if (c.shell == oAA_bullet || c.shell == oCarrierAA_bullet) before.irandom(15, 90);  // its fuse
    }
    if (!same_draws(before, w.random())) rec.draws_match = false;
    for (Instance* s : w.all_of(c.shell)) w.remove(*s);
    for (KindRef burst : {oFlak, oCarrierFlak})
      for (Instance* b : w.all_of(burst)) w.remove(*b);
  }
  return rec;
}

TEST(GunTable, EachGunReachesItsRangeAndNoFurther) {
  for (const GunCase& c : kGuns) {
    {
      Range r(c, c.range - 1);
      ASSERT_DOUBLE_EQ(r.w->edge_distance(*r.gun, c.target), c.range - 1) << name_of(c);
      const Record rec = watch(r, c, (c.first ? c.first : c.period) + 2 * c.period);
      EXPECT_EQ(rec.tries.size(), 3u) << name_of(c) << ": just inside its range it tries";
    }
    {
      Range r(c, c.range);
      ASSERT_DOUBLE_EQ(r.w->edge_distance(*r.gun, c.target), c.range) << name_of(c);
      const Record rec = watch(r, c, 3 * c.period);
      EXPECT_TRUE(rec.tries.empty()) << name_of(c) << ": at its range it neither rolls nor fires";
      EXPECT_EQ(rec.shells, 0u) << name_of(c);
    }
  }
}

TEST(GunTable, EachGunTriesEveryPeriodFromItsMakingAndFiresAtItsOdds) {
  for (const GunCase& c : kGuns) {
    Range r(c, c.range / 2);
    const int tries = c.odds > 1 ? 60 : 8;
    const Record rec = watch(r, c, tries * c.period);
    ASSERT_EQ(rec.tries.size(), static_cast<size_t>(tries)) << name_of(c);
    const int first = c.first ? c.first : c.period;
    for (int i = 0; i < tries; ++i)
      EXPECT_EQ(rec.tries[i], first + i * c.period) << name_of(c) << ", try " << i;
    EXPECT_TRUE(rec.draws_match) << name_of(c) << ": a try draws its roll and nothing else";
    EXPECT_TRUE(rec.from_its_mount) << name_of(c);
    EXPECT_EQ(rec.shells, rec.expected) << name_of(c) << ": 1 in " << c.odds;
    if (c.odds > 1) {
      EXPECT_GT(rec.shells, 0u) << name_of(c);
      EXPECT_LT(rec.shells, static_cast<std::uint64_t>(tries)) << name_of(c) << " fires at odds, not always";
    }
  }
}

}  // namespace
