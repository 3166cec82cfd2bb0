// SPDX-License-Identifier: GPL-3.0-or-later
// The sound-making kit: filters, fades, reverb, loop helpers.
#include "sound/dsp.h"

#include <algorithm>
#include <array>

namespace mv::sound::dsp {
namespace {

// Returns coefficients already divided by a0, which is why Biquad stores none for it. The clamp
// keeps hz between 10 and 19845, so w stays below pi, sin(w) stays positive and, for a positive q,
// a0 is above 1 and the division holds.
Biquad::Coefs cookbook(int shape, float hz, float q) {
  hz = std::clamp(hz, 10.0f, kRate * 0.45f);
  const float w = kTwoPi * hz / kRate;
  const float c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
  const float a0 = 1.0f + alpha;
  Biquad::Coefs k{};
  switch (shape) {
    case 0:  // lowpass
      k = {(1 - c) / 2, 1 - c, (1 - c) / 2, -2 * c, 1 - alpha};
      break;
    case 1:  // highpass
      k = {(1 + c) / 2, -(1 + c), (1 + c) / 2, -2 * c, 1 - alpha};
      break;
    default:  // bandpass, 0 dB peak
      k = {alpha, 0, -alpha, -2 * c, 1 - alpha};
      break;
  }
  return {k.b0 / a0, k.b1 / a0, k.b2 / a0, k.a1 / a0, k.a2 / a0};
}

}  // namespace

Biquad Biquad::lowpass(float hz, float q) {
  Biquad f;
  f.set_lowpass(hz, q);
  return f;
}

Biquad Biquad::highpass(float hz, float q) {
  Biquad f;
  f.set(cookbook(1, hz, q));
  return f;
}

Biquad Biquad::bandpass(float hz, float q) {
  Biquad f;
  f.set(cookbook(2, hz, q));
  return f;
}

void Biquad::set_lowpass(float hz, float q) { set(cookbook(0, hz, q)); }
void Biquad::set_bandpass(float hz, float q) { set(cookbook(2, hz, q)); }

// Scales by i / n, so with n = 4 the first samples get 0, 0.25, 0.5 and 0.75. With n zero or
// negative, or an empty buffer, the loop never runs and nothing is divided by zero.
void fade_in(Buffer& b, int n) {
  n = std::min<int>(n, static_cast<int>(b.size()));
  for (int i = 0; i < n; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void fade_out(Buffer& b, int n) {
  const int size = static_cast<int>(b.size());
  n = std::min(n, size);
  // Counted back from the end, so the very last sample becomes exactly 0.
  for (int i = 0; i < n; ++i) b[size - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

float peak(const Buffer& b) {
  float p = 0;
  for (float x : b) p = std::max(p, std::fabs(x));
  return p;
}

void normalize(Buffer& b, float target_peak) {
  const float p = peak(b);
  // A silent buffer stays as it is; dividing by its peak would give a huge or infinite gain.
  if (p < 1e-9f) return;
  const float g = target_peak / p;
  for (float& x : b) x *= g;
}

// Works in straight runs rather than wrapping at each sample. With wrap, 8 samples added at 7 into
// a buffer of 10 go as a run of 3 to 7..9, then a run of 5 to 0..4.
void mix_into(Buffer& dst, const Buffer& src, long at, float gain, bool wrap) {
  const long n = static_cast<long>(dst.size());
  if (n == 0) return;
  long i = 0;
  const long len = static_cast<long>(src.size());
  while (i < len) {
    long j = at + i;
    if (wrap) {
      j %= n;
      // The remainder keeps the sign of j: -3 in a buffer of 10 stays -3 and becomes 7 here.
      if (j < 0) j += n;
    } else if (j < 0) {
      // Skips the part of src that lies before the start of dst, so the next pass has j = 0.
      i = -at;
      continue;
    } else if (j >= n) {
      return;
    }
    const long run = std::min(len - i, n - j);  // up to the end of the buffer
    float* d = dst.data() + j;
    const float* s = src.data() + i;
    for (long k = 0; k < run; ++k) d[k] += s[k] * gain;
    i += run;
  }
}

namespace {

class Comb {
 public:
  Comb(int len, float fb, float damp) : buf_(static_cast<std::size_t>(len), 0.0f), fb_(fb), damp_(damp) {}
  float operator()(float x) {
    float y = buf_[i_];
    // Smooths what is fed back, so each repeat is duller than the last; a larger damp dulls it
    // faster.
    lp_ = y + damp_ * (lp_ - y);
    buf_[i_] = x + lp_ * fb_;
    if (++i_ == buf_.size()) i_ = 0;
    return y;
  }

 private:
  std::vector<float> buf_;
  float fb_, damp_, lp_ = 0;
  std::size_t i_ = 0;
};

class Allpass {
 public:
  explicit Allpass(int len) : buf_(static_cast<std::size_t>(len), 0.0f) {}
  float operator()(float x) {
    float b = buf_[i_];
    // A single 1 comes out as -0.5 at once, 1 after the buffer's length and 0.5 after twice that.
    float y = b - x * 0.5f;
    buf_[i_] = x + b * 0.5f;
    if (++i_ == buf_.size()) i_ = 0;
    return y;
  }

 private:
  std::vector<float> buf_;
  std::size_t i_ = 0;
};

}  // namespace

// The magnitude of decay must stay below 1, or the combs' echoes never die away.
void reverb(Buffer& b, float size, float decay, float mix, bool loop) {
  constexpr std::array<int, 6> kComb{1116, 1188, 1277, 1356, 1422, 1491};
  constexpr std::array<int, 3> kAll{556, 441, 341};
  const float scale = 0.25f + 1.75f * std::clamp(size, 0.0f, 1.0f);
  std::vector<Comb> combs;
  for (int len : kComb) combs.emplace_back(std::max(8, static_cast<int>(len * scale)), decay, 0.3f);
  std::vector<Allpass> alls;
  for (int len : kAll) alls.emplace_back(std::max(8, static_cast<int>(len * scale)));
  auto wet = [&](float x) {
    float s = 0;
    for (Comb& c : combs) s += c(x * 0.15f);
    for (Allpass& a : alls) s = a(s);
    return s;
  };
  if (loop) {
    // Settle on the loop's last seconds, longer than the reverb takes to die away.
    const std::size_t settle = std::min(b.size(), static_cast<std::size_t>(6 * kRate));
    // The output is dropped: this pass only fills the delay lines and leaves b dry for the real
    // one.
    for (std::size_t i = b.size() - settle; i < b.size(); ++i) wet(b[i]);
  }
  for (float& x : b) x += mix * wet(x);
}

void rotate_to_quiet(Buffer& b) {
  const std::size_t n = b.size();
  if (n < 64) return;
  // Energy over a short window (about 1.5 ms) centred on each candidate seam.
  constexpr std::size_t kHalf = 32;
  double e = 0;
  auto at = [&](std::size_t i) { return static_cast<double>(b[i % n]) * b[i % n]; };
  // The window covers i - 32 to i + 31; starting at n - 32 keeps the unsigned index from going
  // below zero.
  for (std::size_t i = n - kHalf; i < n + kHalf; ++i) e += at(i);
  double best = e + 64.0 * at(0);
  std::size_t best_i = 0;
  for (std::size_t i = 1; i < n; ++i) {
    // Slides the window by one: at i = 1 sample 32 enters and sample n - 32 leaves.
    e += at(i + kHalf - 1 + n) - at(i - kHalf - 1 + n);
    const double score = e + 64.0 * at(i);  // prefer the sample itself near zero too
    // Strictly less, so the earliest of equal moments wins and a silent loop is not turned.
    if (score < best) {
      best = score;
      best_i = i;
    }
  }
  std::rotate(b.begin(), b.begin() + static_cast<long>(best_i), b.end());
}

}  // namespace mv::sound::dsp
