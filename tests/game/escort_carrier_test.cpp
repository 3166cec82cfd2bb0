// SPDX-License-Identifier: GPL-3.0-or-later
// The allied escort carrier and its planes: its arrival, its launches under the cap of
// the difficulty, its restock, its approach to the enemy carrier, what sinks it; its
// planes' missions, their guns, their way home and their landing, out of reach of the
// player's recall.
#include <string>

#include "air_group/air_group.h"
#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::hold_still;
using mvtest::Sky;

namespace {

const Field scaling{"scaling"};
const SpriteRef sAiCarrier{"sAiCarrier"};

struct Sea : Sky {
  explicit Sea(const char* difficulty = nullptr, std::uint64_t seed = 1) : Sky(difficulty, seed) {
    w->set_global("planechatter", std::string("OFF"));
  }
  Instance& escort(double x, double y) { return *w->spawn(oUS_cvl, x, y, 0); }
  Instance& carrier(double x, double y) {
    Instance& cv = hold_still(*w, *w->spawn(oAiCarrier, x, y, 0));
    cv.sprite = sAiCarrier;
    cv[planes] = 0;
    return cv;
  }
  Instance& warship(double x, double y) {
    Instance& s = hold_still(*w, *w->spawn(oAi_CL, x, y, 0));
    if (Instance* g = w->find(s.ref(gun1))) w->remove(*g);
    return s;
  }
  // A plane of the escort carrier, flying already, on a mission.
  Instance& plane(double x, double y, EscortMission m) {
    Instance& p = *w->spawn(oF4F_cvl, x, y, -5);
    p.set_word(sortie, m);
    p.xscale = p.yscale = 1;
    p[takingoff] = 2;  // flying
    return p;
  }
};

TEST(EscortCarrier, ArrivesWithItsAlertUnlessAnotherShowsAndAFullDeck) {
  Sea s;
  Instance& cvl = s.escort(2000, 1500);
  EXPECT_EQ(cvl.get(hp), 150);
  EXPECT_EQ(cvl.get(planes), 35);
  EXPECT_EQ(s.w->count(oUS_cvl_arrives), 1);
  // Another arriving while that alert shows comes without one of its own.
  s.w->remove(cvl);
  s.escort(2000, 2500);
  EXPECT_EQ(s.w->made(oUS_cvl_arrives), 1u);
}

// One plane short of the cap, the launch timer rolls 1 in 3 every 240 frames: the first
// roll of 0 sends one up and then the cap holds the deck. Nothing else in the sky draws,
// so a copy of the battle's generator tells which firing it is.
TEST(EscortCarrier, LaunchesOneInThreeEvery240FramesUpToItsCapByDifficulty) {
  struct Case {
    const char* difficulty;
    int cap;
  };
  for (const Case& c : {Case{"Very Easy", 35}, Case{"Easy", 30}, Case{"Medium", 25}, Case{"Hard", 20},
                        Case{"Very Hard", 15}, Case{"EXTREME!", 10}}) {
    Sea s(c.difficulty);
    Instance& cvl = s.escort(2000, 1500);
    cvl.angle = 60;
    for (int i = 0; i < c.cap - 1; ++i) hold_still(*s.w, *s.w->spawn(oF4F_cvl, 400, 400, -5));
    Random copy = s.w->random();
    int first_up = 1;
    while (copy.irandom(0, 2) != 0) ++first_up;
    s.steps(240 * first_up - 1);
    EXPECT_EQ(s.w->count(oF4F_cvl), c.cap - 1) << c.difficulty;
    s.steps(1);
    ASSERT_EQ(s.w->count(oF4F_cvl), c.cap) << c.difficulty << ": up at firing " << first_up;
    EXPECT_EQ(cvl.get(planes), 34) << c.difficulty;
    const Instance* p = s.w->all_of(oF4F_cvl).back();
    EXPECT_NEAR(point_distance(p->x, p->y, 2000, 1500), 3, 1e-6) << "off its deck, a frame ago";
    EXPECT_EQ(p->depth, -5);
    for (Instance* q : s.w->all_of(oF4F_cvl)) hold_still(*s.w, *q);
    s.steps(240 * 20);
    EXPECT_EQ(s.w->count(oF4F_cvl), c.cap) << c.difficulty << ": at most " << c.cap << " at once";
  }
}

TEST(EscortCarrier, AnyOtherDifficultyReadsAsMediumWithItsCapOf25) {
  Sea s("Impossible");
  Instance& cvl = s.escort(2000, 1500);
  for (int i = 0; i < 25; ++i) hold_still(*s.w, *s.w->spawn(oF4F_cvl, 400, 400, -5));
  s.steps(240 * 10);
  EXPECT_EQ(s.w->count(oF4F_cvl), 25);
  EXPECT_EQ(cvl.get(planes), 35);
}

TEST(EscortCarrier, WithNoPlanesItStopsAndEvery1800FramesItHas35Again) {
  Sea s;
  Instance& cvl = s.escort(600, 1500);
  s.carrier(4000, 1500);
  cvl[planes] = 0;
  s.w->set_timer(cvl, 0, 0);  // no launches to muddle the count
  s.steps(1799);
  EXPECT_EQ(cvl.x, 600) << "an empty deck waits";
  EXPECT_EQ(cvl.get(planes), 0);
  s.steps(1);
  EXPECT_EQ(cvl.get(planes), 35) << "restocked 1800 frames after it arrived";
  const double x0 = cvl.x;
  s.steps(100);
  EXPECT_NEAR(cvl.x - x0, 100, 1e-6) << "and on toward the enemy carrier";
  cvl[planes] = 12;
  s.steps(1800);
  EXPECT_EQ(cvl.get(planes), 35) << "whatever it had";
}

// The approach, by the edge distances to the enemy carrier and to an enemy warship (0:
// none): a unit a frame toward the carrier while both are beyond 1200.
TEST(EscortCarrier, ClosesOnTheEnemyCarrierTo1200UnlessAWarshipIsAsNear) {
  struct Case {
    double carrier_gap, warship_gap;
    bool moves;
  };
  for (const Case& c : {Case{2000, 0, true}, Case{2000, 1500, true}, Case{2000, 1100, false},
                        Case{1150, 0, false}, Case{0, 0, false}, Case{0, 2000, false}}) {
    Sea s;
    const std::string name =
        "carrier at " + std::to_string(c.carrier_gap) + ", warship at " + std::to_string(c.warship_gap);
    Instance& cvl = s.escort(2400, 1500);
    s.w->set_timer(cvl, 0, 0);
    if (c.carrier_gap) s.carrier(2400 + 100 + 110 + c.carrier_gap, 1500);
    if (c.warship_gap) s.warship(2400 - 100 - 80 - c.warship_gap, 1500);
    s.steps(40);
    EXPECT_NEAR(cvl.x - 2400, c.moves ? 40 : 0, 1e-6) << name;
    EXPECT_EQ(cvl.y, 1500) << name;
  }
}

TEST(EscortCarrier, FifteenShellsOrTwoBomberTorpedoesSinkIt) {
  struct Case {
    KindRef by;
    int hits;
  };
  for (const Case& c : {Case{oBigGunBullet, 15}, Case{oCL_bullet, 8}, Case{oBB_bullet, 10},
                        Case{oAiTorpedo, 6}, Case{oG4M_Torpedoes, 2}}) {
    Sea s;
    Instance& cvl = s.escort(2000, 1500);
    cvl.angle = 45;
    s.w->set_timer(cvl, 0, 0);
    const InstanceId id = cvl.id;
    const bool torpedo = c.by == oAiTorpedo || c.by == oG4M_Torpedoes;
    for (int i = 1; i <= c.hits; ++i) {
      ASSERT_NE(s.w->find(id), nullptr) << c.by.name() << " sank it by hit " << i - 1;
      Instance* p = s.w->spawn(c.by, cvl.x + 10, cvl.y, -2);
      if (!p->sprite) p->sprite = SpriteRef{"sTorpedo"};
      (*p)[scaling] = 0.4;
      p->speed = torpedo ? 2 : 0;
      p->direction = p->angle = 0;
      s.steps(1);
    }
    // 150 hp: the bomber's torpedo takes 100, the fighter's 25; shells 10, 20 from a
    // cruiser's gun, 15 from a battleship's.
    EXPECT_EQ(s.w->find(id), nullptr) << c.by.name();
    const Instance* wreck = s.w->first(oUS_cvl_dest);
    ASSERT_NE(wreck, nullptr) << c.by.name();
    EXPECT_DOUBLE_EQ(wreck->angle, 45);
    EXPECT_EQ(wreck->sprite, SpriteRef{"sUS_cvl"});
  }
}

TEST(EscortCarrier, ItsFlakFiresFromAMountAtTheNearestEnemyAircraftWithin256) {
  Sea s;
  Instance& cvl = s.escort(2000, 1500);
  s.w->set_timer(cvl, 0, 0);
  Instance& far = hold_still(*s.w, *s.w->spawn(oZero, 2000, 1500 - 400, -5));
  s.steps(100);
  EXPECT_EQ(s.w->made(oCarrierAA_bullet), 0u) << "none beyond 256";
  far.y = 1500 - 150;
  s.steps(100);
  EXPECT_EQ(s.w->made(oCarrierAA_bullet), 5u) << "every 20 frames";
  for (Instance* b : s.w->all_of(oCarrierAA_bullet)) EXPECT_DOUBLE_EQ(b->angle, b->direction);
}

// ---- its planes ----

TEST(EscortPlanes, ALaunchTakesOffAlongTheDeckOnAMissionOfItsOwn) {
  int missions[11] = {};
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    Sea s(nullptr, seed);
    Instance& cvl = s.escort(2000, 1500);
    cvl.angle = 120;
    Instance& p = *s.w->spawn(oF4F_cvl, cvl.x, cvl.y, -5);
    EXPECT_DOUBLE_EQ(p.direction, 120);
    EXPECT_DOUBLE_EQ(p.speed, 3);
    EXPECT_DOUBLE_EQ(p.xscale, 0.5);
    EXPECT_EQ(cvl.get(planes), 35) << "the escort carrier counts its own launches";
    ++missions[static_cast<int>(p.get(sortie))];
  }
  for (EscortMission m :
       {EscortMission::Cv, EscortMission::Warships, EscortMission::Ground, EscortMission::Air})
    EXPECT_GT(missions[static_cast<int>(m)], 3);
  EXPECT_EQ(missions[static_cast<int>(EscortMission::Return)], 0);
}

