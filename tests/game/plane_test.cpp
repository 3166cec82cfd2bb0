// SPDX-License-Identifier: GPL-3.0-or-later
// The player's plane and the ordnance of the player's side.
#include <cmath>

#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::Battle;

namespace {

const Field landed{"landed"};
// A 24 x 24 box, so that what a contact reaches doesn't hang on each target's art.
const SpriteRef kSmallBox{"sCarrierFlak"};

// The swapped sprite gives each target the same 24 x 24 reach. The helper leaves hp at its spawn
// value, so a test that counts hits to a kill has to set it first.
Instance* target(Battle& b, KindRef k, double x, double y) {
  Instance* t = &mvtest::hold_still(*b.w, *b.w->spawn(k, x, y));
  t->sprite = kSmallBox;
  return t;
}
const Field scaling{"scaling"};
const Field hit{"hit"};

// The loadout must be written before Z goes down, because the raise is what turns the choice into
// bombs, torpedos, mg and fuel. The plane is handed back as the first of its kind, so the battle
// must hold no other.
Instance& raise(Battle& b, int loadout_choice = 1) {
  b.controller()[loadout] = loadout_choice;
  b.press(Key::Z);
  return *b.w->first(oPlane);
}

// Raised, taken off at once, and flown until it is at full size.
Instance& airborne(Battle& b, int loadout_choice = 1) {
  Instance& p = raise(b, loadout_choice);
  b.press(Key::E);
  // The climb covers frames 60 to 159 after the raise, so 160 more steps carry the plane past its
  // end, whatever the two presses used up.
  b.steps(160);
  return p;
}

TEST(Plane, EachLoadoutsFigures) {
  struct Row {
    int loadout, bombs, torpedos, mg, fuel;
  };
  const Row table[] = {{1, 4, 2, 40, 100}, {2, 0, 4, 40, 100}, {3, 8, 0, 30, 100},
                       {4, 0, 0, 80, 100}, {5, 2, 1, 20, 150}, {6, 4, 2, 60, 75},
                       {7, 3, 3, 40, 50},  {8, 6, 0, 40, 75},  {9, 0, 6, 20, 50}};
  for (const Row& r : table) {
    // A new battle for each row: raise() returns the first plane in the world, which would
    // otherwise be the one from the row before.
    Battle b;
    Instance& p = raise(b, r.loadout);
    EXPECT_EQ(p.get(bombs), r.bombs) << r.loadout;
    EXPECT_EQ(p.get(torpedos), r.torpedos) << r.loadout;
    EXPECT_EQ(p.get(mg), r.mg) << r.loadout;
    EXPECT_EQ(p.get(fuel), r.fuel) << r.loadout;
    EXPECT_EQ(p.get(hp), 100);
    EXPECT_EQ(p.xscale, 0.5);
  }
}

TEST(Plane, ClimbStartsAtTheLaterOfTakeOffAndThe60FrameMark) {
  Battle b;
  Instance& p = raise(b);
  b.press(Key::E);  // at once: climbs from the 60-frame mark
  EXPECT_EQ(p.get(landed), 0);
  EXPECT_EQ(p.speed, 3);
  // Raised at frame 1 of the press; the climb runs from frame 60 for 100 frames.
  b.steps(56);
  EXPECT_EQ(p.xscale, 0.5);
  // With one frame left of the Z press and two for the E press, the 56 steps end at frame 59, the
  // last at half size. These 50 end at 109, halfway up. The second E takes two more, 47 reach 158,
  // and the single step lands on 159, the climb's hundredth frame.
  b.steps(50);
  EXPECT_LT(p.xscale, 1);
  EXPECT_NE(p.get(takingoff), 2);
  b.press(Key::E);  // during the climb: nothing
  EXPECT_EQ(b.w->count(oPlane), 1);
  b.steps(47);
  EXPECT_LT(p.xscale, 1);
  b.steps(1);
  EXPECT_EQ(p.xscale, 1);
  EXPECT_EQ(p.get(takingoff), 2);  // "flying"
}

TEST(Plane, FuelCountsFromTheRaiseAndADryPlaneCostsASecond) {
  Battle b;
  Instance& p = raise(b, 7);  // 50 fuel
  // Read after the raise, so that the loss checked below comes on top of whatever the raise itself
  // took from the carrier.
  const double planes_after_raise = b.carrier().get(planes);
  // Raised at the press's first frame; the 50th unit burns 3000 frames later.
  b.steps(2998);
  // 50 units over 3000 frames is one unit every 60, so a single unit must still be left one frame
  // before the end.
  EXPECT_EQ(p.kind, oPlane);
  EXPECT_EQ(p.get(fuel), 1);
  b.steps(1);
  // The same instance is read again: a dry plane turns into its wreck in place instead of being
  // replaced by a new one.
  EXPECT_EQ(p.kind, oPlaneDest);
  EXPECT_EQ(b.carrier().get(planes), planes_after_raise - 1);
  EXPECT_EQ(b.w->count(oCameraToCv), 1);
}

TEST(Plane, HeldSpaceFiresOncePer15FramesPlusOncePerPress) {
  Battle b;
  Instance& p = airborne(b, 4);
  const double mg0 = p.get(mg);
  b.w->input().set_key(Key::Space, true);
  b.steps(60);
  b.w->input().set_key(Key::Space, false);
  b.steps(1);
  // The press itself and the held-fire clock's four runs in 60 frames.
  EXPECT_EQ(mg0 - p.get(mg), 5);
  b.press(Key::F1);
  b.press(Key::F2);
  EXPECT_EQ(b.w->count(oTorpedo) + b.w->count(oBomb), 0);  // loadout 4 carries none
  // With the guns empty, a held trigger must leave the count at zero and not drive it negative.
  p[mg] = 0;
  b.hold(Key::Space, 30);
  EXPECT_EQ(p.get(mg), 0);
}

TEST(Plane, LandingFromAnyZoomFollowsTheCarrier) {
  Battle b;
  Instance& p = airborne(b);
  b.press(Key::PageUp);
  b.press(Key::PageUp);  // zoom 3
  b.press(Key::E);       // away from the carrier: nothing
  ASSERT_EQ(b.w->count(oPlane), 1);
  // Set on the carrier with no speed, so the plane can't drift out of reach before the key is
  // read.
  p.x = b.carrier().x;
  p.y = b.carrier().y;
  p.speed = 0;
  const double before = b.carrier().get(planes);
  b.press(Key::E);
  EXPECT_EQ(b.w->count(oPlane), 0);
  EXPECT_EQ(b.carrier().get(planes), before + 1);
  EXPECT_EQ(b.carrier().frame, 0);
  // Views are numbered from 0, so zoom 3 is view 2. It has to let go of the plane, which no longer
  // exists, and take up the carrier.
  EXPECT_EQ(b.w->view(2).follow, b.carrier().id);
}

TEST(Plane, TheBombShrinksIntoABlastOfScaleATenth) {
  Battle b;
  Instance& p = airborne(b);
  b.press(Key::F2);
  Instance* bomb = b.w->first(oBomb);
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(p.get(bombs), 3);
  // The id is kept because the bomb becomes its blast under the same id. At 40 steps the blast
  // must be there, and 20 steps later it must be gone.
  const InstanceId id = bomb->id;
  b.steps(40);
  Instance* blast = b.w->find(id);
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->kind, oExplosion);
  EXPECT_NEAR(blast->xscale, 0.1, 1e-9);
  b.steps(20);
  EXPECT_EQ(b.w->find(id), nullptr);
}

