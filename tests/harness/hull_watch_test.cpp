// SPDX-License-Identifier: GPL-3.0-or-later
// The report's hull watch: a warship shut in a lagoon away from the player's carrier
// counts as standing still and held against the coast; one closing over open water, and
// one that has lost its main guns and lies dead in the water, do not.
#include <gtest/gtest.h>

#include "common/fields.h"
#include "common/names.h"
#include "game/game_fixture.h"
#include "harness/hulls.h"

using namespace mv;

namespace {

TEST(HullWatch, AHullShutInALagoonIsStillAndHeldOneInOpenWaterIsNot) {
  mvtest::Battle b(4, "rTestSea");
  World& w = *b.w;
  Instance& cv = b.carrier();
  cv.speed = 0;
  // Away from the carrier along its own line: a destroyer shut in a lagoon, which no
  // way leads out of; a cruiser to one side with open water to the carrier; and a
  // battleship beyond, its main guns gone.
  const double out = cv.x < w.room_width() / 2 ? 1 : -1;
  w.set_global("mission", 0.0);  // bare land: no guns on it
  for (int a = 0; a < 360; a += 10) {
    const Point p = offset(cv.x + out * 2200, cv.y, 320, a);
    w.spawn(oIslandTerrain, p.x, p.y, 1);
  }
  ASSERT_NE(w.spawn(oDD, cv.x + out * 2200, cv.y, 0), nullptr);
  ASSERT_NE(w.spawn(oAi_CL, cv.x + out * 3000, cv.y - 1000, 0), nullptr);
  Instance* bb = w.spawn(oAi_BB, cv.x + out * 2200, cv.y + 1000, 0);
  ASSERT_NE(bb, nullptr);
  w.remove(*w.find(bb->ref(gun1)));
  w.remove(*w.find(bb->ref(gun4)));

  HullWatch watch;
  while (w.frame() < 2400) {
    w.step();
    watch.after_frame(w);
  }
  ASSERT_TRUE(watch.of(oDD) && watch.of(oAi_CL) && watch.of(oAi_BB));
  struct Case {
    KindRef kind;
    std::uint64_t closing, still, held_600;
  };
  // Three looks 600 frames apart (1200, 1800, 2400) follow the first at 600.
  for (const Case& c : {Case{oDD, 3, 3, 1}, Case{oAi_CL, 3, 0, 0}, Case{oAi_BB, 0, 0, 0}}) {
    const HullWatch::Tally t = *watch.of(c.kind);
    EXPECT_EQ(t.seen, 1u) << c.kind.name();
    EXPECT_EQ(t.closing_samples, c.closing) << c.kind.name();
    EXPECT_EQ(t.still_samples, c.still) << c.kind.name();
    EXPECT_EQ(t.held_600, c.held_600) << c.kind.name();
    EXPECT_EQ(t.held_3600, 0u) << c.kind.name();
  }
  // The destroyer has lain at the coast since well before the first look.
  EXPECT_GE(watch.of(oDD)->longest_hold, 1800u);
  EXPECT_EQ(watch.of(oAi_CL)->longest_hold, 0u);
  EXPECT_EQ(watch.total().held_600, 1u);
}

}  // namespace
