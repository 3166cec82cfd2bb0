// SPDX-License-Identifier: GPL-3.0-or-later
// The torpedo bomber: its drop only between 128 and 320 of the carrier at 1 in 3 a check,
// its turn for home, its leaving only outbound and outside, the landing force's light
// AA against it, its gunner, its torpedo's run and its falling wreck.
#include <cmath>
#include <string>

#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;

namespace {

const Field payload{"payload"};
const Field xx{"xx"};
const Field yy{"yy"};

// The bomber's timers: navigation, gunner, torpedo attack.
constexpr int kNavigation = 0, kAttack = 2;

struct Sky : mvtest::Sky {
  explicit Sky(const char* difficulty = nullptr, std::uint64_t seed = 1) : mvtest::Sky(difficulty, seed) {}
  // The player's carrier, lying still with its flak silent.
  Instance& carrier(double x = 2400, double y = 1600) {
    return mvtest::hold_still(*w, *w->spawn(oCarrier, x, y, 0));
  }
  // A bomber straight above the carrier, its box `gap` from the carrier's.
  Instance& bomber_above(const Instance& cv, double gap) {
    Instance* b = w->spawn(oG4M, cv.x, cv.y - 600, -5);
    b->y -= gap - w->edge_distance(*b, oCarrier);
    return *b;
  }
};

}  // namespace

TEST(Bomber, DropsOneInThreeAtEachCheckOnlyBetween128And320FromTheCarrier) {
  struct Case {
    double gap;
    bool in_reach;
  };
  const Case cases[] = {{60, false}, {127.5, false}, {128.5, true},
                        {200, true}, {319.5, true},  {320.5, false}};
  for (const Case& c : cases) {
    Sky s;
    const Instance& cv = s.carrier();
    Instance& b = s.bomber_above(cv, c.gap);
    const Point at{b.x, b.y};
    int drops = 0, checks = 0;
    for (int frame = 0; frame < 60 * 90; ++frame) {
      b.x = at.x;
      b.y = at.y;
      b[payload] = 1;
      const bool check = s.w->timer(b, kAttack) == 1;
      Random foretold = s.w->random();
      if (s.w->timer(b, kNavigation) == 1) foretold.irandom(300, 450);
      const bool drop = check && c.in_reach && foretold.one_in(3);
      s.steps(1);
      checks += check ? 1 : 0;
      ASSERT_EQ(b.get(payload) == 0, drop) << "gap " << c.gap << ", frame " << frame;
      if (!drop) continue;
      ++drops;
      // 16 behind it, along its heading at the carrier, at its depth.
      const Instance* t = s.w->all_of(oG4M_Torpedoes).back();
      const Point behind = offset(at.x, at.y, -16, b.angle);
      EXPECT_NEAR(t->x, behind.x, 1e-6);
      EXPECT_NEAR(t->y, behind.y, 1e-6);
      EXPECT_EQ(t->angle, b.angle);
      EXPECT_EQ(t->depth, b.depth);
      EXPECT_NEAR(b.angle, point_direction(at.x, at.y, cv.x, cv.y), 1e-6);
      s.w->remove(*s.w->all_of(oG4M_Torpedoes).back());  // the carrier is not to sink
    }
    EXPECT_EQ(checks, 90) << "gap " << c.gap;
    if (c.in_reach) {
      EXPECT_GT(drops, 15) << "gap " << c.gap;
    }
  }
}

TEST(Bomber, FliesOnAfterTheDropAndTurnsForHomeAtItsNextNavigation) {
  Sky s;
  const Instance& cv = s.carrier();
  Instance& b = *s.w->spawn(oG4M, cv.x - 1500, cv.y - 1200, -5);
  EXPECT_EQ(b.get(xx), cv.x - 1500);
  EXPECT_EQ(b.get(yy), cv.y - 1200);
  EXPECT_NEAR(b.direction, point_direction(b.x, b.y, cv.x, cv.y), 1e-6);
  EXPECT_EQ(b.speed, 2.5);
  for (int i = 0; i < 3000 && b.flag(payload); ++i) s.steps(1);
  ASSERT_FALSE(b.flag(payload));
  const double attack_heading = b.direction;
  for (int i = 0; i < 500 && s.w->timer(b, kNavigation) > 1; ++i) {
    s.steps(1);
    ASSERT_EQ(b.direction, attack_heading);
  }
  s.steps(1);
  // Turned where it stood before this frame's way, and no more drops to look for.
  const Point turned_at = offset(b.x, b.y, -2.5, b.direction);
  EXPECT_NEAR(b.direction, point_direction(turned_at.x, turned_at.y, b.get(xx), b.get(yy)), 1e-6);
  EXPECT_EQ(b.angle, b.direction);
  EXPECT_EQ(s.w->timer(b, kAttack), 0);
}