// Each count pins the damage from both sides. An anti-aircraft gun with 100 hp that stands after
// four shots and falls to the fifth loses at least 20 a shot but less than 25.
TEST(Ordnance, GunShotDamageTable) {
  struct Row {
    KindRef target;
    int shots_to_kill;
  };
  const Row rows[] = {{oAA_gun, 5}, {oCoastGun, 10}, {oBunker, 10}, {oArmyCamp, 4}, {oTower, 5},
                      {oArmor, 10}, {oDD_gun, 10},   {oDual_aa, 5}, {oZero, 10}};
  for (const Row& r : rows) {
    Battle b;
    Instance* t = target(b, r.target, 2000, 1000);
    (*t)[hp] = 100;
    const InstanceId id = t->id;
    for (int i = 0; i < r.shots_to_kill; ++i) {
      // Checked before every shot, so a target that dies too early fails here, and not only one
      // that outlasts its count.
      ASSERT_NE(b.w->find(id), nullptr) << r.target.name() << " shot " << i;
      Instance* s = b.w->spawn(oPlaneBullet, 2000, 1000);
      b.steps(1);
      EXPECT_EQ(b.w->find(s->id), nullptr);  // every shot is spent
    }
    EXPECT_EQ(b.w->find(id), nullptr) << r.target.name();
    EXPECT_EQ(b.w->count(r.target == oZero ? oZeroDest : oTargetDest), 1) << r.target.name();
  }
}

