// SPDX-License-Identifier: GPL-3.0-or-later
// A small kit for making the game's sounds: a seeded noise source, filters,
// envelopes, a reverb, and helpers for loops (work done around the loop so that
// the end flows into the start).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace mv::sound::dsp {

inline constexpr float kRate = 44100.0f;
inline constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

using Buffer = std::vector<float>;

// Seeded noise: the same sound every run and on every machine.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  std::uint32_t next() {
    s_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = s_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
  }
  float uniform() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }  // [0,1)
  float bipolar() { return uniform() * 2.0f - 1.0f; }                                 // [-1,1)
  float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

 private:
  std::uint64_t s_;
};

// Second-order filter (the usual audio cookbook shapes).
class Biquad {
 public:
  struct Coefs {
    float b0, b1, b2, a1, a2;
  };
  static Biquad lowpass(float hz, float q = 0.7071f);
  static Biquad highpass(float hz, float q = 0.7071f);
  static Biquad bandpass(float hz, float q);  // unit gain at the centre
  float operator()(float x) {
    float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }
  void reset() { z1_ = z2_ = 0.0f; }
  // Retune in place (for sweeps), keeping the state.
  void set_lowpass(float hz, float q = 0.7071f);
  void set_bandpass(float hz, float q);

 private:
  void set(const Coefs& k) {
    b0_ = k.b0;
    b1_ = k.b1;
    b2_ = k.b2;
    a1_ = k.a1;
    a2_ = k.a2;
  }
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// One-pole smoother; coefficient from a corner frequency.
class OnePole {
 public:
  explicit OnePole(float hz = 1000.0f) { set(hz); }
  void set(float hz) { a_ = 1.0f - std::exp(-kTwoPi * hz / kRate); }
  float operator()(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_ = 1, y_ = 0;
};

inline float seconds(int samples) { return static_cast<float>(samples) / kRate; }
inline int samples(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// Envelope: linear attack then exponential decay with time constant `tau` (seconds).
inline float attack_decay(float t, float attack, float tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

// sin(2*pi*cycles), to about 1e-5: cheaper than std::sin for oscillators.
inline float sin_cycles(float cycles) {
  float x = cycles - std::floor(cycles);
  if (x >= 0.5f) x -= 1.0f;  // [-0.5, 0.5)
  if (x > 0.25f) x = 0.5f - x;
  if (x < -0.25f) x = -0.5f - x;
  const float y = kTwoPi * x, y2 = y * y;
  return y * (1.0f + y2 * (-1.0f / 6 + y2 * (1.0f / 120 + y2 * (-1.0f / 5040 + y2 / 362880))));
}

// exp(-t/tau) stepped one sample at a time.
class Decay {
 public:
  explicit Decay(float tau, float start = 1.0f) : v_(start), k_(std::exp(-1.0f / (tau * kRate))) {}
  float operator()() {
    const float r = v_;
    v_ *= k_;
    return r;
  }

 private:
  float v_, k_;
};

// A note's loudness: a linear attack, held for `len` seconds, then an exponential
// release; stepped one sample at a time.
class Envelope {
 public:
  Envelope(float len, float attack, float release)
      : hold_(static_cast<long>(len * kRate)),
        rise_(1.0f / std::max(1.0f, attack * kRate)),
        fall_(std::exp(-1.0f / (release * kRate))) {}
  float operator()() {
    level_ = std::min(1.0f, level_ + rise_);
    if (i_++ >= hold_) tail_ *= fall_;
    return level_ * tail_;
  }

 private:
  long hold_, i_ = 0;
  float rise_, fall_, level_ = 0, tail_ = 1;
};

inline float soft_clip(float x, float drive) { return std::tanh(x * drive) / std::tanh(drive); }

// Equal-tempered pitch of a MIDI note number.
inline float midi_hz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

void fade_in(Buffer& b, int n);
void fade_out(Buffer& b, int n);
float peak(const Buffer& b);
void normalize(Buffer& b, float target_peak);

// Add `src` into `dst` starting at `at`, scaled by `gain`; wraps around when `wrap`.
void mix_into(Buffer& dst, const Buffer& src, long at, float gain, bool wrap);

// A compact room/sea reverb (parallel combs into allpasses). `size` 0..1 scales the
// delays, `decay` is the comb feedback, `mix` the wet level added to the dry sound.
// With `loop` the buffer is treated as endless: its tail runs into its start.
void reverb(Buffer& b, float size, float decay, float mix, bool loop);

// Run a stateful per-sample process over a looping buffer: first over the end of the
// loop to settle its state (one second is plenty for the filters used here, whose
// memory is far shorter), then for real, so that no seam is left where it starts.
template <class F>
void filter_loop(Buffer& b, F&& f, std::size_t settle = 44100) {
  for (std::size_t i = b.size() - std::min(settle, b.size()); i < b.size(); ++i) f(b[i]);
  for (float& x : b) x = f(x);
}

template <class F>
void filter(Buffer& b, F&& f) {
  for (float& x : b) x = f(x);
}

// Turn a looping buffer so that it starts and ends at its quietest moment; the loop
// itself is unchanged, so the join stays seamless and the first sample is near zero.
void rotate_to_quiet(Buffer& b);

}  // namespace mv::sound::dsp
