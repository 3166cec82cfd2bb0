// SPDX-License-Identifier: GPL-3.0-or-later
// Turns a sound of the table into PCM: picks the effect, radio or music workshop,
// levels the result, fades the ends of one-shot sounds and checks the length.
#include "sound/synth.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "sound/makers.h"

namespace mv::sound {
namespace detail {

std::uint64_t seed_of(std::string_view name) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

}  // namespace detail

// How loud each sound peaks; the rest of the mix is balanced around the big guns.
float peak_level(const SoundEntry& s) {
  if (s.type == SoundType::Radio) return 0.8f;
  if (s.type == SoundType::Music) return 0.7f;
  struct Level {
    std::string_view name;
    float peak;
  };
  constexpr Level kLevels[] = {
      {"sndExplosion", 0.95f}, {"sndCannon", 0.9f},   {"sndFlak", 0.75f},          {"sndFlakHit", 0.7f},
      {"sndPlaneMg", 0.7f},    {"sndLandMg", 0.7f},   {"sndRifle", 0.7f},          {"sndPlane", 0.35f},
      {"sndLCP", 0.4f},        {"sndButton", 0.5f},   {"sndArmingAircraft", 0.7f}, {"sndFlagCapture", 0.7f},
      {"sndSea", 0.16f},       {"sndRefused", 0.25f},  // a dense buzz: low, so as not to startle
  };
  for (const Level& l : kLevels)
    if (l.name == s.name) return l.peak;
  return 0.6f;
}

namespace {

std::vector<std::int16_t> to_pcm(const dsp::Buffer& b) {
  std::vector<std::int16_t> out(b.size());
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float x = std::clamp(b[i], -1.0f, 1.0f) * 32767.0f;
    out[i] = static_cast<std::int16_t>(std::lround(x));
  }
  return out;
}

}  // namespace

std::vector<std::int16_t> synthesize(const SoundEntry& entry) { return synthesize(entry, {}); }

std::vector<std::int16_t> synthesize(const SoundEntry& entry, const SynthOptions& options) {
  if (entry.frames <= 0 || entry.frames > kMaxFrames) return {};
  const std::size_t n = static_cast<std::size_t>(entry.samples());
  try {
    dsp::Buffer b;
    switch (entry.type) {
      case SoundType::Effect:
        b = detail::make_effect(entry);
        break;
      case SoundType::Radio:
        b = detail::make_radio(entry, options);
        break;
      case SoundType::Music:
        b = detail::make_music(entry);
        break;
    }
    b.resize(n, 0.0f);
    for (float& x : b)
      if (!std::isfinite(x)) x = 0.0f;
    dsp::normalize(b, peak_level(entry));
    if (!entry.loops) {
      // One-shot sounds open and close on silence; loops are made seamless instead.
      dsp::fade_in(b, dsp::samples(0.002f));
      dsp::fade_out(b, dsp::samples(0.01f));
    }
    return to_pcm(b);
  } catch (...) {
    // Out of memory, or the speech library misbehaving: silence of the right length.
    try {
      return std::vector<std::int16_t>(n, 0);
    } catch (...) {
      return {};
    }
  }
}

bool speech_available(const SynthOptions& options) {
  try {
    return detail::speech_ready(options);
  } catch (...) {
    return false;
  }
}

}  // namespace mv::sound