TEST(Ordnance, OneShotOverTwoTargetsAndOneBlastOverTwoOncePerBlastTargets) {
  Battle b;
  Instance* a = target(b, oAA_gun, 2000, 1000);
  Instance* c = target(b, oTower, 2004, 1000);
  b.w->spawn(oPlaneBullet, 2002, 1000);
  b.steps(1);
  // The sum is compared because either target may be the one hit. Both lose 20 to a shot, so 200
  // becomes 180; a shot that hurt both would leave 160.
  EXPECT_EQ(a->get(hp) + c->get(hp), 180);
  Instance* bunker = target(b, oBunker, 3000, 1000);
  Instance* gun = target(b, oCoastGun, 3004, 1000);
  Instance* blast = b.w->spawn(oExplosion, 3002, 1000);
  b.steps(5);
  EXPECT_EQ(blast->get(hit), 1);
  // Again one loss of 50 from a total of 200. Had the blast reached both, 100 would be left.
  EXPECT_EQ(bunker->get(hp) + gun->get(hp), 150);
}

TEST(Ordnance, ATorpedoDroppedAgainstAHullDoesNothingAndRunningOnesSinkItIntoItsWreck) {
  struct Row {
    KindRef ship;
    int torpedoes_to_sink;  // with the blast each raises, where it raises one
    KindRef wreck;
  };
  const Row rows[] = {{oAiCarrier, 4, oAiCarrierDest},
                      {oAi_BB, 7, oAiBB_dest},
                      {oAi_CL, 4, oAiCL_dest},
                      {oDD, 2, oDD_dest},
                      {oPT, 2, oDD_dest},
                      {oCargoShip, 2, oCargoShipDest},
                      {oLandingShip, 2, oLandingShipDest}};
  for (const Row& r : rows) {
    // The checks below count ships and wrecks by kind, so the world must hold no others of those
    // kinds.
    mvtest::Sky s;
    Instance* ship = s.w->spawn(r.ship, 2000, 1000, -1);
    ship->sprite = kSmallBox;
    // A turn other than zero, so that a wreck which failed to take over its ship's angle would
    // show.
    ship->angle = 30;
    (*ship)[hp] = 100;
    const InstanceId id = ship->id;
    // This torpedo is given no speed, unlike the ones below. It must be used up on the hull
    // without taking any hp.
    Instance* dropped = s.w->spawn(oTorpedo, 2000, 1000);
    s.steps(1);
    EXPECT_EQ(s.w->find(dropped->id), nullptr) << r.ship.name();
    EXPECT_EQ(ship->get(hp), 100) << r.ship.name();
    for (int i = 0; i < r.torpedoes_to_sink; ++i) {
      ASSERT_EQ(s.w->count(r.ship), 1) << r.ship.name() << " sunk by " << i << " torpedoes";
      s.w->spawn(oTorpedo, 2000, 1000)->speed = 2;
      // Three steps leave time for the torpedo's contact and for the blast it may raise, since the
      // counts in the table include both.
      s.steps(3);
    }
    EXPECT_EQ(s.w->count(r.ship), 0) << r.ship.name();
    ASSERT_EQ(s.w->count(r.wreck), 1) << r.ship.name();
    const Instance& wreck = *s.w->first(r.wreck);
    EXPECT_EQ(wreck.x, 2000) << r.ship.name();
    EXPECT_EQ(wreck.y, 1000) << r.ship.name();
    EXPECT_EQ(wreck.sprite, kSmallBox) << r.ship.name();
    if (r.wreck == oTargetDest) {
      EXPECT_EQ(wreck.depth, -2) << r.ship.name();  // one nearer the top
    } else {
      EXPECT_EQ(wreck.depth, -1) << r.ship.name();
      EXPECT_EQ(wreck.angle, 30) << r.ship.name();
    }
    if (r.ship == oCargoShip) {
      EXPECT_EQ(wreck.id, id) << "the cargo ship goes down as its own wreck";
    }
  }
}

}  // namespace

