// SPDX-License-Identifier: GPL-3.0-or-later
// The pace of the frames on the desktop: 60 a second whatever the display's refresh
// rate. A frame that comes early waits for its turn; frames that fall behind run
// without being drawn (a few at most in a row) until the game is back on time, and a
// long stall is forgotten rather than raced through.
#pragma once

#include <cstdint>

namespace mv::platform {

class FramePacer {
 public:
  // `now` reads a clock in ticks of `ticks_per_second`; `wait` sleeps until a tick.
  using Clock = std::uint64_t (*)();
  using Wait = void (*)(std::uint64_t until, std::uint64_t ticks_per_second);
  FramePacer(Clock now, Wait wait, std::uint64_t ticks_per_second, double hz = 60);
  // SDL's performance counter and a sleep that spins the last millisecond.
  static FramePacer sdl();

  // After each frame: waits until the next frame's turn.
  void pace();
  // Whether the coming frame's turn has come, to within half a frame: a page's animation
  // frames run the game's frames only when it has, and pace() then never waits.
  bool due() const { return !started_ || now_() + period_ / 2 >= next_; }
  // Whether the coming frame is drawn; false while catching up.
  bool draw_next() const { return draw_next_; }
  // Starts the count again (after a pause).
  void reset() { started_ = false, draw_next_ = true, skipped_ = 0; }

  static constexpr int kMostSkipped = 3;  // frames in a row run without drawing
  static constexpr int kMostBehind = 8;   // frames of lag before it is forgotten

 private:
  Clock now_;
  Wait wait_;
  std::uint64_t tps_, period_;
  std::uint64_t next_ = 0;
  bool started_ = false, draw_next_ = true;
  int skipped_ = 0;
};

}  // namespace mv::platform
