// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's frame pace on a made-up clock: 60 frames a second, frames that fall
// behind run undrawn until the game is on time again, and a stall is not raced through.
#include <gtest/gtest.h>

#include "platform/sdl_pace.h"

namespace {

using mv::platform::FramePacer;

std::uint64_t t = 0;  // ticks; 60,000 a second, so a frame is 1,000
std::uint64_t now() { return t; }
void wait(std::uint64_t until, std::uint64_t) { t = std::max(t, until); }

TEST(FramePacer, KeepsSixtyASecondAndCatchesUpWithoutDrawing) {
  t = 0;
  FramePacer p(now, wait, 60000);
  p.pace();  // the first frame sets the clock going

  // Quick frames wait for their turn.
  for (int i = 0; i < 3; ++i) {
    t += 200;
    p.pace();
    EXPECT_EQ(t % 1000, 0u) << "frame " << i << " waits to the next sixtieth";
    EXPECT_TRUE(p.draw_next());
  }

  // A frame a little late is drawn; one that costs seven frames' time makes the next
  // frames run undrawn, never more than three in a row, until back on time.
  t += 1300;
  p.pace();
  EXPECT_TRUE(p.draw_next());
  t += 7000;
  std::vector<bool> drawn;
  for (int i = 0; i < 8; ++i) {
    p.pace();
    drawn.push_back(p.draw_next());
    t += 100;  // quick frames
  }
  EXPECT_EQ(drawn, (std::vector<bool>{false, false, false, true, false, false, true, true}));

  // A stall of a second is forgotten: the pace starts again from there.
  t += 60000;
  p.pace();
  EXPECT_TRUE(p.draw_next());
  const std::uint64_t after = t;
  t += 100;
  p.pace();
  EXPECT_EQ(t, after + 1000) << "the next frame waits its turn again";
}

}  // namespace