namespace {

TEST(Ordnance, ABunkerTakesTwoBlastsAndInfantryFallsToOneWholeBlast) {
  Battle b;
  Instance* bunker = target(b, oBunker, 2000, 1000);
  (*bunker)[hp] = 100;
  const InstanceId id = bunker->id;
  b.w->spawn(oExplosion, 2000, 1000)->sprite = kSmallBox;
  b.steps(21);
  ASSERT_NE(b.w->find(id), nullptr);
  EXPECT_EQ(bunker->get(hp), 50);  // once per blast, though it overlapped for 20 frames
  b.w->spawn(oExplosion, 2000, 1000)->sprite = kSmallBox;
  b.steps(1);
  EXPECT_EQ(b.w->find(id), nullptr);
  EXPECT_EQ(b.w->count(oTargetDest), 1);
  // Infantry: 50 a frame from a blast; a shot hurts one time in four.
  Instance* squad = target(b, oAiMarines, 3000, 1000);
  (*squad)[hp] = 100;
  const InstanceId squad_id = squad->id;
  // Counted beforehand, as the battle may already hold fallen marines; the one squad must add
  // exactly three.
  const int fallen = b.w->count(oAiMarinesDest);
  b.w->spawn(oExplosion, 3000, 1000)->sprite = kSmallBox;
  // At 50 a frame, two frames take the whole 100 hp. Unlike the bunker, infantry is hurt again on
  // each frame of the same blast.
  b.steps(2);
  EXPECT_EQ(b.w->find(squad_id), nullptr);
  EXPECT_EQ(b.w->count(oAiMarinesDest), fallen + 3);
  int hits = 0;
  for (int i = 0; i < 400; ++i) {
    // 1000 hp lets a marine outlive any hit, so the loss can be read afterwards. Each is removed
    // before the next trial, so that every bullet meets one target.
    Instance* m = target(b, oAiMarines, 4000, 1000);
    (*m)[hp] = 1000;
    b.w->spawn(oPlaneBullet, 4000, 1000);
    b.steps(1);
    hits += m->get(hp) < 1000;
    b.w->remove(*m);
  }
  // One in four of 400 is 100, with a standard deviation of about 8.7, so the margin of 30 is
  // roughly three and a half deviations.
  EXPECT_NEAR(hits, 100, 30);
}

}  // namespace

// ---- what brings the player's plane down ----

