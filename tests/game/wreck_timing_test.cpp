// SPDX-License-Identifier: GPL-3.0-or-later
// How long what destruction leaves behind lasts, and what takes the boats and rafts
// away before their time: the ships that pick them up and the islands they beach on.
#include <string>

#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::hold_still;
using mvtest::Sky;

namespace {

const Field sink{"sink"};

struct Sea : Sky {
  Sea() { w->set_global("planechatter", std::string("OFF")); }
  // Frames from now until the instance is gone (at most `limit`; -1 if it lasts).
  int frames_until_gone(InstanceId id, int limit) {
    for (int n = 1; n <= limit; ++n) {
      steps(1);
      if (!w->find(id)) return n;
    }
    return -1;
  }
};

TEST(WreckTiming, EachRemnantLastsItsLife) {
  struct Case {
    KindRef kind;
    int life;  // frames from its making to its removal
  };
  // A raft starts to fade in its 240th frame and loses 0.005 of its alpha that frame and
  // every one after: the 200th step takes it to nothing in its 439th.
  const Case cases[] = {
      {oTargetDest, 300}, {oLargeSmokeUp, 300}, {oLifeboatShip, 300}, {oLifeboat, 240 + 199}};
  for (const Case& c : cases) {
    Sea s;
    Instance* r = s.w->spawn(c.kind, 2000, 1600, 0);
    EXPECT_EQ(s.frames_until_gone(r->id, 1000), c.life) << c.kind.name();
  }
}

TEST(WreckTiming, ARaftFloatsFor240FramesThenFadesOverTheNext200) {
  Sea s;
  Instance* raft = s.w->spawn(oLifeboat, 2000, 1600, 0);
  const InstanceId id = raft->id;
  s.steps(239);
  EXPECT_EQ(raft->get(sink), 0);
  EXPECT_DOUBLE_EQ(raft->alpha, 1);
  s.steps(1);
  EXPECT_EQ(raft->get(sink), 1);
  EXPECT_LT(raft->alpha, 1);
  s.steps(100);
  EXPECT_NEAR(raft->alpha, 0.5 - 0.005, 1e-9) << "half faded half-way";
  s.steps(99);
  ASSERT_EQ(s.w->find(id), nullptr);
}

TEST(WreckTiming, AShipsLifeboatStaysWholeUntilItIsGone) {
  Sea s;
  Instance* boat = s.w->spawn(oLifeboatShip, 2000, 1600, 0);
  const InstanceId id = boat->id;
  s.steps(299);
  ASSERT_NE(s.w->find(id), nullptr);
  EXPECT_DOUBLE_EQ(boat->alpha, 1);
  s.steps(1);
  EXPECT_EQ(s.w->find(id), nullptr);
}

TEST(WreckTiming, AWrecksSmokeGoesOnAfterTheWreckIsGone) {
  Sea s;
  Instance* wreck = s.w->spawn(oTargetDest, 2000, 1600, -3);
  const InstanceId id = wreck->id;
  EXPECT_EQ(s.w->count(oLargeSmokeUp), 1) << "a plume at once";
  s.steps(300);
  ASSERT_EQ(s.w->find(id), nullptr);
  EXPECT_GT(s.w->count(oLargeSmokeUp), 0) << "the plumes outlast it";
  s.steps(300);
  EXPECT_EQ(s.w->count(oLargeSmokeUp), 0) << "by at most 300 frames";
}

// Boats and rafts lie where they were put; the ships that pick them up and the islands
// they beach on take them the first frame they touch, and nothing else does.
TEST(WreckTiming, BoatsAndRaftsAreTakenUpByShipsAndIslandsOnly) {
  struct Case {
    KindRef by;
    bool takes;
  };
  const Case cases[] = {{oCarrier, true}, {oAiCarrier, true}, {oAi_BB, true},
                        {oAi_CL, true},   {oDD, true},        {oIslandTerrain, true},
                        {oUS_CL, false},  {oUS_cvl, false},   {oCargoShip, false}};
  for (KindRef boat_kind : {oLifeboat, oLifeboatShip}) {
    for (const Case& c : cases) {
      Sea s;
      Instance* boat = s.w->spawn(boat_kind, 2000, 1600, 0);
      const InstanceId id = boat->id;
      s.steps(5);
      ASSERT_NE(s.w->find(id), nullptr) << boat_kind.name() << " on open water";
      Instance* over = s.w->spawn(c.by, 2000, 1600, c.by == oIslandTerrain ? 1 : 0);
      if (!over->removed()) hold_still(*s.w, *over);
      ASSERT_FALSE(over->removed()) << c.by.name();
      s.steps(1);
      EXPECT_EQ(s.w->find(id) == nullptr, c.takes) << boat_kind.name() << " under " << c.by.name();
    }
  }
}

}  // namespace
