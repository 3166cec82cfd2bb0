// SPDX-License-Identifier: GPL-3.0-or-later
// The enemy's warships: what sinks each hull, how they close on the player's ships
// carrying their guns, when they lie still, where they may not be launched, their
// wakes and their wrecks.
#include <cmath>

#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::Battle;

namespace {

// Zero, as a fresh torpedo presumably starts, is not forced anywhere here: run_torpedo_into writes
// 0.4 into this field to put a torpedo past its drop, and a test that leaves the field alone gets
// one still dropping.
const Field scaling{"scaling"};

// The hull table: the guns at their stations along the heading, and the wreck.
struct HullRow {
  KindRef kind;
  // guns[i], along[i] and kGunFields[i] describe one station, so the three must keep the same
  // order. An empty KindRef means the hull carries no gun there, and its distance is then ignored.
  // Distances run along the heading from the hull's centre, negative ones astern.
  KindRef guns[4];
  double along[4];
  KindRef wreck;
  int max_lifeboats;
};
// The battleship's second main gun sits in the fourth slot, which is why the after-gun test
// removes gun4. The destroyer and the patrol boat share guns and wreck kind, so only the hull's
// own kind tells their rows apart.
const HullRow kHulls[] = {
    {oAi_BB, {oBB_gun, oTriple_aa, oTriple_aa, oBB_gun}, {58, 36, -48, -70}, oAiBB_dest, 15},
    {oAi_CL, {oCL_gun, oDual_aa, oDual_aa, oDual_aa}, {58, 36, -48, -70}, oAiCL_dest, 10},
    {oDD, {oDD_gun, oDD_aa, {}, {}}, {28, -54, 0, 0}, oDD_dest, 5},
    {oPT, {oDD_gun, oDD_aa, {}, {}}, {28, -54, 0, 0}, oDD_dest, 5},
};
const Field* const kGunFields[4] = {&gun1, &gun2, &gun3, &gun4};

// An open sea with the controller and nothing of the player's: the ships hold still.
struct OpenSea : mvtest::Game {
  // The pending room change is applied here, so a test can spawn straight into rTestSea without
  // running a frame first.
  OpenSea() {
    launch();
    w->go_to_room("rTestSea");
    w->apply_pending();
  }
};

// The same with the player's carrier placed by the start banner.
struct CarrierSea : Battle {
  CarrierSea() : Battle(4, "rTestSea") {}
};

// A torpedo already running, laid on the ship.
void run_torpedo_into(World& w, const Instance& ship) {
  // Laid on the ship's own position, the torpedo already overlaps the hull, so one step is enough
  // for the hit.
  Instance* t = w.spawn(oTorpedo, ship.x, ship.y, -2);
  (*t)[scaling] = 0.4;  // done dropping: it runs from its first frame
}

// Counts over the whole world, not per ship. The list has to hold every gun kind named in kHulls;
// a kind added there and not here would slip past the checks that no gun outlives its ship.
int guns_afloat(World& w) {
  int n = 0;
  for (KindRef g : {oBB_gun, oCL_gun, oDD_gun, oTriple_aa, oDual_aa, oDD_aa}) n += w.count(g);
  return n;
}

TEST(Warships, TorpedoesToSinkEachHullAndTheWreckItLeaves) {
  struct Case {
    KindRef kind;
    int torpedoes;
  };
  // The shell test below starts each hull from 100 hp. If every hit costs the same and a hull
  // sinks at zero, 7 torpedoes mean a loss of at least 14.3 and under 16.7 each for the
  // battleship, 4 mean 25 to 33.3 for the cruiser, and 2 mean 50 to 100 for the others.
  for (const Case& c : {Case{oAi_BB, 7}, Case{oAi_CL, 4}, Case{oDD, 2}, Case{oPT, 2}}) {
    OpenSea s;
    Instance* ship = s.w->spawn(c.kind, 1500, 1500, 0);
    ship->angle = ship->direction = 30;
    s.steps(1);
    // Id and sprite are copied while the ship is alive, because its pointer must not be read once
    // it has sunk.
    const InstanceId id = ship->id;
    const SpriteRef sprite = ship->sprite;
    // Fires all but the last torpedo, one a frame, so that a hull sinking too early is reported
    // with the number of the hit.
    for (int i = 1; i < c.torpedoes; ++i) {
      run_torpedo_into(*s.w, *ship);
      s.steps(1);
      ASSERT_NE(s.w->find(id), nullptr) << c.kind.name() << " sunk by torpedo " << i;
    }
    run_torpedo_into(*s.w, *ship);
    s.steps(1);
    EXPECT_EQ(s.w->find(id), nullptr) << c.kind.name();
    const HullRow* row = nullptr;
    for (const HullRow& r : kHulls)
      if (r.kind == c.kind) row = &r;
    ASSERT_NE(row, nullptr);
    Instance* wreck = s.w->first(row->wreck);
    ASSERT_NE(wreck, nullptr) << c.kind.name() << " left no " << row->wreck.name();
    // Two hulls share oDD_dest, so the wreck has to take its picture from the ship that sank,
    // along with its heading and place.
    EXPECT_EQ(wreck->sprite, sprite);
    EXPECT_DOUBLE_EQ(wreck->angle, 30);
    EXPECT_DOUBLE_EQ(wreck->x, 1500);
    EXPECT_EQ(s.w->count(oTargetDest), 0) << c.kind.name();
    EXPECT_EQ(guns_afloat(*s.w), 0) << c.kind.name() << "'s guns outlived it";
  }
}

TEST(Warships, ATorpedoNotYetRunningIsLostOnTheHull) {
  OpenSea s;
  Instance* dd = s.w->spawn(oDD, 1500, 1500, 0);
  // Spawned without touching scaling, unlike run_torpedo_into. The hull uses the torpedo up and
  // loses nothing.
  s.w->spawn(oTorpedo, dd->x, dd->y, -2);  // still dropping
  s.steps(1);
  EXPECT_EQ(s.w->count(oTorpedo), 0);
  EXPECT_EQ(dd->get(hp), 100);
}

TEST(Warships, ADeckGunShellCostsItsTableDamagePlusItsBlastButAPatrolBoatOnly15) {
  struct Case {
    KindRef kind;
    double lost;
  };
  // The first number is the shell's own damage and the second its blast's. The battleship ends at
  // 100 - 15 = 85, the destroyer at 100 - 40 = 60, and the patrol boat, with no share for the
  // blast, at 85.
  for (const Case& c : {Case{oAi_BB, 5 + 10}, Case{oAi_CL, 10 + 20}, Case{oDD, 15 + 25}, Case{oPT, 15}}) {
    OpenSea s;
    Instance* ship = s.w->spawn(c.kind, 1500, 1500, 0);
    s.w->spawn(oDeckGunBullet, ship->x + 10, ship->y, -1);
    s.steps(25);  // the blast lives 20 frames
    EXPECT_EQ(s.w->count(oExplosion), 0);
    EXPECT_EQ(ship->get(hp), 100 - c.lost) << c.kind.name();
  }
}

TEST(Warships, ShipsCloseOnTheCarrierWithTheirGunsAtTheirStationsAndHoldAt160) {
  for (const HullRow& h : kHulls) {
    CarrierSea s;
    Instance& cv = s.carrier();
    // The centres start about 781 apart. At 1 a frame the 1101 frames run below are more than
    // enough to come within 160.
    Instance* ship = s.w->spawn(h.kind, cv.x + 500, cv.y - 600, 0);
    s.steps(1);
    const double start = s.w->edge_distance(*ship, oCarrier);
    s.steps(200);
    // The margin of 30 allows for the ship not sailing straight down the shortest line for all of
    // the 200 frames.
    EXPECT_NEAR(start - s.w->edge_distance(*ship, oCarrier), 200, 30) << h.kind.name() << " at 1 a frame";
    s.steps(900);
    const Point held{ship->x, ship->y};
    s.steps(60);
    EXPECT_EQ(ship->x, held.x) << h.kind.name();
    EXPECT_EQ(ship->y, held.y) << h.kind.name();
    // The two bounds go together: a ship moving 1 a frame that stops on the first frame at or
    // under 160 cannot have run past 158.
    EXPECT_LE(s.w->edge_distance(*ship, oCarrier), 160) << h.kind.name();
    EXPECT_GT(s.w->edge_distance(*ship, oCarrier), 158) << h.kind.name();
    // Heading for the carrier, every gun on its station.
    const double to_cv = point_direction(ship->x, ship->y, cv.x, cv.y);
    EXPECT_NEAR(angle_difference(ship->angle, to_cv), 0, 5) << h.kind.name();
    for (int i = 0; i < 4; ++i) {
      // A station without a gun must yield null here, which the next check demands for empty table
      // entries.
      const Instance* g = s.w->find(ship->ref(*kGunFields[i]));
      if (!h.guns[i]) {
        EXPECT_EQ(g, nullptr) << h.kind.name() << " gun" << i + 1;
        continue;
      }
      ASSERT_NE(g, nullptr) << h.kind.name() << " gun" << i + 1;
      EXPECT_EQ(g->kind, h.guns[i]);
      EXPECT_EQ(g->depth, -1);
      const Point at = offset(ship->x, ship->y, h.along[i], ship->angle);
      // So tight a tolerance means the guns are placed from the hull's position and angle of the
      // same frame; a gun trailing by a frame would be off by about 1 while under way.
      EXPECT_NEAR(g->x, at.x, 1e-6) << h.kind.name() << " gun" << i + 1;
      EXPECT_NEAR(g->y, at.y, 1e-6) << h.kind.name() << " gun" << i + 1;
    }
  }
}

TEST(Warships, ABattleshipStreamsOnOnItsAfterGunAndStopsWithBothGoneItsFlakStillFiring) {
  CarrierSea s;
  Instance& cv = s.carrier();
  Instance* bb = s.w->spawn(oAi_BB, cv.x, cv.y - 1200, 0);
  s.steps(1);
  // The guns are looked up only after a step has run. Removing gun1 leaves gun4 as the one main
  // gun.
  s.w->remove(*s.w->find(bb->ref(gun1)));
  Point was{bb->x, bb->y};
  // Sixty frames at 1 a frame make about 60, and from 1200 away the ship is still far from its
  // holding distance, so a halt could only come from the lost gun.
  s.steps(60);
  EXPECT_GT(point_distance(was.x, was.y, bb->x, bb->y), 50) << "the after gun keeps it under way";
  s.w->remove(*s.w->find(bb->ref(gun4)));
  // One frame for the ship to notice the loss of its last main gun before its resting place is
  // noted.
  s.steps(1);
  was = {bb->x, bb->y};
  // A plane about 141 away gives the two remaining triple mounts something to fire at.
  s.w->spawn(oF4F, bb->x + 100, bb->y - 100, -5);
  s.steps(120);
  EXPECT_EQ(bb->x, was.x);
  EXPECT_EQ(bb->y, was.y);
  EXPECT_GT(s.w->count(oAA_bullet) + s.w->count(oFlak), 0) << "dead in the water, its flak still flies";
}

TEST(Warships, AShipLaunchedOverLandIsGoneAndLeavesNoGun) {
  for (const HullRow& h : kHulls) {
    OpenSea s;
    s.w->spawn(oIslandTerrain, 2000, 1500, 1);
    // Makes sure the island really blocks this spot, since otherwise the launch below would be on
    // open water.
    ASSERT_FALSE(s.w->point_free(2000, 1500));
    s.w->spawn(h.kind, 2000, 1500, 0);
    // No frame runs between the launch and these counts, so the ship has to be gone, guns
    // included, by the time spawn returns.
    EXPECT_EQ(s.w->count(h.kind), 0) << h.kind.name();
    EXPECT_EQ(guns_afloat(*s.w), 0) << h.kind.name();
  }
}

TEST(Warships, WithNoShipOfThePlayersEveryWarshipHoldsStillAndLeavesNoWake) {
  OpenSea s;
  std::vector<Instance*> ships;
  double y = 500;
  // The increment inside the call puts the hulls at y 800, 1100, 1400 and 1700. The loop after the
  // wait restarts from 500 to arrive at the same four numbers.
  for (const HullRow& h : kHulls) ships.push_back(s.w->spawn(h.kind, 2000, y += 300, 0));
  s.steps(300);
  y = 500;
  for (Instance* p : ships) {
    EXPECT_EQ(p->x, 2000) << p->kind.name();
    EXPECT_EQ(p->y, y += 300) << p->kind.name();
  }
  EXPECT_EQ(s.w->count(oWake), 0);
}

TEST(Warships, AShipUnderWayLeavesAWakeAtItsBow) {
  for (const HullRow& h : kHulls) {
    CarrierSea s;
    Instance& cv = s.carrier();
    cv.speed = 0;
    // Straight above the carrier, so the course is due south and the ship's own marks share its x.
    Instance* ship = s.w->spawn(h.kind, cv.x, cv.y - 1000, 0);
    s.steps(30);
    int marks = 0;
    for (Instance* m : s.w->all_of(oWake)) {
      if (std::fabs(m->x - ship->x) > 5) continue;  // the carrier's own, if it has any
      ++marks;
      // y grows downwards, so a larger y is further south, ahead of the bow. A larger depth is
      // drawn further beneath.
      EXPECT_GT(m->y, ship->y) << "laid ahead of " << h.kind.name() << ", steaming south";
      EXPECT_GT(m->depth, ship->depth) << "beneath " << h.kind.name();
    }
    // Over 30 frames, 8 to 10 marks fit one laid about every third frame.
    EXPECT_GE(marks, 8) << h.kind.name();
    EXPECT_LE(marks, 10) << h.kind.name();
  }
}

TEST(Warships, AWreckPutsOutItsLifeboatsAfter90FramesAndFadesIn400) {
  for (const HullRow& h : kHulls) {
    int most = 0;
    // The number of boats is random: each seed is held to the upper limit alone, and the best of
    // the twelve must beat half of it, which is more than 7 for the battleship and more than 2 for
    // the destroyer.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      mvtest::Sky s(nullptr, seed);
      s.w->set_global("planechatter", std::string("ON"));
      Instance* ship = s.w->spawn(h.kind, 2000, 1500, 0);
      (*ship)[hp] = 1;
      // With hp cut to 1, a single torpedo sinks even the battleship.
      run_torpedo_into(*s.w, *ship);
      s.steps(1);
      Instance* wreck = s.w->first(h.wreck);
      ASSERT_NE(wreck, nullptr) << h.kind.name();
      EXPECT_EQ(s.w->count(oLargeSmokeUp), 1);
      EXPECT_EQ(s.audio.count(sndDaveyJones), 1);
      const InstanceId id = wreck->id;
      // Counted from the sinking's frame: the boats on the 90th after it, the wreck
      // gone on the 400th.
      s.steps(89);
      EXPECT_EQ(s.w->count(oLifeboatShip), 0);
      s.steps(1);
      const int boats = s.w->count(oLifeboatShip);
      EXPECT_LE(boats, h.max_lifeboats) << h.kind.name();
      most = std::max(most, boats);
      for (Instance* b : s.w->all_of(oLifeboatShip)) {
        EXPECT_LE(std::fabs(b->x - 2000), 96);
        EXPECT_LE(std::fabs(b->y - 1500), 24);
      }
      // 89 + 1 + 309 = 399 frames since the sinking: the wreck must still be there, and be gone
      // one frame later.
      s.steps(309);
      EXPECT_NE(s.w->find(id), nullptr) << h.kind.name();
      s.steps(1);
      EXPECT_EQ(s.w->find(id), nullptr) << h.kind.name();
    }
    EXPECT_GT(most, h.max_lifeboats / 2) << h.kind.name() << " never put out many boats";
  }
}

}  // namespace
