// SPDX-License-Identifier: GPL-3.0-or-later
// Which pieces of a ring the opaque things drawn over it hide wholly.
#include <gtest/gtest.h>

#include <bit>

#include "fixture.h"

namespace {

using namespace mv;
using mvtest::sBox;
using mvtest::sPlate;

const KindRef oRing{"oCoverRing"}, oPlate{"oCoverPlate"};
// Sixteen pieces from 30 to 50 units out, at scales up to 0.1 from their own.
constexpr RingCover::Ring kRing{16, 30, 50, 0.1};

struct Cover : mvtest::TestWorld {
  Cover() {
    reg.kind(oRing).sprite(sBox);
    reg.kind(oPlate).sprite(sPlate);
  }
  static std::uint32_t hidden(World& world, const Instance& ring) {
    return world.ring_cover().hidden(world, ring, kRing, {oPlate, 2, ring.depth}, 1);
  }
};

TEST(RingCover, OnlyWhatAnOpaqueThingOverItHidesWhollyIsLeftOut) {
  struct Case {
    const char* what;
    double dx, depth, alpha;
    bool visible;
    int least, most;  // pieces hidden
  } cases[] = {
      {"a plate over it all", 0, 1, 1, true, 16, 16},
      {"a plate under it", 0, 3, 1, true, 0, 0},
      {"a fading plate", 0, 1, 0.5, true, 0, 0},
      {"a hidden plate", 0, 1, 1, false, 0, 0},
      {"a plate over its right half", 200, 1, 1, true, 4, 8},
      {"a plate far off", 400, 1, 1, true, 0, 0},
  };
  for (const Case& c : cases) {
    Cover t;
    World& w = t.start();
    Instance* ring = w.spawn(oRing, 1000, 1000, 2);
    Instance* plate = w.spawn(oPlate, 1000 + c.dx, 1000, c.depth);
    plate->alpha = c.alpha;
    plate->visible = c.visible;
    const std::uint32_t h = t.hidden(w, *ring);
    EXPECT_GE(std::popcount(h), c.least) << c.what;
    EXPECT_LE(std::popcount(h), c.most) << c.what;
    // Pieces 0 to 3 and 12 to 15 face east, toward +x; none facing west may go.
    if (c.dx > 0) {
      EXPECT_EQ(h & 0x0ff0u, 0u) << c.what << ": a piece off the plate was left out";
    }
  }
}

TEST(RingCover, AnswersHoldUntilTheRingOrWhatCoversItChanges) {
  Cover t;
  World& w = t.start();
  Instance* ring = w.spawn(oRing, 1000, 1000, 2);
  Instance* plate = w.spawn(oPlate, 1000, 1000, 1);
  EXPECT_EQ(t.hidden(w, *ring), 0xffffu);
  // Pulsing within its scales: the same answer.
  ring->xscale = ring->yscale = 1.08;
  EXPECT_EQ(t.hidden(w, *ring), 0xffffu);
  // Grown past them, half off the plate: worked out again.
  ring->xscale = ring->yscale = 5;
  w.step();
  EXPECT_NE(t.hidden(w, *ring), 0xffffu);
  ring->xscale = ring->yscale = 1;
  w.step();
  EXPECT_EQ(t.hidden(w, *ring), 0xffffu);
  // The plate moved off its western half and back, then gone.
  plate->x += 200;
  w.step();
  EXPECT_EQ(t.hidden(w, *ring) & 0x0ff0u, 0u);
  plate->x -= 200;
  w.step();
  EXPECT_EQ(t.hidden(w, *ring), 0xffffu);
  w.remove(*plate);
  w.step();
  EXPECT_EQ(t.hidden(w, *ring), 0u);
}

TEST(RingCover, AFewRingsAreWorkedOutAFrameTheRestDrawnWhole) {
  Cover t;
  World& w = t.start();
  w.spawn(oPlate, 1000, 1000, 1);
  std::vector<Instance*> rings;
  for (int i = 0; i < 100; ++i) rings.push_back(w.spawn(oRing, 1000 + (i % 10) * 2, 1000 + (i / 10) * 2, 2));
  int hidden_now = 0;
  for (Instance* r : rings) hidden_now += t.hidden(w, *r) != 0;
  EXPECT_GT(hidden_now, 0);
  EXPECT_LT(hidden_now, 100) << "every ring was worked out in one frame";
  for (int f = 0; f < 10; ++f) {
    w.step();
    for (Instance* r : rings) t.hidden(w, *r);
  }
  int hidden_later = 0;
  for (Instance* r : rings) hidden_later += t.hidden(w, *r) == 0xffffu;
  EXPECT_EQ(hidden_later, 100);
}

}  // namespace
