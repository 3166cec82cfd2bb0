// SPDX-License-Identifier: GPL-3.0-or-later
// The sea and the wind under a battle: a quiet, endless bed so that the battle is never
// dead silent between the guns. Slow swells of low surf with the hiss of their breaking
// crests, and a wind that gusts and whistles a little. Every slow change repeats a
// whole number of times in the loop, and every filter runs around it, so it has no seam.
#include <algorithm>
#include <cmath>

#include "sound/makers.h"

namespace mv::sound::detail {
namespace {

using dsp::Biquad;
using dsp::Buffer;

// A slow swell that repeats `cycles` times in the loop, between 0 and 1.
float swell(std::size_t i, std::size_t n, float cycles, float phase) {
  const float t = static_cast<float>(i) / static_cast<float>(n);
  return 0.5f + 0.5f * dsp::sin_cycles(cycles * t + phase);
}

// Noise through a filter, run around the loop.
template <class F>
Buffer noise_through(std::size_t n, dsp::Rng& rng, F&& filter) {
  Buffer b(n);
  for (float& x : b) x = rng.bipolar();
  dsp::filter_loop(b, filter);
  return b;
}

}  // namespace

Buffer sea_and_wind(int samples, dsp::Rng& rng) {
  const auto n = static_cast<std::size_t>(std::max(0, samples));
  if (n == 0) return {};
  // The surf: deep noise, rising and falling with waves of a few seconds.
  Biquad low1 = Biquad::lowpass(380), low2 = Biquad::lowpass(380), cut = Biquad::highpass(45);
  Buffer surf = noise_through(n, rng, [&](float x) { return cut(low2(low1(x))); });
  // The crests breaking: a brighter hiss on top of each wave.
  Biquad hiss_hp = Biquad::highpass(900), hiss_lp = Biquad::lowpass(4200);
  Buffer hiss = noise_through(n, rng, [&](float x) { return hiss_lp(hiss_hp(x)); });
  // The wind: a band of noise whose middle wanders, so it seems to rise and fall. The
  // filters run over the loop's last second first, to settle, then round it.
  Buffer wind(n);
  for (float& x : wind) x = rng.bipolar();
  Biquad band = Biquad::bandpass(420, 2.5f), band2 = Biquad::bandpass(420, 2.5f);
  const std::size_t settle = std::min<std::size_t>(n, 44100);
  for (std::size_t k = 0; k < settle + n; ++k) {
    const std::size_t i = (n - settle + k) % n;
    if ((k & 63) == 0) {
      const float hz = 300 + 380 * swell(i, n, 3, 0.1f) * swell(i, n, 7, 0.6f);
      band.set_bandpass(hz, 2.5f);
      band2.set_bandpass(hz, 2.5f);
    }
    const float y = band2(band(wind[i]));
    if (k >= settle) wind[i] = y;
  }
  Buffer b(n);
  for (std::size_t i = 0; i < n; ++i) {
    const float wave =
        0.45f * swell(i, n, 4, 0.0f) + 0.35f * swell(i, n, 5, 0.3f) + 0.2f * swell(i, n, 11, 0.7f);
    const float crest = wave * wave * wave * wave;
    const float gust = 0.6f + 0.4f * swell(i, n, 2, 0.25f) * swell(i, n, 9, 0.5f);
    b[i] = surf[i] * (0.35f + 0.65f * wave) + 0.35f * hiss[i] * crest + 0.55f * wind[i] * gust;
  }
  dsp::rotate_to_quiet(b);  // the battle's first moment is a quiet one
  return b;
}

}  // namespace mv::sound::detail
