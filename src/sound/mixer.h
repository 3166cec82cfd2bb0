// SPDX-License-Identifier: GPL-3.0-or-later
// How the game's sounds are put together on their way to the speakers: the level each
// sound plays at on its channel, with headroom so that a battle's pile-up of guns, flak
// and bombs seldom overflows the sum, the title music under the effects, and the limiter
// on the summed output that keeps the loudest moments short of full scale without a
// click.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace mv::sound {

// Each channel plays at this share of its sound's level: room for about three of the
// loudest sounds at their peaks before the sum of the channels overflows.
inline constexpr float kChannelHeadroom = 0.35f;
// The title music plays this much lower than the effects and radio calls.
inline constexpr float kMusicUnderEffects = 0.5f;
// The limiter holds the summed output under this share of full scale (-1 dB).
inline constexpr float kOutputCeiling = 0.891f;

// The level a sound plays at on its channel (a name the game has not is an effect).
float channel_level(std::string_view name);

// What the summed channels are raised by before the limiter: the loudest effect alone
// comes out just at the ceiling, so the limiter only works when sounds pile up.
float output_gain();

// A look-ahead peak limiter over interleaved frames, the channels of a frame turned down
// together. The signal is delayed by latency() frames; the gain falls along a short ramp
// that ends on the loud sample, so no sample comes out over the ceiling, and recovers
// smoothly afterwards, so neither edge of a loud moment clicks.
class Limiter {
 public:
  struct Settings {
    float ceiling = kOutputCeiling;
    float lookahead_s = 0.0015f;  // the length of the gain's fall
    float release_s = 0.15f;      // the time constant of its recovery
    int channels = 2;
    float rate = 44100.0f;
  };
  Limiter() : Limiter(Settings{}) {}
  explicit Limiter(const Settings& settings);

  // Limits `frames` (interleaved, `channels` a frame) in place; a sample that is not a
  // number comes out as silence. A trailing part frame is left as it is.
  void process(std::span<float> frames);
  // How many frames late the signal comes out.
  int latency() const { return lookahead_ - 1; }
  // The gain applied to the last frame out: 1 when nothing is held back.
  float gain() const { return gain_; }

 private:
  float needed_gain(const float* frame) const;
  float window_min(float needed);

  Settings s_;
  int lookahead_;
  float release_coef_;
  std::uint64_t n_ = 0;                // frames taken in
  std::vector<float> delay_;           // the last latency() frames in, as a ring
  std::vector<float> box_;             // the last lookahead_ release-smoothed gains, as a ring
  std::vector<float> min_g_;           // the falling run of gains needed within the look-ahead:
  std::vector<std::uint64_t> min_at_;  // a ring of values and the frames they came in at
  std::size_t min_head_ = 0, min_count_ = 0;
  double box_sum_;
  float env_ = 1.0f;
  float gain_ = 1.0f;
};

}  // namespace mv::sound