namespace {

using mvtest::Sky;

// The player's plane in an empty sky, well fuelled, and a cloud over it when asked.
Instance& plane_in(Sky& s, bool under_cloud) {
  Instance* p = s.w->spawn(oPlane, 2000, 1000, -5);
  (*p)[fuel] = 1e6;
  // The cloud is stopped so that it stays over the plane through all the trials.
  if (under_cloud) s.w->spawn(oCloud, 2000, 1000, -10)->speed = 0;
  return *p;
}

// What one shot or burst takes from the plane, drawn as the game draws it: the radio
// call of a fighter's hit first, then the 1 in 3 escape under cloud, then the hit.
double foretold_damage(Random& r, KindRef fire, bool under_cloud, int flak_odds) {
  if (fire == oAiPlaneBullet) r.irandom(0, 19);
  if (under_cloud && r.irandom(0, 2) == 0) return 0;
  if (fire == oFlak) return r.one_in(flak_odds) ? static_cast<double>(r.irandom(10, 100)) : 0;
  if (fire == oAA_mg) return r.irandom(0, 2) == 0 ? 5 : 0;
  return 10;
}

TEST(PlaneDamage, FlakHitsOneInNByDifficultyAndShotsHitAsTheirGunsDo) {
  struct Case {
    KindRef fire;
    const char* difficulty;  // nullptr: none set
    bool under_cloud;
    int flak_odds;  // the flak's 1 in N on this difficulty
  };
  // The flak's odds shorten by 5 with each difficulty, from 1 in 42 to 1 in 17, and with none set
  // they are Medium's 32. The 0 in the other rows is never read.
  const Case cases[] = {
      {oFlak, "Very Easy", false, 42},     {oFlak, "Easy", false, 37},
      {oFlak, "Medium", false, 32},        {oFlak, "Hard", false, 27},
      {oFlak, "Very Hard", false, 22},     {oFlak, "EXTREME!", false, 17},
      {oFlak, nullptr, false, 32},         {oFlak, "Medium", true, 32},
      {oFlak, "EXTREME!", true, 17},       {oAiPlaneBullet, "Medium", false, 0},
      {oAiPlaneBullet, "Medium", true, 0}, {oAA_mg, "Medium", false, 0},
      {oAA_mg, "Medium", true, 0},
  };
  for (const Case& c : cases) {
    const std::string what = c.fire.name() + " on " + (c.difficulty ? c.difficulty : "no difficulty") +
                             (c.under_cloud ? " under cloud" : "");
    Sky s(c.difficulty);
    Instance& p = plane_in(s, c.under_cloud);
    // Enough to survive every trial: 1500 flak hits of 100 would take only 150,000.
    p[hp] = 1e9;
    int hits = 0;
    for (int i = 0; i < 1500; ++i) {
      s.w->spawn(c.fire, p.x + 3, p.y - 2, -6);
      // A copy, taken after the spawn and before the step, so it starts from the state the hit
      // will draw from and leaves the world's own generator untouched.
      Random foretold = s.w->random();
      const double damage = foretold_damage(foretold, c.fire, c.under_cloud, c.flak_odds);
      const double before = p.get(hp);
      s.steps(1);
      ASSERT_EQ(s.w->count(c.fire), 0) << what << ": the first contact spends it";
      ASSERT_EQ(before - p.get(hp), damage) << what << ", trial " << i;
      // Equal damage isn't enough: an extra or missing draw would shift every later random event,
      // so both generators must also end in step.
      ASSERT_TRUE(mvtest::same_draws(foretold, s.w->random())) << what << ": other draws than the hit's";
      hits += damage > 0;
    }
    // Guards against a run in which nothing ever hit and 0 matched 0 throughout. Even at 1 in 42,
    // about 36 hits are expected.
    EXPECT_GT(hits, 0) << what;
  }
}

TEST(PlaneDamage, ShotDownItFallsAsAWreckAndTheViewGoesBackToTheCarrier) {
  struct Case {
    KindRef fire;
    bool wreck_at_the_shot;  // else where the plane was
    bool camera_already_returning;
  };
  const Case cases[] = {{oFlak, false, false},
                        {oAiPlaneBullet, true, false},
                        {oAA_mg, true, false},
                        {oAiPlaneBullet, true, true}};
  for (const Case& c : cases) {
    Sky s;
    Instance& p = plane_in(s, false);
    // At 1 hp the first hit that does damage is fatal, the smallest being 5.
    p[hp] = 1;
    if (c.camera_already_returning) s.w->spawn(oCameraToCv, 0, 0, 0);
    // The shot is set off from the plane, at (2006, 996) against (2000, 1000), so that the wreck's
    // place tells which of the two it was taken from.
    const double px = p.x, py = p.y, sx = px + 6, sy = py - 4;
    // Flak and machine-gun fire can miss, so shots are repeated until the plane is gone, with a
    // limit that ends the loop if it never falls.
    for (int i = 0; i < 2000 && s.w->count(oPlane); ++i) {
      s.w->spawn(c.fire, sx, sy, -6);
      s.steps(1);
    }
    ASSERT_EQ(s.w->count(oPlane), 0) << c.fire.name();
    ASSERT_EQ(s.w->count(oPlaneDest), 1) << c.fire.name();
    const Instance& wreck = *s.w->first(oPlaneDest);
    EXPECT_EQ(wreck.x, c.wreck_at_the_shot ? sx : px) << c.fire.name();
    EXPECT_EQ(wreck.y, c.wreck_at_the_shot ? sy : py) << c.fire.name();
    EXPECT_EQ(wreck.depth, -5);
    // Still one where a camera was already on its way back: the loss must not add a second.
    EXPECT_EQ(s.w->count(oCameraToCv), 1) << c.fire.name();
  }
}

}  // namespace
