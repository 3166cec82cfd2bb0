// SPDX-License-Identifier: GPL-3.0-or-later
// The enemy carrier: its two hulls, the spawn point, its course, the air-strike clock,
// air strikes and squadrons, its flak, replenishment, the hits it takes and its wreck.
#include <cmath>
#include <string>

#include "common/fields.h"
#include "common/look.h"
#include "common/names.h"
#include "enemy_air/enemy_air.h"
#include "game_fixture.h"

using namespace mv;

namespace {

// Runs the enemy carrier with just the targets a test places and checks its launches, course, flak
// and sinking frame by frame. Open gives the bare room and kHulls the figures expected of each
// hull. Where chance decides, a copy of the world's generator is taken before the step or spawn
// that draws, and replayed in the same order to foretell the result. Tests bring events due by
// setting the carrier's timers by hand: 0 is the air-strike clock, 1 the flak, 2 the
// replenishment, 3 the launches of a strike and 4 those of a squadron.
const Field zeros_flying{"zeros_flying"};
const Field amount_zeros{"amount_zeros"};
const Field squadron{"squadron"};
const SpriteRef sAiCarrier{"sAiCarrier"};
const SpriteRef sAiFleetCarrier{"sAiFleetCarrier"};

// The open sky of "rTestSky" with settings of the test's own: nothing runs but what the
// test places, so the battle's generator foretells every draw.
struct Open : mvtest::Game {
  mvtest::CountingAudio audio;
  // The order counts: the settings must be written before launch() for the battle to read them,
  // and the room change is asked for and then applied, so that a test can spawn as soon as this
  // returns.
  explicit Open(const std::string& ini = "", std::uint64_t seed = 1) : Game(seed) {
    write_settings("[save1]\n" + ini);
    w->set_audio(&audio);
    launch();
    w->go_to_room("rTestSky");
    w->apply_pending();
  }
  // An enemy carrier of the given hull, spawned until the pick comes out so.
  Instance& enemy_carrier(SpriteRef hull, double x = 2000, double y = 1500) {
    // The hull is drawn at each spawn, so the loop uses up an unknown number of draws. Foretelling
    // copies must be taken after this returns.
    for (;;) {
      Instance* cv = w->spawn(oAiCarrier, x, y, 0);
      if (cv->sprite == hull) return *cv;
      w->remove(*cv);
    }
  }
};

struct HullRow {
  SpriteRef sprite;
  double planes, hp;
  int torpedoes_to_sink;
  int aa_period;
  // Distances of the flak mounts along the keel from the ship's centre, positive towards the bow.
  std::vector<double> mounts;
};
// The hp and torpedo columns agree at 25 a hit: 150 / 25 = 6 and 200 / 25 = 8. A change to one
// needs the other changed.
const HullRow kHulls[] = {{sAiCarrier, 35, 150, 6, 20, {64, -64}},
                          {sAiFleetCarrier, 50, 200, 8, 10, {64, 48, -48, -64}}};

TEST(EnemyCarrier, TheLightCarrierComesTwiceAsOftenAsTheFleetCarrierAndEachHasItsComplement) {
  Open o;
  for (int i = 0; i < 60; ++i) {
    Random foretold = o.w->random();
    // The range includes both ends, so of 0, 1 and 2 a single value gives the fleet carrier: one
    // launch in three.
    const bool fleet = foretold.irandom(0, 2) == 2;
    Instance* cv = o.w->spawn(oAiCarrier, 2000, 1500, 0);
    const HullRow& h = kHulls[fleet ? 1 : 0];
    ASSERT_EQ(cv->sprite, h.sprite) << "launch " << i;
    EXPECT_EQ(cv->get(planes), h.planes);
    EXPECT_EQ(cv->get(hp), h.hp);
    EXPECT_EQ(cv->get(squadron), 3);
    o.w->remove(*cv);
  }
}

TEST(EnemyCarrier, EachHullSinksToItsSixthOrEighthRunningTorpedoAndAFallingOneDoesNothing) {
  for (const HullRow& h : kHulls) {
    Open o;
    Instance& cv = o.enemy_carrier(h.sprite);
    cv.angle = 30;
    const InstanceId id = cv.id;
    o.w->spawn(oTorpedo, cv.x, cv.y);  // still falling
    o.steps(1);
    EXPECT_EQ(o.w->count(oTorpedo), 0);
    EXPECT_EQ(cv.get(hp), h.hp);
    for (int i = 0; i < h.torpedoes_to_sink; ++i) {
      // Looked up before each torpedo, so that a sinking one hit too early is reported with the
      // number it took.
      ASSERT_NE(o.w->find(id), nullptr) << h.sprite.name() << " sunk by " << i << " torpedoes";
      o.w->spawn(oTorpedo, 2000, 1500)->speed = 2;
      o.steps(1);
      EXPECT_EQ(o.w->count(oTorpedo), 0);
    }
    EXPECT_EQ(o.w->find(id), nullptr) << h.sprite.name();
    ASSERT_EQ(o.w->count(oAiCarrierDest), 1);
    const Instance& wreck = *o.w->first(oAiCarrierDest);
    EXPECT_EQ(wreck.sprite, h.sprite);
    EXPECT_EQ(wreck.angle, 30);
    EXPECT_EQ(wreck.x, 2000);
    // made() counts every one created, not those still there. An exact 6 or 8 also shows that the
    // falling torpedo raised none.
    EXPECT_EQ(o.w->made(oTorpedoExplosion), static_cast<std::uint64_t>(h.torpedoes_to_sink));
  }
}

// Counts the fresh orange of kill explosions drawn in a frame, as discs or as tinted puffs.
class FireCount final : public Renderer {
 public:
  int fire = 0;
  void begin_frame(Color) override { fire = 0; }
  void begin_view(const Rect&, const Rect&) override {}
  void begin_gui() override {}
  void end_frame() override {}
  void sprite(SpriteRef, int, double, double, double, double, double, Color c, double) override {
    // The band takes in orange and leaves out its neighbours: (255, 140, 40) counts, while a
    // yellow of (255, 220, 80) fails on green and a grey fails on blue or red.
    if (c.r > 200 && c.g > 100 && c.g < 180 && c.b < 100) ++fire;
  }
  void rect(const Rect&, Color, double, bool) override {}
  void round_rect(const Rect&, double, Color, double, bool) override {}
  void line(double, double, double, double, double, Color, double) override {}
  void circle(double, double, double, Color c, double, bool) override {
    if (c.r > 200 && c.g > 100 && c.g < 180 && c.b < 100) ++fire;
  }
  void text(Font, double, double, std::string_view, Color, double, Align, double) override {}
};

TEST(EnemyCarrier, ADeckGunKillExplodesAndATorpedoKillOnlyRaisesItsWaterColumn) {
  for (const bool deck_gun : {true, false}) {
    mvtest::Battle b(3, "rTestSea");
    FireCount r;
    b.w->set_renderer(&r);
    // Its hp is then cut to what one hit can take, 25 being a torpedo's worth, so the kill falls
    // in the single frame that is looked at.
    Instance* cv = b.w->spawn(oAiCarrier, b.carrier().x, b.carrier().y - 200, 0);
    (*cv)[hp] = deck_gun ? 10 : 25;
    b.steps(2);
    // Proves that nothing else in the scene paints this orange, without which the count after the
    // hit would mean nothing.
    ASSERT_EQ(r.fire, 0);
    if (deck_gun) {
      b.w->spawn(oDeckGunBullet, cv->x, cv->y);
    } else {
      b.w->spawn(oTorpedo, cv->x, cv->y)->speed = 2;
    }
    b.steps(1);
    EXPECT_EQ(b.w->count(oAiCarrier), 0);
    EXPECT_EQ(b.w->count(oAiCarrierDest), 1);
    EXPECT_EQ(r.fire > 0, deck_gun) << (deck_gun ? "deck gun" : "torpedo");
    // The deck-gun shell raises a blast where it hits.
    EXPECT_EQ(b.w->made(oExplosion), deck_gun ? 1u : 0u);
  }
}

TEST(EnemyCarrier, ItsSpawnPointIsClearedOfWarshipsAndOnLandItIsNotThereAtAll) {
  Open o;
  o.w->spawn(oDD, 2000, 1500)->sprite = SpriteRef{"sDD"};
  o.w->spawn(oAi_CL, 2000, 1500)->sprite = SpriteRef{"sAi_CL"};
  o.w->spawn(oAiCarrier, 2000, 1500, 0);
  // Both warships stood on the very point, and it is the newcomer that stays.
  EXPECT_EQ(o.w->count(oDD) + o.w->count(oAi_CL), 0);
  EXPECT_EQ(o.w->count(oAiCarrier), 1);
  EXPECT_EQ(o.w->count(oCvl_sighted), 1);
  // The sighting and the carrier are taken away so that the zeros expected after the spawn on land
  // speak of that spawn alone.
  o.w->remove(*o.w->first(oCvl_sighted));
  o.w->remove(*o.w->first(oAiCarrier));

  o.w->spawn(oIsland, 800, 800, 0);
  const Instance* land = o.w->first(oIslandTerrain);
  ASSERT_NE(land, nullptr);
  o.w->spawn(oAiCarrier, land->x, land->y, 0);
  EXPECT_EQ(o.w->count(oAiCarrier), 0);
  EXPECT_EQ(o.w->count(oCvl_sighted), 0);
}

TEST(EnemyCarrier, ItClosesToAbout1200FromTheNearestShipAndAnEmptyCarrierStops) {
  Open o;
  Instance& ship = mvtest::hold_still(*o.w, *o.w->spawn(oCarrier, 600, 1500, 0));
  // hold_still() does not stop the carrier's course: it still makes its 1 unit a frame, as the 100
  // units below show.
  Instance& cv = mvtest::hold_still(*o.w, o.enemy_carrier(sAiCarrier, 3000));
  o.steps(100);
  EXPECT_NEAR(cv.x, 2900, 1e-6);
  EXPECT_NEAR(cv.angle, 180, 1e-6);
  o.steps(2000);
  // It moves in steps of 1, so it may come to rest up to a unit off. The 2000 frames are ample:
  // about 2300 separate the centres, and fewer than 1100 of them remain to be closed.
  EXPECT_NEAR(o.w->edge_distance(cv, oCarrier), 1200, 1.0);
  // Empty, it lies where it is, though the ship sails away.
  cv[planes] = 0;
  // The gap grows by 1600, far past 1200, so a carrier with planes would give chase.
  ship.x = -1000;
  const double x = cv.x;
  o.steps(200);
  EXPECT_EQ(cv.x, x);
  // A single plane is enough to set it moving again, on the very next frame.
  cv[planes] = 1;
  o.steps(1);
  EXPECT_NEAR(cv.x, x - 1, 1e-6);
}

TEST(EnemyCarrier, AnEmptyCarrierLaunchesNothingUntilItIsReplenished) {
  Open o;
  Instance& cv = o.enemy_carrier(sAiFleetCarrier);
  cv[planes] = 0;
  o.w->set_timer(cv, 4, 1);  // a squadron due
  o.w->set_timer(cv, 2, 100);
  // One frame short of the replenishment: the squadron has been due since the first frame and must
  // have been put off, not dropped.
  o.steps(99);
  EXPECT_EQ(o.w->count(oZero), 0);
  EXPECT_EQ(o.w->timer(cv, 4) > 0, true);  // still waiting
  o.steps(1);
  EXPECT_EQ(cv.get(planes), 50);  // replenished
  // A waiting squadron tries again every 30 frames, so 31 are sure to include a try after the
  // planes arrive.
  o.steps(31);
  EXPECT_EQ(o.w->count(oZero), 1);
  // Replenishing sets its own timer anew to 1800, and 31 frames have run since.
  EXPECT_EQ(o.w->timer(cv, 2), 1800 - 31);
}

// The air-strike clock: its period and odds by the setting, and a strike only against
// the player's carrier. Squadrons go up with or without it.
TEST(EnemyCarrier, TheAirStrikeClockStartsStrikesOnlyAgainstThePlayersCarrier) {
  struct Row {
    const char* airstrikes;
    std::int64_t from, to;
    int odds;
  };
  // The clock's next period is drawn between the two frame counts, both included, and a strike
  // then comes one time in `odds`: for "Some", 900 to 4500 frames and one in 5.
  const Row rows[] = {{"Few", 1800, 8500, 7}, {"Some", 900, 4500, 5}, {"Lots", 450, 2700, 3}};
  for (const Row& r : rows) {
    for (const bool player_carrier : {true, false}) {
      Open o(std::string("airstrikes=\"") + r.airstrikes + "\"\n");
      if (player_carrier) mvtest::hold_still(*o.w, *o.w->spawn(oCarrier, 600, 1500, 0));
      Instance& cv = o.enemy_carrier(sAiCarrier);
      o.w->remove(*o.w->first(oCvl_sighted));
      int strikes = 0, squadrons = 0;
      for (int run = 0; run < 200; ++run) {
        // The clock is due on the next frame and both launch timers are stopped, so one found
        // running after the step was started by this run.
        o.w->set_timer(cv, 0, 1);
        o.w->set_timer(cv, 3, 0);
        o.w->set_timer(cv, 4, 0);
        Random foretold = o.w->random();
        const auto period = foretold.irandom(r.from, r.to);
        // The && matters beyond its result: with no player's carrier the strike is not even rolled
        // for, and the squadron's roll moves up to second place after the period.
        const bool strike = player_carrier && foretold.one_in(r.odds);
        const bool squad = foretold.one_in(3);
        o.steps(1);
        ASSERT_EQ(o.w->timer(cv, 0), period) << r.airstrikes;
        ASSERT_EQ(o.w->timer(cv, 3) > 0, strike) << r.airstrikes << " run " << run;
        ASSERT_EQ(o.w->timer(cv, 4) > 0, squad) << r.airstrikes << " run " << run;
        // Equal generators afterwards mean that the clock made these draws and no others, in this
        // order.
        ASSERT_TRUE(mvtest::same_draws(foretold, o.w->random()));
        strikes += strike;
        squadrons += squad;
        if (strike && o.w->count(oAirstrikeIncoming) == 1) o.w->remove(*o.w->first(oAirstrikeIncoming));
      }
      EXPECT_EQ(strikes > 0, player_carrier) << r.airstrikes;
      EXPECT_GT(squadrons, 0) << r.airstrikes;
      EXPECT_EQ(o.w->made(oAirstrikeIncoming) > 0, player_carrier);
    }
  }
}

TEST(EnemyCarrier, AnAirStrikeFromFivePlanesLaunchesFiveEndsAndRefills) {
  Open o;  // "Medium": strikes of 12
  Instance& cv = o.enemy_carrier(sAiCarrier);
  cv.angle = 45;
  ASSERT_EQ(cv.get(amount_zeros), 12);
  // Fewer than the 12 a strike calls for, so it has to end when the hangar is empty and not when
  // its number is reached.
  cv[planes] = 5;
  o.w->set_timer(cv, 3, 1);
  o.steps(1);
  ASSERT_EQ(o.w->count(oZero), 1);
  const Instance& first = *o.w->first(oZero);
  EXPECT_EQ(first.word<FighterMission>(sortie), FighterMission::CvStrike);
  EXPECT_EQ(first.depth, -5);
  EXPECT_NEAR(first.direction, 45, 1e-9);  // the carrier's heading
  EXPECT_EQ(first.speed, 3);
  // The first went up on the frame above and the rest follow 60 frames apart, so four more
  // intervals bring the fifth.
  o.steps(4 * 60);
  EXPECT_EQ(o.w->count(oZero), 5);
  EXPECT_EQ(cv.get(planes), 0);
  // The count of aircraft to send is back at 12, ready for the next strike, though just five flew
  // in this one.
  EXPECT_EQ(cv.get(amount_zeros), 12);
  EXPECT_LE(o.w->timer(cv, 3), 0);  // the strike is over
  for (const Instance* z : o.w->all_of(oZero))
    EXPECT_EQ(z->word<FighterMission>(sortie), FighterMission::CvStrike);
}

TEST(EnemyCarrier, ASquadronWaitsAtTheCapWhileAnAirStrikeGoesRegardless) {
  Open o;
  Instance& cv = o.enemy_carrier(sAiFleetCarrier);
  // A cap of 2, which the two Zeros placed next already fill.
  cv[zeros_flying] = 2;
  for (int i = 0; i < 2; ++i) mvtest::hold_still(*o.w, *o.w->spawn(oZero, 100, 100 + 50 * i, -5));
  o.w->set_timer(cv, 4, 1);
  // The first try and five more, 30 frames apart, each turned away by the cap without using up any
  // of the squadron's 3.
  o.steps(1 + 30 * 5);
  EXPECT_EQ(o.w->count(oZero), 2);
  EXPECT_EQ(cv.get(squadron), 3);
  EXPECT_GT(o.w->timer(cv, 4), 0);  // re-arming every 30 frames
  o.w->set_timer(cv, 3, 1);
  o.steps(1);
  EXPECT_EQ(o.w->count(oZero), 3);  // the strike's first, over the cap
  // Stopped after one launch, or its later aircraft would be mixed into the squadron's counts
  // below.
  o.w->set_timer(cv, 3, 0);
  for (Instance* z : o.w->all_of(oZero)) o.w->remove(*z);
  // Three tries: two launch and fill the cap, and the third is turned away with one aircraft still
  // to go.
  o.steps(30 * 3);
  EXPECT_EQ(o.w->count(oZero), 2);  // room again: the squadron goes, then waits at the cap
  for (Instance* z : o.w->all_of(oZero)) o.w->remove(*z);
  o.steps(30);
  EXPECT_EQ(o.w->count(oZero), 1);
  EXPECT_EQ(cv.get(squadron), 3);  // complete: ready for the next
  EXPECT_LE(o.w->timer(cv, 4), 0);
}

TEST(EnemyCarrier, ItsFlakFiresFromItsMountsWithin256AndKeepsItsPeriodRegardless) {
  for (const HullRow& h : kHulls) {
    Open o;
    Instance& cv = o.enemy_carrier(h.sprite);
    cv.angle = 90;
    Instance& plane = mvtest::hold_still(*o.w, *o.w->spawn(oF4F, cv.x + 600, cv.y, -5));
    // The plane is well out of range, so no shell may appear, yet the flak timer must go on
    // running within its period.
    for (int i = 0; i < 300; ++i) o.steps(1);
    EXPECT_EQ(o.w->made(oAA_bullet), 0u);
    EXPECT_EQ(o.w->timer(cv, 1) <= h.aa_period, true);
    plane.x = cv.x + 300;
    // Corrects the distance by what it differs from 255: at a gap of 180 the plane moves 75
    // further out. That is just within the range of 256.
    plane.x += 255 - o.w->edge_distance(cv, oAllied_planes);  // its box 255 from the hull's
    std::uint64_t shells = 0;
    // Forty periods are 800 frames for the light carrier and 400 for the fleet carrier, and both
    // must fire 40 shells: one per period, however many mounts there are.
    for (int i = 0; i < 40 * h.aa_period; ++i) {
      o.steps(1);
      for (Instance* s : o.w->all_of(oAA_bullet)) {
        // A shell has flown one frame by the time it is seen, so its muzzle is found by stepping
        // back along its course.
        const Point from = offset(s->x, s->y, -s->speed, s->direction);
        bool on_mount = false;
        for (double m : h.mounts) {
          const Point at = offset(cv.x, cv.y, m, cv.angle);
          on_mount |= point_distance(at.x, at.y, from.x, from.y) < 1e-6;
        }
        EXPECT_TRUE(on_mount) << h.sprite.name();
        EXPECT_NEAR(s->direction, point_direction(from.x, from.y, plane.x, plane.y), 1e-6);
        EXPECT_EQ(s->speed, 4);
        // Taken away at once, so that it is not counted again and cannot reach the plane, which
        // has to last the whole run.
        o.w->remove(*s);
        ++shells;
      }
    }
    EXPECT_EQ(shells, 40u) << h.sprite.name();
  }
}

}  // namespace
