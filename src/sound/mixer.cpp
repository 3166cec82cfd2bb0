// SPDX-License-Identifier: GPL-3.0-or-later
// The channels' levels and the limiter on the game's summed sound.
#include "sound/mixer.h"

#include <algorithm>
#include <cmath>

#include "sound/catalog.h"
#include "sound/synth.h"

namespace mv::sound {

float channel_level(std::string_view name) {
  const SoundEntry* s = find(name);
  return s && s->type == SoundType::Music ? kChannelHeadroom * kMusicUnderEffects : kChannelHeadroom;
}

float output_gain() {
  static const float gain = [] {
    float loudest = 0.0f;
    for (const SoundEntry& s : catalog()) loudest = std::max(loudest, peak_level(s) * channel_level(s.name));
    return loudest > 0.0f ? kOutputCeiling / loudest : 1.0f;
  }();
  return gain;
}

Limiter::Limiter(const Settings& settings) : s_(settings) {
  s_.channels = std::max(1, s_.channels);
  if (!(s_.rate > 0.0f)) s_.rate = 44100.0f;
  if (!(s_.ceiling > 0.0f)) s_.ceiling = kOutputCeiling;
  lookahead_ = std::max(1, static_cast<int>(std::lround(std::max(0.0f, s_.lookahead_s) * s_.rate)));
  release_coef_ = s_.release_s > 0.0f ? 1.0f - std::exp(-1.0f / (s_.release_s * s_.rate)) : 1.0f;
  const auto l = static_cast<std::size_t>(lookahead_);
  delay_.assign((l - 1) * static_cast<std::size_t>(s_.channels), 0.0f);
  box_.assign(l, 1.0f);
  box_sum_ = static_cast<double>(l);
  min_g_.assign(l, 1.0f);
  min_at_.assign(l, 0);
}

float Limiter::needed_gain(const float* frame) const {
  float peak = 0.0f;
  for (int c = 0; c < s_.channels; ++c) peak = std::max(peak, std::fabs(frame[c]));
  return peak > s_.ceiling ? s_.ceiling / peak : 1.0f;
}

// The least gain needed by any frame within the look-ahead, this one included: a ring
// of rising minima, so each frame is pushed and dropped once.
float Limiter::window_min(float needed) {
  const auto l = static_cast<std::size_t>(lookahead_);
  while (min_count_ > 0 && min_at_[min_head_] + l <= n_) {
    min_head_ = (min_head_ + 1) % l;
    --min_count_;
  }
  while (min_count_ > 0 && min_g_[(min_head_ + min_count_ - 1) % l] >= needed) --min_count_;
  const std::size_t slot = (min_head_ + min_count_) % l;
  min_g_[slot] = needed;
  min_at_[slot] = n_;
  ++min_count_;
  return min_g_[min_head_];
}

void Limiter::process(std::span<float> frames) {
  const auto channels = static_cast<std::size_t>(s_.channels);
  const auto l = static_cast<std::size_t>(lookahead_);
  const std::size_t delay = l - 1;
  for (std::size_t at = 0; at + channels <= frames.size(); at += channels) {
    float* f = &frames[at];
    for (std::size_t c = 0; c < channels; ++c)
      if (!std::isfinite(f[c])) f[c] = 0.0f;
    // Down at once to the least gain the look-ahead needs, back up slowly; then averaged
    // over the look-ahead, so the fall is a ramp that is complete on the loud frame.
    const float needed = window_min(needed_gain(f));
    env_ = needed < env_ ? needed : env_ + release_coef_ * (needed - env_);
    const std::size_t b = n_ % l;
    box_sum_ += env_ - box_[b];
    box_[b] = env_;
    if (b == l - 1) {  // summed afresh once round the ring, so rounding cannot creep
      box_sum_ = 0.0;
      for (float g : box_) box_sum_ += g;
    }
    gain_ = std::min(1.0f, static_cast<float>(box_sum_ / static_cast<double>(l)));
    if (delay > 0) {
      float* d = &delay_[(n_ % delay) * channels];
      for (std::size_t c = 0; c < channels; ++c) std::swap(f[c], d[c]);
    }
    for (std::size_t c = 0; c < channels; ++c) f[c] = std::clamp(f[c] * gain_, -s_.ceiling, s_.ceiling);
    ++n_;
  }
}

}  // namespace mv::sound
