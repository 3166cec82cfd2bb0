// SPDX-License-Identifier: GPL-3.0-or-later
// The limiter on the game's summed sound: a pile-up over full scale comes out under the
// ceiling, loud but whole, without a click as the gain falls or recovers; a quiet
// battle passes untouched. And the channel levels: the music sits under the effects.
#include "sound/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <span>
#include <vector>

#include "sound/catalog.h"
#include "sound/dsp.h"
#include "sound/synth.h"

namespace mv::sound {
namespace {

constexpr int kRate = 44100;
constexpr float kHz = 440.0f;
const float kOmega = 2.0f * std::numbers::pi_v<float> * kHz / kRate;  // a tone's phase step

float tone(int n, float amplitude) { return amplitude * std::sin(kOmega * static_cast<float>(n)); }

struct Stretch {
  int from, to;  // samples of the input
};

// Where the output must be the input times one gain, to within `within`: whole, not
// distorted by a gain that wavers with the waveform; and as loud as the ceiling allows.
struct Scaled {
  Stretch at;
  float gain, within;
};

struct Case {
  const char* what;
  int length;
  std::function<float(int)> input;
  // Where the output must move hardly faster than a tone of this amplitude can.
  std::vector<Stretch> smooth;
  float smooth_amplitude;
  std::vector<Scaled> scaled;
};

TEST(Limiter, BringsPileUpsUnderTheCeilingWholeAndWithoutAClick) {
  const float ceiling = kOutputCeiling;
  const int second = kRate;
  dsp::Rng rng(7);
  std::vector<float> blast(second);  // noise, a sharp attack and a long fall: a bomb
  for (int n = 0; n < second; ++n) blast[n] = 3.5f * rng.bipolar() * std::exp(-n / 6000.0f);
  const float held = ceiling / 3.0f;  // the gain that brings a tone of 3 to the ceiling

  const Case cases[] = {
      {"a quiet tone",
       second,
       [](int n) { return tone(n, 0.5f); },
       {{0, second}},
       0.5f,
       {{{0, second}, 1, 0}}},
      {"a tone three times full scale",
       second,
       [](int n) { return tone(n, 3.0f); },
       {{4410, second}},
       ceiling,
       {{{4410, second}, held, 0.01f * ceiling}}},
      {"a loud moment over a quiet tone, then the quiet tone alone",
       2 * second,
       [](int n) { return tone(n, 0.5f) + (n >= 8820 && n < 17640 ? tone(n, 2.5f) : 0.0f); },
       {{0, 8820}, {17640 + 100, 2 * second}},
       0.5f,
       {{{9500, 17000}, held, 0.01f * ceiling}, {{2 * second - 4410, 2 * second}, 1, 0.005f}}},
      {"one sample four times full scale", second, [](int n) { return n == 1000 ? 4.0f : 0.0f; }, {}, 0, {}},
      {"a blast of noise", second, [&](int n) { return blast[n]; }, {}, 0, {}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Limiter limiter;  // two channels, as the device plays
    const int late = limiter.latency();
    std::vector<float> in(static_cast<size_t>(c.length + late)), out(2 * in.size());
    for (int n = 0; n < c.length; ++n) in[n] = c.input(n);
    for (size_t n = 0; n < in.size(); ++n) out[2 * n] = out[2 * n + 1] = in[n];
    // In the device's blocks of 1024 frames, so the limiter's state must carry across.
    for (size_t at = 0; at < out.size(); at += 2048)
      limiter.process(std::span<float>(out).subspan(at, std::min<size_t>(2048, out.size() - at)));
    auto y = [&](int n) { return out[2 * static_cast<size_t>(n + late)]; };  // the output of input n

    float in_step = 0, out_step = 0;
    for (int n = 1; n < c.length; ++n) in_step = std::max(in_step, std::fabs(in[n] - in[n - 1]));
    for (int n = 0; n < c.length; ++n) {
      ASSERT_EQ(out[2 * static_cast<size_t>(n + late)], out[2 * static_cast<size_t>(n + late) + 1]);
      ASSERT_LE(std::fabs(y(n)), ceiling) << "sample " << n;
      if (n > 0) out_step = std::max(out_step, std::fabs(y(n) - y(n - 1)));
    }
    EXPECT_LE(out_step, in_step * 1.0001f) << "the gain itself made a jump";
    for (const Stretch& s : c.smooth)
      for (int n = std::max(1, s.from); n < s.to; ++n)
        ASSERT_LE(std::fabs(y(n) - y(n - 1)), 1.25f * kOmega * c.smooth_amplitude)
            << "a click at sample " << n;
    for (const Scaled& s : c.scaled)
      for (int n = s.at.from; n < s.at.to; ++n)
        ASSERT_NEAR(y(n), s.gain * in[n], s.within) << "not the input at sample " << n;
  }
}

TEST(Limiter, ASampleThatIsNotANumberComesOutAsSilence) {
  Limiter limiter({.channels = 1});
  std::vector<float> x(200, 0.25f);
  x[10] = std::numeric_limits<float>::quiet_NaN();
  x[11] = std::numeric_limits<float>::infinity();
  limiter.process(x);
  const int at = 10 + limiter.latency();
  EXPECT_EQ(x[at], 0.0f);
  EXPECT_EQ(x[at + 1], 0.0f);
  EXPECT_EQ(x[at + 2], 0.25f);
  EXPECT_EQ(limiter.gain(), 1.0f) << "nothing was held back";
}

TEST(MixLevels, TheMusicSitsUnderTheEffectsAndTheLoudestEffectMeetsTheCeiling) {
  EXPECT_LT(channel_level("sndMusic"), channel_level("sndExplosion"));
  EXPECT_EQ(channel_level("sndScratchFlattop"), channel_level("sndExplosion"))
      << "radio calls as loud as guns";
  float loudest = 0;
  for (const SoundEntry& s : catalog()) loudest = std::max(loudest, peak_level(s) * channel_level(s.name));
  EXPECT_NEAR(loudest * output_gain(), kOutputCeiling, 1e-4f);
}

}  // namespace
}  // namespace mv::sound
