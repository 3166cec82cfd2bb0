// SPDX-License-Identifier: GPL-3.0-or-later
// Where a battle's sounds are heard from: the level and the side of a sound by where
// it happens against the view, the speakers' gains for them, and which sounds are
// placed at all.
#include "sound/placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace mv::sound {
namespace {

// An 800 x 450 view whose middle is (1400, 1225).
constexpr Seen kView{1000, 1000, 1800, 1450};

TEST(SoundPlacement, LevelAndSideByWhereItHappens) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    Seen seen;
    double x, y;
    float level, pan;
  } const cases[] = {
      {"the middle of the view", kView, 1400, 1225, 1.0f, 0.0f},
      {"half-way to the left edge", kView, 1200, 1225, 0.9f, -0.4f},
      {"on the right edge", kView, 1800, 1225, 0.6f, 0.8f},
      {"on the top edge, in line", kView, 1400, 1000, 0.6f, 0.0f},
      {"half-way down and to the right", kView, 1600, 1337.5, 0.9f, 0.4f},
      {"a corner", kView, 1000, 1450, 0.6f, -0.8f},
      {"out of sight, half of silence's reach to the right", kView, 2400, 1225, 0.15f, 0.8f},
      {"out of sight, far off the left", kView, -500, 1225, 0.0f, -0.8f},
      {"out of sight below and to the right, 500 away", kView, 2100, 1850, 0.6f * 0.5833f * 0.5833f, 0.8f},
      {"far below, in line", kView, 1400, 4000, 0.0f, 0.0f},
      {"a view without width", Seen{1000, 1000, 1000, 1450}, 5000, 0, 1.0f, 0.0f},
      {"a point that is not a number", kView, nan, 1225, 1.0f, 0.0f},
      {"a view that is not a number", Seen{nan, 0, 800, 450}, 400, 225, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    const Placement p = place(c.seen, c.x, c.y);
    EXPECT_NEAR(p.level, c.level, 1e-3) << c.what;
    EXPECT_NEAR(p.pan, c.pan, 1e-4) << c.what;
  }
}

TEST(SoundPlacement, FallsSmoothlyFromTheMiddleToSilence) {
  // Along lines from the middle out past the right edge, the bottom edge and a corner:
  // never louder further out, no step where it goes out of sight, silent at last.
  struct Line {
    double dx, dy, edge;  // the direction, and how far along it the view's edge is
  } const lines[] = {{1, 0, 400}, {0, 1, 225}, {0.6, 0.8, 281.25}};
  for (const Line& l : lines) {
    float last = 1;
    for (double d = 0; d < 3000; d += 5) {
      const float level = place(kView, 1400 + d * l.dx, 1225 + d * l.dy).level;
      EXPECT_LE(level, last) << d;
      last = level;
    }
    EXPECT_EQ(last, 0.0f);
    const float in = place(kView, 1400 + (l.edge - 0.01) * l.dx, 1225 + (l.edge - 0.01) * l.dy).level;
    const float out = place(kView, 1400 + (l.edge + 0.01) * l.dx, 1225 + (l.edge + 0.01) * l.dy).level;
    EXPECT_NEAR(in, kEdgeLevel, 1e-3);
    EXPECT_NEAR(out, kEdgeLevel, 1e-3);
  }
}

TEST(SoundPlacement, SpeakerGains) {
  struct Case {
    float level, pan, left, right;
  } const cases[] = {
      {1, 0, 1, 1},                // the middle: as loud as a sound with no place
      {1, 1, 0, 1},                // hard right
      {1, -1, 1, 0},               // hard left
      {1, 0.5f, 0.5412f, 1},       // half right: the left fades, the right holds
      {0.6f, 0.8f, 0.1327f, 0.6f}  // the right edge of the view
  };
  for (const Case& c : cases) {
    const Stereo s = stereo({c.level, c.pan});
    EXPECT_NEAR(s.left, c.left, 1e-3) << c.level << " " << c.pan;
    EXPECT_NEAR(s.right, c.right, 1e-3) << c.level << " " << c.pan;
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(stereo({nan, 0}).left, 0) << "a level that is not a number is silence";
  EXPECT_FLOAT_EQ(stereo({1, nan}).left, 1) << "a side that is not a number is the middle";
  EXPECT_FLOAT_EQ(stereo({4, 0}).right, 1) << "never louder than the sound itself";
}

TEST(SoundPlacement, GainsTurnAlongABlockAndEndOnTheirTarget) {
  // A block of four frames at full scale, turned from (1, 0) to (0, 1).
  std::vector<std::int16_t> block(8, 32767);
  turn_gains(block, {1, 0}, {0, 1});
  const std::vector<std::int16_t> want{24575, 8192, 16384, 16384, 8192, 24575, 0, 32767};
  EXPECT_EQ(block, want);
  // Full level on both sides all along: untouched; a gain over 1 holds at full scale.
  std::vector<std::int16_t> loud{-32768, 32767, 123, -5};
  turn_gains(loud, {}, {});
  EXPECT_EQ(loud, (std::vector<std::int16_t>{-32768, 32767, 123, -5}));
  turn_gains(loud, {2, 2}, {2, 2});
  EXPECT_EQ(loud, (std::vector<std::int16_t>{-32768, 32767, 246, -10}));
  std::vector<std::int16_t> odd{100, 100, 100};  // a part frame at the end is left alone
  turn_gains(odd, {0, 0}, {0, 0});
  EXPECT_EQ(odd, (std::vector<std::int16_t>{0, 0, 100}));
}

TEST(SoundPlacement, WhichSoundsArePlaced) {
  struct Case {
    const char* name;
    Placing placing;
  } const cases[] = {
      {"sndCannon", Placing::Placed},
      {"sndExplosion", Placing::Placed},
      {"sndLCP", Placing::Placed},
      {"sndPlane", Placing::Placed},
      {"sndSea", Placing::Wide},
      {"sndTurnPort", Placing::Centred},
      {"sndMayday", Placing::Centred},
      {"sndMusic", Placing::Centred},
      {"sndButton", Placing::Centred},
      {"sndArmingAircraft", Placing::Centred},
      {"sndFlagCapture", Placing::Centred},
      {"sndRefused", Placing::Centred},
      {"sndNoSuchSound", Placing::Placed},
  };
  for (const Case& c : cases) EXPECT_EQ(placing(c.name), c.placing) << c.name;
}

}  // namespace
}  // namespace mv::sound
