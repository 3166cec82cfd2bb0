// SPDX-License-Identifier: GPL-3.0-or-later
// The carrier's launches: a sortie at most every 60 frames however fast the keys come,
// and none without planes aboard.
#include <vector>

#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::Battle;

namespace {

// Presses the sortie keys at every frame for `frames` frames, two keys taking turns so
// that each frame sees a fresh press; returns the frames at which a sortie left.
std::vector<int> press_every_frame(Battle& b, int frames) {
  std::vector<int> launches;
  const Key keys[2] = {Key::F4, Key::F7};
  for (int f = 0; f < frames; ++f) {
    b.w->input().set_key(keys[f % 2], true);
    b.w->input().set_key(keys[(f + 1) % 2], false);
    const std::uint64_t before = b.w->made(oF4F);
    b.steps(1);
    if (b.w->made(oF4F) > before) launches.push_back(f);
  }
  b.w->input().set_key(keys[0], false);
  b.w->input().set_key(keys[1], false);
  return launches;
}

TEST(CarrierLaunches, ASortieLeavesEvery60FramesAndNoSooner) {
  Battle b;
  b.carrier()[planes] = 20;
  const std::vector<int> launches = press_every_frame(b, 60 * 4);
  ASSERT_EQ(launches.size(), 4u);
  for (size_t i = 1; i < launches.size(); ++i) EXPECT_EQ(launches[i] - launches[i - 1], 60) << "launch " << i;
}

TEST(CarrierLaunches, TheLastPlaneAboardLeavesAndThenNoneDoes) {
  Battle b;
  b.carrier()[planes] = 1;
  const std::vector<int> launches = press_every_frame(b, 60 * 3);
  EXPECT_EQ(launches.size(), 1u);
  EXPECT_EQ(b.carrier().get(planes), 0);
}

}  // namespace