// At its first check, 120 frames after launch, an "air" plane with no enemy aircraft in
// the sky picks again (1 time in 4 "air" once more); with one, it keeps its mission.
TEST(EscortPlanes, AnAirPlaneWithNoEnemyAircraftPicksAgainAtItsFirstCheck) {
  for (bool bandit : {false, true}) {
    int changed = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      Sea s(nullptr, seed);
      if (bandit) hold_still(*s.w, *s.w->spawn(oZero, 4000, 3000, -5));
      Instance& p = *s.w->spawn(oF4F_cvl, 1000, 1000, -5);
      p.set_word(sortie, EscortMission::Air);
      s.steps(119);
      ASSERT_EQ(p.word<EscortMission>(sortie), EscortMission::Air);
      s.steps(1);
      changed += p.word<EscortMission>(sortie) != EscortMission::Air;
      EXPECT_NE(p.word<EscortMission>(sortie), EscortMission::Return);
    }
    if (bandit) {
      EXPECT_EQ(changed, 0);
    } else {
      EXPECT_GT(changed, 20);
    }
  }
  // Picking on until a mission has something to fly at: here the enemy carrier.
  Sea s;
  const Instance& cv = s.carrier(4000, 2800);
  Instance& p = s.plane(1000, 1000, EscortMission::Air);
  for (int i = 0; i < 40 && p.word<EscortMission>(sortie) != EscortMission::Cv; ++i) {
    s.w->set_timer(p, 0, 1);
    s.steps(1);
  }
  ASSERT_EQ(p.word<EscortMission>(sortie), EscortMission::Cv);
  s.w->set_timer(p, 0, 1);
  s.steps(1);
  EXPECT_NEAR(p.direction, point_direction(p.x, p.y, cv.x, cv.y), 0.5) << "off for the enemy carrier";
}

