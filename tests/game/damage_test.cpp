// SPDX-License-Identifier: GPL-3.0-or-later
// The one rule by which anything in the battle is hit, killed and wrecked: what each
// kind of wreck leaves, hp at a kill, hits on what is already gone, the player's losses.
#include "common/damage.h"

#include <cmath>

#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::Battle;

namespace {

// An open sea with the controller and the player's carrier, nothing else.
struct Sea : Battle {
  Sea() : Battle(5, "rTestSea") {}
  Instance& spawn(KindRef k, double x, double y, double depth, double hp_left) {
    Instance* i = w->spawn(k, x, y, depth);
    (*i)[hp] = hp_left;
    return *i;
  }
};

Hit kill_with(const Wreck& wreck) { return {.damage = 1000, .wreck = wreck}; }

TEST(Damage, EachKindOfWreckIsLeftAsItsKindWhereItShouldLie) {
  const SpriteRef sBunker{"sBunker"}, sFuelTank{"sFuelTank"}, sDD{"sDD"};
  struct Case {
    const char* what;
    KindRef victim;
    SpriteRef sprite;  // none: the victim's own
    Wreck wreck;
    KindRef leaves;
    int count;
    double depth;       // of what is left
    bool in_place;      // the victim itself becomes the wreck
    bool takes_sprite;  // the wreck shows the victim's sprite and heading
    Point at;           // where it lies, unless it lies at the victim
    double spread = 0;  // bodies lie within this of the victim
  };
  // Victims stand at (1000, 1000), depth 4, heading 30.
  const Case cases[] = {
      {"a land target",
       oBunker,
       sBunker,
       Wreck::target_dest(-2),
       oTargetDest,
       1,
       -3,
       false,
       true,
       {1000, 1000}},
      {"a ship", oDD, sDD, Wreck::ship(oDD_dest), oDD_dest, 1, 4, false, true, {1000, 1000}},
      {"a cargo ship",
       oCargoShip,
       {},
       Wreck::ship(oCargoShipDest),
       oCargoShipDest,
       1,
       4,
       true,
       true,
       {1000, 1000}},
      {"an aircraft",
       oZero,
       {},
       Wreck::aircraft(oZeroDest, {900, 1100}, -5),
       oZeroDest,
       1,
       -5,
       false,
       false,
       {900, 1100}},
      {"infantry",
       oAiMarines,
       {},
       Wreck::bodies(oAiMarinesDest, 24),
       oAiMarinesDest,
       3,
       4,
       false,
       false,
       {1000, 1000},
       24},
      {"marines",
       oMarines,
       {},
       Wreck::bodies(oMarinesDest, 12),
       oMarinesDest,
       3,
       -2,  // marines always stand just above the island's ground
       false,
       false,
       {1000, 1000},
       12},
  };
  for (const Case& c : cases) {
    Sea s;
    Instance& v = s.spawn(c.victim, 1000, 1000, 4, 10);
    if (c.sprite) v.sprite = c.sprite;
    v.angle = 30;
    const InstanceId id = v.id;
    const SpriteRef sprite = v.sprite;
    ASSERT_EQ(s.w->count(c.leaves), 0) << c.what;
    EXPECT_EQ(apply_hit(*s.w, v, kill_with(c.wreck)), HitOutcome::Killed) << c.what;
    EXPECT_EQ(v.get(hp), 0) << c.what;
    EXPECT_EQ(s.w->count(c.victim), 0) << c.what;
    const std::vector<Instance*> left = s.w->all_of(c.leaves);
    ASSERT_EQ(static_cast<int>(left.size()), c.count) << c.what;
    for (const Instance* d : left) {
      EXPECT_EQ(d->id == id, c.in_place) << c.what;
      EXPECT_EQ(d->depth, c.depth) << c.what;
      EXPECT_LE(std::fabs(d->x - c.at.x), c.spread) << c.what;
      EXPECT_LE(std::fabs(d->y - c.at.y), c.spread) << c.what;
      if (c.takes_sprite) {
        EXPECT_EQ(d->sprite, sprite) << c.what;
        EXPECT_EQ(d->angle, c.leaves == oTargetDest ? 0 : 30) << c.what;  // a land wreck lies unturned
      }
    }
  }
}

TEST(Damage, ASunkShipTakesItsGunsDownAndTheCarrierSinksInPlace) {
  Sea s;
  Instance& dd = s.spawn(oDD, 1000, 1000, 0, 10);
  Instance* gun = s.w->spawn(oDD_gun, 1000, 1000, -1);
  dd.set_ref(gun1, gun->id);
  apply_hit(*s.w, dd, kill_with(Wreck::ship(oDD_dest)));
  EXPECT_EQ(s.w->find(gun->id), nullptr);

  Instance& cv = s.carrier();
  const InstanceId id = cv.id;
  apply_hit(*s.w, cv, kill_with(Wreck::ship(oCarrierDest)));
  EXPECT_EQ(cv.kind, oCarrierDest);
  EXPECT_EQ(s.w->find(id), &cv);  // the views that follow it stay on the wreck
  EXPECT_EQ(cv.get(hp), 0);
  EXPECT_EQ(s.w->count(oDeckGun), 1);  // the deck gun stays where it stood
}

TEST(Damage, HpEndsAtExactlyZeroOnAKillAndAWoundTakesOnlyItsAmount) {
  struct Case {
    double hp, damage;
    bool outright;
    double left;
    HitOutcome outcome;
  };
  const Case cases[] = {
      {100, 30, false, 70, HitOutcome::Hurt}, {30, 30, false, 0, HitOutcome::Killed},
      {5, 30, false, 0, HitOutcome::Killed},  {100, 0, true, 0, HitOutcome::Killed},
      {0.5, 1, false, 0, HitOutcome::Killed},
  };
  for (const Case& c : cases) {
    Sea s;
    Instance& t = s.spawn(oBunker, 1000, 1000, 0, c.hp);
    const HitOutcome o =
        apply_hit(*s.w, t, {.damage = c.damage, .outright = c.outright, .wreck = Wreck::target_dest(0)});
    EXPECT_EQ(o, c.outcome) << c.hp << " - " << c.damage;
    EXPECT_EQ(t.get(hp), c.left) << c.hp << " - " << c.damage;
    EXPECT_EQ(s.w->count(oTargetDest), c.outcome == HitOutcome::Killed ? 1 : 0) << c.hp << " - " << c.damage;
  }
}

TEST(Damage, AHitOnATargetRemovedThisFrameDoesNothingAndDrawsNothing) {
  Sea s;
  Instance& t = s.spawn(oZero, 1000, 1000, 0, 100);
  s.w->spawn(oCloud, 1000, 1000, -10);
  s.w->remove(t);
  const Random before = s.w->random();
  const HitOutcome o = apply_hit(*s.w, t,
                                 {.damage = 10,
                                  .damage_to = 100,
                                  .cloud_cover = true,
                                  .lands_one_in = 4,
                                  .wreck = Wreck::aircraft(oZeroDest, {1000, 1000}, -5),
                                  .players_unit = true,
                                  .defeat_in = 30});
  EXPECT_EQ(o, HitOutcome::Nothing);
  EXPECT_EQ(t.get(hp), 100);
  EXPECT_EQ(s.w->count(oZeroDest), 0);
  EXPECT_EQ(s.w->count(oCameraToCv), 0);
  EXPECT_EQ(s.controller().timers[3], 0);
  Random copy = before;
  EXPECT_EQ(s.w->random().next(), copy.next());
}

TEST(Damage, ThePlayersLossesSendTheViewHomeOnceAndSetTheDefeatTimer) {
  Sea s;
  const Hit lost{.damage = 100, .wreck = Wreck::target_dest(0), .players_unit = true, .engine = sndLCP};
  for (double x : {1000.0, 1200.0}) {
    Instance& craft = s.spawn(oLCP, x, 1000, 0, 10);
    apply_hit(*s.w, craft, lost);
  }
  EXPECT_EQ(s.w->count(oTargetDest), 2);
  EXPECT_EQ(s.w->count(oCameraToCv), 1);
  // Losing a unit is not losing the battle: only the carrier's wreck, and shellfire
  // after it, set the lose banner coming.
  EXPECT_EQ(s.controller().timers[3], 0);
  apply_hit(*s.w, s.carrier(), {.damage = 10000, .wreck = Wreck::ship(oCarrierDest), .defeat_in = 30});
  EXPECT_EQ(s.controller().timers[3], 30);
}

}  // namespace