TEST(Bomber, IsGoneOnlyOnceOutboundAndWhollyOutsideTheRoom) {
  // Inbound outside the room: it flies in, with no carrier in the room as with one.
  for (bool carrier : {false, true}) {
    Sky s;
    if (carrier) s.carrier();
    Instance& b = *s.w->spawn(oG4M, -256, 1600, -5);
    s.steps(300);
    EXPECT_FALSE(b.removed()) << "carrier " << carrier;
    EXPECT_GT(b.x, 0) << "carrier " << carrier;
  }
  // Outbound: gone the frame its box lies wholly outside, not before, and not on
  // reaching its home point.
  Sky s;
  Instance& b = *s.w->spawn(oG4M, 2400, 1600, -5);
  b[payload] = 0;
  b[xx] = 2300;
  b[yy] = 1600;
  s.steps(400);
  ASSERT_FALSE(b.removed());
  b.x = 60;
  b.direction = 180;
  s.w->set_timer(b, kNavigation, 0);
  for (int frame = 0; frame < 100 && !b.removed(); ++frame) {
    const Rect box = s.w->bbox(b);
    const bool outside_after_this_frame = box.x2 - 2.5 < 0;
    s.steps(1);
    ASSERT_EQ(b.removed(), outside_after_this_frame) << "frame " << frame;
  }
  EXPECT_TRUE(b.removed());
}

TEST(Bomber, TakesFiveFromOneLightAaBurstInThreeAndFallsAtTheTwentyEighth) {
  for (bool cloud : {false, true}) {
    Sky s;
    Instance& b = mvtest::hold_still(*s.w, *s.w->spawn(oG4M, 2400, 1600, -5));
    if (cloud) s.w->spawn(oCloud, 2400, 1600, -6);
    int landed = 0;
    for (int burst = 0; burst < 400 && !b.removed(); ++burst) {
      Instance* aa = s.w->spawn(oUS_aamg, 2410, 1605, -5);
      Random foretold = s.w->random();
      const bool covered = cloud && foretold.one_in(3);
      const bool lands = !covered && foretold.irandom(0, 2) == 0;
      s.steps(1);
      ASSERT_TRUE(aa->removed()) << "the burst is spent on the bomber";
      landed += lands ? 1 : 0;
      ASSERT_EQ(b.removed(), landed == 28) << "cloud " << cloud << ", burst " << burst;
      if (!b.removed()) {
        ASSERT_EQ(b.get(hp), 140 - 5 * landed);
      }
    }
    ASSERT_TRUE(b.removed());
    const Instance* wreck = s.w->first(oG4M_dest);
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->depth, -5);
  }
}

TEST(Bomber, ItsGunnerFiresAtThePlayersAircraftWithin160EveryThirtyFrames) {
  for (double gap : {150.0, 170.0}) {
    Sky s;
    Instance& b = mvtest::hold_still(*s.w, *s.w->spawn(oG4M, 2400, 1600, -5));
    s.w->set_timer(b, 1, 30);
    Instance& plane = mvtest::hold_still(*s.w, *s.w->spawn(oF4F, 2400, 1200, -5));
    plane.y += s.w->edge_distance(b, oAllied_planes) - gap;
    s.steps(90);
    const auto bursts = s.w->made(oAA_mg);
    EXPECT_EQ(bursts, gap < 160 ? 3u : 0u) << "gap " << gap;
    if (const Instance* mg = s.w->first(oAA_mg)) {
      EXPECT_NEAR(mg->direction, 90, 1e-6);
      EXPECT_EQ(mg->speed, 4);
    }
  }
}

TEST(Bomber, ItsTorpedoLiesStillForFortyFramesThenRunsUntilThreeHundredOrLand) {
  Sky s;
  Instance& t = *s.w->spawn(oG4M_Torpedoes, 2400, 1600, -5);
  t.angle = 30;
  for (int frame = 1; frame <= 300; ++frame) {
    s.steps(1);
    if (frame < 300) {
      ASSERT_FALSE(t.removed()) << frame;
    }
    if (frame < 40) {
      ASSERT_EQ(t.speed, 0) << frame;
    }
    if (frame > 41 && frame < 300) {
      ASSERT_EQ(t.speed, 2) << frame;
      ASSERT_EQ(t.direction, 30);
    }
  }
  EXPECT_TRUE(t.removed());
  // Run into an island, it is gone.
  Instance& u = *s.w->spawn(oG4M_Torpedoes, 1000, 1600, -5);
  s.w->spawn(oIslandTerrain, 1100, 1600, 1);
  s.steps(120);
  EXPECT_TRUE(u.removed());
}

TEST(Bomber, ItsWreckFallsForEightyFramesLeavingRaftsOneTimeInFour) {
  int rafted = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    Sky s{nullptr, seed};
    Instance& d = *s.w->spawn(oG4M_dest, 2400, 1600, -5);
    EXPECT_EQ(d.speed, 2);
    EXPECT_EQ(d.angle, d.direction);
    s.steps(79);
    ASSERT_FALSE(d.removed());
    s.steps(1);
    ASSERT_TRUE(d.removed()) << "seed " << seed;
    EXPECT_LE(s.w->count(oLifeboat), 3);
    rafted += s.w->made(oLifeboat) > 0 ? 1 : 0;
  }
  EXPECT_GT(rafted, 2);
  EXPECT_LT(rafted, 20);
}