TEST(EscortPlanes, AGroundAttackGoesForPrimaryTargetsNeverForInfantryAndItsGunsNeverAtLand) {
  Sea s;
  Instance& p = s.plane(2000, 1500, EscortMission::Ground);
  hold_still(*s.w, p);
  s.w->spawn(oAiMarines, 2050, 1500, 0);
  s.w->spawn(oArmyCamp, 1000, 1500, 0);
  s.w->set_timer(p, 0, 1);
  s.steps(1);
  EXPECT_NEAR(p.direction, 180, 1e-6) << "the camp, west, not the riflemen, east";
  for (int i = 0; i < 10; ++i) {
    s.w->set_timer(p, 1, 1);
    s.steps(1);
  }
  EXPECT_EQ(s.w->made(oPlaneBullet), 0u) << "no shot at the riflemen or the camp";
  // An enemy fighter in reach draws its fire.
  hold_still(*s.w, *s.w->spawn(oZero, 2100, 1500, -5));
  s.w->set_timer(p, 1, 1);
  s.steps(1);
  EXPECT_EQ(s.w->made(oPlaneBullet), 1u);
}

TEST(EscortPlanes, AtTheReserveItTurnsForTheEscortCarrierAtEachFuelCheckAndLandsOnIt) {
  Sea s;
  Instance& cvl = s.escort(2000, 1500);
  s.w->set_timer(cvl, 0, 0);
  cvl[planes] = 30;
  Instance& cv_player = hold_still(*s.w, *s.w->spawn(oCarrier, 3000, 2500, 0));
  const double player_planes = cv_player.get(planes);
  Instance& p = s.plane(1400, 1500, EscortMission::Warships);
  p[fuel] = 41;
  p.direction = p.angle = 90;
  s.w->set_timer(p, 2, 1);
  s.steps(1);
  EXPECT_EQ(p.word<EscortMission>(sortie), EscortMission::Return);
  EXPECT_NEAR(p.direction, 0, 1e-6) << "heading for the escort carrier";
  // It flies straight on between checks, past the deck, and is turned back at each one.
  s.w->set_timer(p, 5, 0);  // no landing yet
  s.steps(60 * 5);
  EXPECT_LT(std::abs(p.x - 2000), 200);
  s.w->set_timer(p, 5, 30);
  s.steps(60 * 4);
  EXPECT_EQ(s.w->count(oF4F_cvl), 0) << "landed";
  EXPECT_EQ(cvl.get(planes), 31);
  EXPECT_EQ(cv_player.get(planes), player_planes);
  EXPECT_EQ(s.w->made(oSortieReturned), 0u) << "no notice";
}

