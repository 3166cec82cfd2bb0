// SPDX-License-Identifier: GPL-3.0-or-later
// Frame pacing.
#include "platform/sdl_pace.h"

#include <SDL.h>

#include <cmath>

namespace mv::platform {
namespace {

std::uint64_t sdl_now() { return SDL_GetPerformanceCounter(); }

void sdl_wait([[maybe_unused]] std::uint64_t until, [[maybe_unused]] std::uint64_t tps) {
#ifdef __EMSCRIPTEN__
  // A page never waits: its animation frames come when they come, and a frame runs
  // only once it is due (FramePacer::due).
  return;
#endif
  for (;;) {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (now >= until) return;
    const std::uint64_t ms = (until - now) * 1000 / tps;
    SDL_Delay(ms >= 2 ? static_cast<Uint32>(ms - 1) : 0);
  }
}

}  // namespace

FramePacer::FramePacer(Clock now, Wait wait, std::uint64_t ticks_per_second, double hz)
    : now_(now),
      wait_(wait),
      tps_(ticks_per_second),
      period_(static_cast<std::uint64_t>(std::llround(static_cast<double>(ticks_per_second) / hz))) {}

FramePacer FramePacer::sdl() { return FramePacer(sdl_now, sdl_wait, SDL_GetPerformanceFrequency()); }

void FramePacer::pace() {
  std::uint64_t now = now_();
  if (!started_) {
    started_ = true;
    next_ = now + period_;
    draw_next_ = true;
    return;
  }
  if (now < next_) {
    wait_(next_, tps_);
    now = now_();
  }
  next_ += period_;
  if (now > next_ + kMostBehind * period_) next_ = now + period_;  // a stall: start again from here
  const bool behind = now > next_;                                 // the coming frame should already have run
  if (behind && skipped_ < kMostSkipped) {
    draw_next_ = false;
    ++skipped_;
  } else {
    draw_next_ = true;
    skipped_ = 0;
  }
}

}  // namespace mv::platform
