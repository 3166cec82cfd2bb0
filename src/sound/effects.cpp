// SPDX-License-Identifier: GPL-3.0-or-later
// The battle's effects: guns, machine guns, flak, blasts, the engines of the plane and
// the landing craft, the menu click, the arming clack, the flag-capture bugle and the
// buzz of a refused press.
// All procedural: seeded noise, filters, oscillators and envelopes.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string_view>

#include "sound/makers.h"

namespace mv::sound::detail {
namespace {

using dsp::attack_decay;
using dsp::Biquad;
using dsp::Buffer;
using dsp::kRate;
using dsp::kTwoPi;
using dsp::Rng;

// ---------------------------------------------------------------------------
// Building blocks

// A sine whose pitch glides exponentially from f0 to f1 (time constant `glide`) and
// whose level decays with `tau`: the low thump of a gun or a blast.
void thump(Buffer& out, float at, float f0, float f1, float glide, float tau, float gain) {
  const long start = dsp::samples(at);
  const long len = std::min<long>(static_cast<long>(out.size()) - start, dsp::samples(tau * 7));
  float phase = 0;
  for (long i = 0; i < len; ++i) {
    const float t = dsp::seconds(static_cast<int>(i));
    const float f = f1 + (f0 - f1) * std::exp(-t / glide);
    phase += kTwoPi * f / kRate;
    out[static_cast<std::size_t>(start + i)] += gain * attack_decay(t, 0.002f, tau) * std::sin(phase);
  }
}

// Noise shaped by an attack/decay envelope and a lowpass whose corner falls from
// `f_hi` to `f_lo` (time constant `sweep`): the roar of a muzzle blast.
void blast(Buffer& out, Rng& rng, float at, float attack, float tau, float f_hi, float f_lo, float sweep,
           float gain) {
  const long start = dsp::samples(at);
  const long len = std::min<long>(static_cast<long>(out.size()) - start, dsp::samples(attack + tau * 7));
  Biquad lp = Biquad::lowpass(f_hi);
  Biquad lp2 = Biquad::lowpass(f_hi);
  for (long i = 0; i < len; ++i) {
    const float t = dsp::seconds(static_cast<int>(i));
    if ((i & 31) == 0) {
      const float f = f_lo + (f_hi - f_lo) * std::exp(-t / sweep);
      lp.set_lowpass(f);
      lp2.set_lowpass(f);
    }
    out[static_cast<std::size_t>(start + i)] += gain * attack_decay(t, attack, tau) * lp2(lp(rng.bipolar()));
  }
}

// Band-limited noise with an envelope: cracks, rustles, splashes, hiss.
void noise_band(Buffer& out, Rng& rng, float at, float attack, float tau, float hp_hz, float lp_hz,
                float gain) {
  const long start = dsp::samples(at);
  const long len = std::min<long>(static_cast<long>(out.size()) - start, dsp::samples(attack + tau * 7));
  Biquad hp = Biquad::highpass(hp_hz), lp = Biquad::lowpass(lp_hz);
  for (long i = 0; i < len; ++i) {
    const float t = dsp::seconds(static_cast<int>(i));
    out[static_cast<std::size_t>(start + i)] += gain * attack_decay(t, attack, tau) * lp(hp(rng.bipolar()));
  }
}

// Decaying sine partials: struck metal, the click of a switch.
struct Mode {
  float hz, tau, gain;
};
void ring(Buffer& out, float at, std::initializer_list<Mode> modes, float gain) {
  const long start = dsp::samples(at);
  for (const Mode& m : modes) {
    const long len = std::min<long>(static_cast<long>(out.size()) - start, dsp::samples(m.tau * 7));
    for (long i = 0; i < len; ++i) {
      const float t = dsp::seconds(static_cast<int>(i));
      out[static_cast<std::size_t>(start + i)] +=
          gain * m.gain * attack_decay(t, 0.0005f, m.tau) * std::sin(kTwoPi * m.hz * t);
    }
  }
}

// One gunshot, from a rifle to a five-inch gun.
struct Shot {
  float crack;                             // level of the supersonic crack
  float crack_tau;                         // its length
  float body, body_tau, body_hi, body_lo;  // the muzzle blast
  float boom, boom_hz, boom_tau;           // the low thump
  float rumble, rumble_tau, rumble_hz;     // what rolls on after
};

void shot(Buffer& out, Rng& rng, float at, const Shot& s, float gain) {
  noise_band(out, rng, at, 0.0003f, s.crack_tau, 2500.0f, 12000.0f, gain * s.crack);
  blast(out, rng, at, 0.0008f, s.body_tau, s.body_hi, s.body_lo, s.body_tau * 0.6f, gain * s.body);
  thump(out, at, s.boom_hz * 1.8f, s.boom_hz, s.boom_tau * 0.5f, s.boom_tau, gain * s.boom);
  if (s.rumble > 0)
    blast(out, rng, at, s.rumble_tau * 0.08f, s.rumble_tau, s.rumble_hz * 2.5f, s.rumble_hz,
          s.rumble_tau * 0.5f, gain * s.rumble);
}

// Sparse sharp ticks falling off in density: debris, shrapnel, splinters.
void crackle(Buffer& out, Rng& rng, float from, float to, int count, float gain) {
  for (int k = 0; k < count; ++k) {
    const float u = rng.uniform();
    const float at = from + (to - from) * u * u;  // more of them early
    const float level = gain * (1.0f - 0.8f * u) * rng.range(0.3f, 1.0f);
    noise_band(out, rng, at, 0.0002f, rng.range(0.0008f, 0.003f), 1500.0f, 9000.0f, level);
  }
}

// ---------------------------------------------------------------------------
// Guns

Buffer cannon(int n, Rng& rng) {
  Buffer b(n, 0.0f);
  shot(b, rng, 0.005f,
       {.crack = 0.6f,
        .crack_tau = 0.006f,
        .body = 1.0f,
        .body_tau = 0.12f,
        .body_hi = 6000,
        .body_lo = 220,
        .boom = 1.3f,
        .boom_hz = 38,
        .boom_tau = 0.16f,
        .rumble = 0.7f,
        .rumble_tau = 0.35f,
        .rumble_hz = 150},
       1.0f);
  dsp::reverb(b, 0.9f, 0.78f, 0.25f, false);
  return b;
}

Buffer flak(int n, Rng& rng) {
  Buffer b(n, 0.0f);
  shot(b, rng, 0.004f,
       {.crack = 0.8f,
        .crack_tau = 0.004f,
        .body = 0.9f,
        .body_tau = 0.06f,
        .body_hi = 5000,
        .body_lo = 400,
        .boom = 0.9f,
        .boom_hz = 70,
        .boom_tau = 0.07f,
        .rumble = 0.35f,
        .rumble_tau = 0.18f,
        .rumble_hz = 260},
       1.0f);
  dsp::reverb(b, 0.7f, 0.72f, 0.22f, false);
  return b;
}

Buffer flak_hit(int n, Rng& rng) {
  Buffer b(n, 0.0f);
  // An air burst heard from afar: a muffled bang, shrapnel, and the sky's echo.
  shot(b, rng, 0.004f,
       {.crack = 0.35f,
        .crack_tau = 0.003f,
        .body = 1.0f,
        .body_tau = 0.09f,
        .body_hi = 2200,
        .body_lo = 300,
        .boom = 0.8f,
        .boom_hz = 50,
        .boom_tau = 0.12f,
        .rumble = 0.55f,
        .rumble_tau = 0.28f,
        .rumble_hz = 220},
       1.0f);
  crackle(b, rng, 0.01f, 0.3f, 28, 0.18f);
  dsp::reverb(b, 1.0f, 0.8f, 0.35f, false);
  return b;
}

Buffer explosion(int n, Rng& rng) {
  Buffer b(n, 0.0f);
  shot(b, rng, 0.006f,
       {.crack = 0.5f,
        .crack_tau = 0.008f,
        .body = 1.0f,
        .body_tau = 0.25f,
        .body_hi = 7000,
        .body_lo = 140,
        .boom = 1.6f,
        .boom_hz = 30,
        .boom_tau = 0.32f,
        .rumble = 1.0f,
        .rumble_tau = 0.55f,
        .rumble_hz = 110},
       1.0f);
  // A second, rolling swell of the fireball.
  blast(b, rng, 0.12f, 0.08f, 0.45f, 900.0f, 90.0f, 0.4f, 0.55f);
  // Water thrown up and falling back: most blasts are at sea.
  noise_band(b, rng, 0.15f, 0.12f, 0.35f, 700.0f, 5000.0f, 0.09f);
  crackle(b, rng, 0.05f, 1.3f, 60, 0.16f);
  dsp::reverb(b, 1.0f, 0.84f, 0.3f, false);
  return b;
}

// A burst of rounds at `interval` seconds with a little jitter.
void burst(Buffer& b, Rng& rng, int rounds, float first, float interval, const Shot& s) {
  for (int k = 0; k < rounds; ++k) {
    const float at = first + interval * static_cast<float>(k) + rng.range(-0.15f, 0.15f) * interval;
    shot(b, rng, std::max(0.002f, at), s, rng.range(0.75f, 1.0f));
  }
}

Buffer plane_mg(int n, Rng& rng) {
  Buffer b(n, 0.0f);
  // Several wing guns firing together: a fast, ripping rattle.
  burst(b, rng, 10, 0.003f, 0.0175f,
        {.crack = 0.7f,
         .crack_tau = 0.0018f,
         .body = 0.7f,
         .body_tau = 0.012f,
         .body_hi = 5000,
         .body_lo = 700,
         .boom = 0.45f,
         .boom_hz = 120,
         .boom_tau = 0.015f,
         .rumble = 0,
         .rumble_tau = 0,
         .rumble_hz = 0});
  dsp::reverb(b, 0.3f, 0.6f, 0.15f, false);
  return b;
}

Buffer land_mg(int n, Rng& rng) {
  Buffer b(n, 0.0f);
  // A heavy gun in a nest: slower, deeper rounds echoing off the jungle.
  burst(b, rng, 4, 0.004f, 0.1f,
        {.crack = 0.8f,
         .crack_tau = 0.003f,
         .body = 0.9f,
         .body_tau = 0.025f,
         .body_hi = 4000,
         .body_lo = 500,
         .boom = 0.6f,
         .boom_hz = 85,
         .boom_tau = 0.03f,
         .rumble = 0.15f,
         .rumble_tau = 0.06f,
         .rumble_hz = 300});
  dsp::reverb(b, 0.6f, 0.7f, 0.3f, false);
  return b;
}

Buffer rifle(int n, Rng& rng) {
  Buffer b(n, 0.0f);
  const Shot s{.crack = 1.0f,
               .crack_tau = 0.0025f,
               .body = 0.8f,
               .body_tau = 0.02f,
               .body_hi = 5000,
               .body_lo = 800,
               .boom = 0.5f,
               .boom_hz = 110,
               .boom_tau = 0.025f,
               .rumble = 0.12f,
               .rumble_tau = 0.05f,
               .rumble_hz = 400};
  shot(b, rng, 0.003f, s, 1.0f);
  // The echo off the hills of the island.
  Buffer echo(n, 0.0f);
  shot(echo, rng, 0.13f, s, 0.22f);
  Biquad lp = Biquad::lowpass(1800);
  dsp::filter(echo, lp);
  for (int i = 0; i < n; ++i) b[i] += echo[i];
  dsp::reverb(b, 0.8f, 0.72f, 0.25f, false);
  return b;
}

// ---------------------------------------------------------------------------
// The menu click and the arming clack

Buffer button(int n, Rng& rng) {
  Buffer b(n, 0.0f);
  noise_band(b, rng, 0.002f, 0.0002f, 0.0012f, 2000.0f, 9000.0f, 0.8f);
  ring(b, 0.002f, {{1900, 0.006f, 0.6f}, {4300, 0.003f, 0.35f}, {650, 0.01f, 0.25f}}, 1.0f);
  // The release, a softer tick.
  noise_band(b, rng, 0.048f, 0.0002f, 0.001f, 2500.0f, 9000.0f, 0.35f);
  ring(b, 0.048f, {{2300, 0.004f, 0.3f}, {5100, 0.002f, 0.2f}}, 1.0f);
  return b;
}

Buffer arming(int n, Rng& rng) {
  Buffer b(n, 0.0f);
  // Ordnance slid along the rack: a short scrape with ratchet ticks...
  noise_band(b, rng, 0.005f, 0.06f, 0.03f, 1800.0f, 6000.0f, 0.12f);
  for (int k = 0; k < 5; ++k) {
    const float at = 0.01f + 0.022f * static_cast<float>(k) * (1.0f - 0.08f * static_cast<float>(k));
    ring(b, at, {{3100, 0.003f, 0.25f}, {5200, 0.002f, 0.15f}}, 0.6f);
  }
  // ...the latch snaps shut (clack)...
  noise_band(b, rng, 0.13f, 0.0003f, 0.003f, 2000.0f, 10000.0f, 0.9f);
  ring(b, 0.13f, {{1450, 0.025f, 0.6f}, {2380, 0.018f, 0.5f}, {3710, 0.012f, 0.4f}, {5230, 0.008f, 0.3f}},
       1.0f);
  // ...and the weight drops into the crutches (clunk).
  thump(b, 0.34f, 140.0f, 80.0f, 0.02f, 0.06f, 1.1f);
  ring(b, 0.34f, {{210, 0.07f, 0.5f}, {345, 0.05f, 0.45f}, {520, 0.035f, 0.35f}, {810, 0.025f, 0.3f}}, 1.0f);
  blast(b, rng, 0.34f, 0.001f, 0.03f, 1500.0f, 300.0f, 0.02f, 0.5f);
  // A loose link settling.
  ring(b, 0.47f, {{2900, 0.006f, 0.2f}, {4400, 0.004f, 0.12f}}, 1.0f);
  dsp::reverb(b, 0.45f, 0.7f, 0.2f, false);
  return b;
}

// ---------------------------------------------------------------------------
// Engines (looping). Every part repeats a whole number of times in the loop, and the
// filters run around it, so the end flows into the start.

// Renders a pulse of length `len` at a fractional position, wrapping around the loop.
template <class Pulse>
void pulse_at(Buffer& b, double pos, int len, Pulse&& pulse) {
  const long n = static_cast<long>(b.size());
  const long i0 = static_cast<long>(std::floor(pos));
  const float frac = static_cast<float>(pos - static_cast<double>(i0));
  for (int i = 0; i < len; ++i) {
    const float t = (static_cast<float>(i) - frac) / kRate;
    if (t < 0) continue;
    b[static_cast<std::size_t>(((i0 + i) % n + n) % n)] += pulse(t);
  }
}

Buffer plane_motor(int n, Rng& rng) {
  Buffer b(n, 0.0f);
  const double loop_s = static_cast<double>(n) / kRate;
  // Nine cylinders firing at about 96 a second, a three-blade propeller beating at a
  // third of that, and the whole note wavering slightly as the plane banks.
  const int firings = 9 * static_cast<int>(std::lround(96.0 * loop_s / 9.0));
  const double spacing = static_cast<double>(n) / firings;
  const int waver = 3;  // whole wobbles per loop
  std::vector<float> accent(9);
  for (float& a : accent) a = rng.range(0.75f, 1.0f);
  for (int k = 0; k < firings; ++k) {
    const double phase = static_cast<double>(k) / firings;
    const double pos = k * spacing + 0.18 * spacing * std::sin(kTwoPi * waver * phase);
    const float g = accent[static_cast<std::size_t>(k % 9)] * rng.range(0.85f, 1.0f) *
                    (1.0f + 0.25f * static_cast<float>(std::sin(kTwoPi * (firings / 3) * phase)));
    const float f1 = rng.range(170.0f, 200.0f), f2 = rng.range(520.0f, 600.0f);
    pulse_at(b, pos, dsp::samples(0.03f), [&](float t) {
      return g * (0.9f * std::exp(-t / 0.006f) * std::sin(kTwoPi * f1 * t) +
                  0.4f * std::exp(-t / 0.0025f) * std::sin(kTwoPi * f2 * t));
    });
  }
  // The rush of air and exhaust: filtered noise around the loop.
  Buffer air(n);
  for (float& x : air) x = rng.bipolar();
  Biquad a1 = Biquad::bandpass(450.0f, 0.6f);
  dsp::filter_loop(air, a1);
  for (int i = 0; i < n; ++i) b[i] += 0.25f * air[i];
  // Heard from outside, at a distance: the top end softened.
  Biquad lp1 = Biquad::lowpass(2400.0f), lp2 = Biquad::lowpass(3200.0f);
  Biquad hp = Biquad::highpass(45.0f);
  dsp::filter_loop(b, [&](float x) { return hp(lp2(lp1(x))); });
  dsp::rotate_to_quiet(b);
  return b;
}

Buffer lcp_motor(int n, Rng& rng) {
  Buffer b(n, 0.0f);
  const double loop_s = static_cast<double>(n) / kRate;
  // A diesel at idle-to-cruise: heavy chugs about 14 a second, each with a knock,
  // six cylinders a little uneven.
  const int chugs = 6 * static_cast<int>(std::lround(14.0 * loop_s / 6.0));
  const double spacing = static_cast<double>(n) / chugs;
  std::vector<float> accent(6);
  for (float& a : accent) a = rng.range(0.7f, 1.0f);
  for (int k = 0; k < chugs; ++k) {
    const double pos = k * spacing + rng.range(-0.02f, 0.02f) * spacing;
    const float g = accent[static_cast<std::size_t>(k % 6)];
    const float f = rng.range(62.0f, 70.0f), knock = rng.range(1100.0f, 1400.0f);
    Rng local(rng.next());
    Biquad bp = Biquad::bandpass(knock, 2.0f);
    pulse_at(b, pos, dsp::samples(0.25f), [&, g, f](float t) {
      const float body = std::exp(-t / 0.028f) * std::sin(kTwoPi * f * t) * std::min(1.0f, t / 0.004f);
      const float k2 = std::exp(-t / 0.004f) * bp(local.bipolar());
      const float puff = std::exp(-t / 0.02f) * local.bipolar() * 0.15f;
      return g * (body + 0.9f * k2 + puff);
    });
  }
  // Water washing along the hull.
  Buffer wash(n);
  for (float& x : wash) x = rng.bipolar();
  Biquad w1 = Biquad::lowpass(900.0f), w2 = Biquad::highpass(150.0f);
  dsp::filter_loop(wash, [&](float x) { return w2(w1(x)); });
  // The wash swells twice per loop.
  for (int i = 0; i < n; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(n);
    b[i] += 0.12f * (1.0f + 0.4f * std::sin(kTwoPi * 2.0f * u)) * wash[i];
  }
  Biquad lp = Biquad::lowpass(3500.0f), hp = Biquad::highpass(35.0f);
  dsp::filter_loop(b, [&](float x) { return hp(lp(x)); });
  dsp::rotate_to_quiet(b);
  return b;
}

// ---------------------------------------------------------------------------
// The bugle call when a flag is taken

// A brass note: harmonics that brighten as the breath grows, a little vibrato.
void brass_note(Buffer& b, Rng& rng, float at, float len, float midi, float gain) {
  const float hz = dsp::midi_hz(midi);
  const long start = dsp::samples(at);
  const long total = std::min<long>(static_cast<long>(b.size()) - start, dsp::samples(len + 0.3f));
  const int harmonics = std::min(24, static_cast<int>(9000.0f / hz));
  float phase = 0;
  Biquad breath = Biquad::bandpass(1600.0f, 1.2f);
  for (long i = 0; i < total; ++i) {
    const float t = dsp::seconds(static_cast<int>(i));
    float env = std::min(1.0f, t / 0.025f);
    if (t > len) env *= std::exp(-(t - len) / 0.035f);
    env *= 1.0f - 0.15f * std::min(1.0f, t / 0.4f);
    const float scoop = 1.0f - 0.02f * std::exp(-t / 0.02f);
    const float vib = 1.0f + 0.004f * std::sin(kTwoPi * 5.5f * t) * std::min(1.0f, t / 0.3f);
    phase += kTwoPi * hz * scoop * vib / kRate;
    const float bright = 0.25f + 0.6f * env;
    float s = 0, amp = 1;
    for (int h = 1; h <= harmonics; ++h) {
      s += amp * std::sin(phase * static_cast<float>(h)) / static_cast<float>(h);
      amp *= bright;
    }
    const float air = breath(rng.bipolar()) * std::exp(-t / 0.03f) * 0.15f;
    b[static_cast<std::size_t>(start + i)] += gain * (env * s + air);
  }
}

Buffer flag_capture(int n, Rng& rng) {
  Buffer b(n, 0.0f);
  // B-flat bugle: the open notes F4, B-flat 4, D5, F5.
  struct Note {
    float at, len, midi;
  };
  constexpr Note kCall[] = {
      {0.02f, 0.10f, 65}, {0.15f, 0.10f, 70}, {0.28f, 0.10f, 74}, {0.41f, 0.38f, 77},
      {0.83f, 0.12f, 74}, {0.98f, 0.10f, 74}, {1.12f, 0.85f, 77},
  };
  for (const Note& note : kCall) brass_note(b, rng, note.at, note.len, note.midi, 0.5f);
  dsp::reverb(b, 1.0f, 0.8f, 0.3f, false);
  return b;
}

// A press refused: two short, low, dull buzzes falling a little, under a fifth of a
// second, that say "no" without sounding like anything in the battle.
Buffer refused(int n, Rng& rng) {
  Buffer b(n, 0.0f);
  for (const float at : {0.0f, 0.11f}) {
    const long start = dsp::samples(at);
    const long len = std::min<long>(static_cast<long>(n) - start, dsp::samples(0.085f));
    float phase = 0;
    Biquad lp = Biquad::lowpass(1400.0f);
    for (long i = 0; i < len; ++i) {
      const float t = dsp::seconds(static_cast<int>(i));
      const float hz = (at == 0.0f ? 220.0f : 185.0f) * (1.0f - 0.6f * t);
      phase += kTwoPi * hz / kRate;
      // A square softened by the lowpass, with a breath of noise on its edge.
      const float square = std::sin(phase) >= 0 ? 1.0f : -1.0f;
      const float env = std::min(1.0f, t / 0.004f) * std::min(1.0f, (0.085f - t) / 0.015f);
      b[static_cast<std::size_t>(start + i)] += 0.12f * env * lp(square + 0.1f * rng.bipolar());
    }
  }
  return b;
}

Buffer blip(int n, Rng&) {
  Buffer b(n, 0.0f);
  ring(b, 0.0f, {{880, 0.05f, 1.0f}}, 1.0f);
  return b;
}

}  // namespace

Buffer make_effect(const SoundEntry& entry) {
  using Maker = Buffer (*)(int, Rng&);
  static const std::map<std::string_view, Maker> kMakers{
      {"sndButton", button},     {"sndArmingAircraft", arming}, {"sndCannon", cannon},
      {"sndFlak", flak},         {"sndFlakHit", flak_hit},      {"sndExplosion", explosion},
      {"sndPlaneMg", plane_mg},  {"sndLandMg", land_mg},        {"sndRifle", rifle},
      {"sndPlane", plane_motor}, {"sndLCP", lcp_motor},         {"sndFlagCapture", flag_capture},
      {"sndSea", sea_and_wind},  {"sndRefused", refused},
  };
  Rng rng(seed_of(entry.name));
  auto it = kMakers.find(entry.name);
  Buffer b = (it != kMakers.end() ? it->second : blip)(entry.samples(), rng);
  b.resize(static_cast<std::size_t>(entry.samples()), 0.0f);
  return b;
}

}  // namespace mv::sound::detail