// Whatever the mission, a ship 160 to 288 off draws a torpedo run: the plane turns onto
// it. With the escort carrier gone, the reserve of fuel no longer turns it home.
TEST(EscortPlanes, AnyMissionTurnsOntoAShipInTheWindowAndWithNoDeckFightsOn) {
  struct Case {
    KindRef ship;
    double gap;
    bool turns;
  };
  for (const Case& c : {Case{oAi_CL, 200, true}, Case{oAi_CL, 120, false}, Case{oAi_CL, 320, false},
                        Case{oAiCarrier, 200, true}, Case{oCargoShip, 200, true}}) {
    Sea s;
    Instance& p = s.plane(2000, 1500, EscortMission::Ground);
    hold_still(*s.w, p);
    p.direction = p.angle = 90;
    Instance& ship = c.ship == oAiCarrier ? s.carrier(2000, 1500 + 16 + 22 + c.gap)
                     : c.ship == oAi_CL
                         ? s.warship(2000, 1500 + 16 + 12 + c.gap)
                         : hold_still(*s.w, *s.w->spawn(c.ship, 2000, 1500 + 16 + 13 + c.gap, 0));
    ship.angle = ship.direction = 0;
    s.w->set_timer(p, 3, 1);
    s.steps(1);
    EXPECT_NEAR(p.direction, c.turns ? 270 : 90, 1e-6) << c.ship.name() << " at " << c.gap;
  }
  Sea s;
  Instance& p = s.plane(2000, 1500, EscortMission::Air);
  p[fuel] = 40;
  s.w->set_timer(p, 2, 1);
  s.steps(1);
  EXPECT_EQ(p.word<EscortMission>(sortie), EscortMission::Air) << "no deck to go home to";
  EXPECT_EQ(p.get(fuel), 40) << "and it never runs dry";
}

TEST(EscortPlanes, ThePlayersRecallDoesNotReachThem) {
  mvtest::Battle b(5, "rTestSea");
  Instance& cv = b.carrier();
  b.w->spawn(oUS_cvl, cv.x + 600, cv.y + 400, 0);
  Instance& mine = *b.w->spawn(oF4F, cv.x + 300, cv.y - 300, -5);
  mine[sortie] = 2;  // "dd"
  Instance& theirs = *b.w->spawn(oF4F_cvl, cv.x + 300, cv.y - 200, -5);
  theirs.set_word(sortie, EscortMission::Air);
  b.press(Key::F3);
  b.press(Key::F8);
  EXPECT_EQ(mine.get(sortie), 6) << "the sortie plane is called home";
  EXPECT_EQ(theirs.word<EscortMission>(sortie), EscortMission::Air);
}

}  // namespace
