// SPDX-License-Identifier: GPL-3.0-or-later
// The title theme: a march in B-flat for a small wartime band (trumpets, horns,
// strings, tuba, timpani, snare, bass drum, cymbal) with a gentler island trio in
// E-flat. 36 bars of 4/4 at 120 beats a minute; it loops, the last bar breathing
// into the opening fanfare. Every note is rendered around the loop, so tails that
// ring past the end land in the start.
#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <string_view>
#include <system_error>
#include <thread>

#include "sound/makers.h"

namespace mv::sound::detail {
namespace {

using dsp::Biquad;
using dsp::Buffer;
using dsp::kRate;
using dsp::kTwoPi;
using dsp::Rng;

constexpr int kBeat = 22050;  // samples per beat at 120 beats a minute
constexpr int kBar = 4 * kBeat;
constexpr int kBars = 36;

// ---------------------------------------------------------------------------
// The score, written as note names and lengths in beats ("Bb4:1.5", "r:1" a rest).

struct Note {
  double beat;  // from the start of the piece
  double len;   // in beats
  float midi;   // 0 for a rest
};

float midi_of(std::string_view name) {
  static const std::map<char, int> kPitch{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                          {'G', 7}, {'A', 9}, {'B', 11}};
  if (name.empty() || name[0] == 'r') return 0;
  auto it = kPitch.find(name[0]);
  if (it == kPitch.end()) return 0;
  int pc = it->second;
  std::size_t i = 1;
  if (i < name.size() && name[i] == 'b') --pc, ++i;
  if (i < name.size() && name[i] == '#') ++pc, ++i;
  const int octave = i < name.size() ? name[i] - '0' : 4;
  return static_cast<float>(12 * (octave + 1) + pc);
}

// Reads a line of the score starting at bar `bar`; bar lines '|' are only for reading.
std::vector<Note> line(std::string_view text, int bar) {
  std::vector<Note> notes;
  double beat = bar * 4.0;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '|' || text[i] == '\n')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '|' && text[j] != '\n') ++j;
    if (j == i) break;
    const std::string_view tok = text.substr(i, j - i);
    const std::size_t colon = tok.find(':');
    const double len =
        colon == std::string_view::npos ? 1.0 : std::atof(std::string(tok.substr(colon + 1)).c_str());
    const float m = midi_of(tok.substr(0, colon));
    if (m > 0) notes.push_back({beat, len, m});
    beat += len;
    i = j;
  }
  return notes;
}

// The tune. Intro fanfare (4 bars), the march (8), again with a higher close (8),
// the trio (8), the march once more (8).
constexpr std::string_view kIntro =
    "r:1 F4:0.5 F4:0.5 Bb4:1 D5:1 | F5:3 r:1 | Eb5:0.5 D5:0.5 C5:0.5 Bb4:0.5 A4:1 C5:1 | "
    "F5:3 r:0.75 F4:0.25";
constexpr std::string_view kMarchOpen =
    "Bb4:1.5 F4:0.5 Bb4:1 D5:1 | F5:2 D5:0.75 Bb4:0.25 D5:1 | C5:1.5 A4:0.5 F4:1 A4:1 | "
    "C5:2 Eb5:1 C5:1";
constexpr std::string_view kMarchClose =
    "Bb4:1.5 F4:0.5 Bb4:1 D5:1 | G5:2 F5:0.75 Eb5:0.25 D5:1 | C5:1 F5:1 A4:0.75 C5:0.25 Eb5:1 | "
    "D5:2 Bb4:1 r:1";
constexpr std::string_view kMarchHigh =
    "Bb4:1.5 D5:0.5 F5:1 Bb5:1 | G5:1.5 F5:0.5 Eb5:1 C5:1 | F5:1 D5:1 C5:1.5 A4:0.5 | "
    "Bb4:2 r:1 F4:1";
constexpr std::string_view kTrio =
    "G4:1.5 Bb4:0.5 C5:1 Bb4:1 | G4:1 F4:1 Eb4:2 | F4:1.5 G4:0.5 Bb4:1 C5:1 | Bb4:3 G4:1 | "
    "G4:1.5 Bb4:0.5 C5:1 Eb5:1 | F5:1.5 Eb5:0.5 C5:1 Bb4:1 | C5:1 Bb4:1 G4:1 F4:1 | "
    "Eb4:1 F4:1 A4:1 C5:1";

// One chord per half bar.
constexpr std::string_view kChords[kBars] = {
    "Bb Bb", "Bb Bb", "F7 F7",  "F7 F7",                                       // intro
    "Bb Bb", "Bb Bb", "F7 F7",  "F7 F7", "Bb Bb", "Eb Eb",  "F7 F7", "Bb Bb",  // march
    "Bb Bb", "Bb Bb", "F7 F7",  "F7 F7", "Bb Bb", "Cm Cm7", "Bb F7", "Bb F7",  // march, high
    "Eb Eb", "Eb Cm", "Fm Bb7", "Eb Eb", "Eb Cm", "Fm Ab",  "Cm Eb", "F7 F7",  // trio
    "Bb Bb", "Bb Bb", "F7 F7",  "F7 F7", "Bb Bb", "Eb Eb",  "F7 F7", "Bb Bb",  // march
};

struct Chord {
  int root;  // pitch class
  std::vector<int> tones;
};

Chord chord_of(std::string_view name) {
  static const std::map<std::string_view, int> kRoot{{"Bb", 10}, {"Eb", 3}, {"Ab", 8}, {"F", 5},
                                                     {"C", 0},   {"G", 7},  {"D", 2}};
  std::size_t k = name.size() > 1 && name[1] == 'b' ? 2 : 1;
  auto it = kRoot.find(name.substr(0, k));
  const int root = it == kRoot.end() ? 10 : it->second;
  const std::string_view q = name.substr(k);
  std::vector<int> iv{0, 4, 7};
  if (q == "m") iv = {0, 3, 7};
  if (q == "7") iv = {0, 4, 7, 10};
  if (q == "m7") iv = {0, 3, 7, 10};
  Chord c{root, {}};
  for (int v : iv) c.tones.push_back((root + v) % 12);
  return c;
}

Chord chord_at(int bar, int half) {
  const std::string_view s = kChords[bar];
  const std::size_t sp = s.find(' ');
  return chord_of(half == 0 ? s.substr(0, sp) : s.substr(sp + 1));
}

// Chord tones voiced between `lo` and lo + 12.
std::vector<float> voiced(const Chord& c, int lo) {
  std::vector<float> v;
  for (int pc : c.tones) {
    int m = lo + ((pc - lo) % 12 + 12) % 12;
    v.push_back(static_cast<float>(m));
  }
  std::sort(v.begin(), v.end());
  return v;
}

// ---------------------------------------------------------------------------
// Instruments. Each note is rendered on its own and added around the loop.

class Saw {
 public:
  explicit Saw(float hz, float phase = 0) : phase_(phase) { set(hz); }
  void set(float hz) { inc_ = hz / kRate; }
  float operator()() {
    float y = 2.0f * phase_ - 1.0f;
    y -= blep(phase_);
    phase_ += inc_;
    if (phase_ >= 1.0f) phase_ -= 1.0f;
    return y;
  }

 private:
  float blep(float t) const {
    if (t < inc_) {
      t /= inc_;
      return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - inc_) {
      t = (t - 1.0f) / inc_;
      return t * t + t + t + 1.0f;
    }
    return 0.0f;
  }
  float phase_, inc_ = 0;
};

// One part of the band (the tune, the accompaniment, the drums), rendered on its own.
// A note played again sounds the same, so each is rendered once and reused; the
// strings share one desk filter, run over their whole part at the end.
struct Band {
  explicit Band(std::uint64_t seed) : rng(seed) { mix.assign(static_cast<std::size_t>(kBars) * kBar, 0.0f); }

  struct Key {
    int instrument;
    float a, b, c;
    auto operator<=>(const Key&) const = default;
  };

  template <class Make>
  void play(const Key& key, double beat, float gain, bool strings, Make&& make) {
    auto it = rendered.find(key);
    if (it == rendered.end()) it = rendered.emplace(key, make()).first;
    if (strings && string_desk.empty()) string_desk.assign(mix.size(), 0.0f);
    dsp::mix_into(strings ? string_desk : mix, it->second, std::lround(beat * kBeat), gain, true);
  }

  // The strings' tone, then everything in one buffer.
  Buffer& finish() {
    if (string_desk.empty()) return mix;
    Biquad f1 = Biquad::lowpass(2600.0f, 0.6f), f2 = Biquad::lowpass(3400.0f, 0.6f);
    dsp::filter_loop(string_desk, [&](float x) { return f2(f1(x)); });
    for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += string_desk[i];
    return mix;
  }

  Buffer mix, string_desk;
  Rng rng;
  std::map<Key, Buffer> rendered;
};

using dsp::Decay;
using dsp::Envelope;
using dsp::sin_cycles;

enum Instrument { kTrumpet, kHorn, kStrings, kTuba, kTimpani, kSnare, kBassDrum, kCymbal, kLogDrum };

// Trumpets: two bright saws with a filter that opens on each attack.
void trumpet(Band& band, const Note& n, float gain) {
  const float hz = dsp::midi_hz(n.midi);
  const float len = static_cast<float>(n.len * 0.5) * 0.9f;  // seconds, a little detached
  band.play({kTrumpet, n.midi, len, 0}, n.beat, gain, false, [&] {
    const int total = dsp::samples(len + 7 * 0.06f);
    Buffer b(total);
    Saw a(hz, 0.0f), c(hz * 1.004f, 0.37f);
    Biquad f1 = Biquad::lowpass(hz * 3), f2 = Biquad::lowpass(hz * 3);
    Envelope env(len, 0.018f, 0.06f);
    for (int i = 0; i < total; ++i) {
      const float e = env();
      if ((i & 15) == 0) {
        const float t = dsp::seconds(i);
        const float vib = 1.0f + 0.005f * sin_cycles(5.2f * t) * std::min(1.0f, t / 0.35f);
        a.set(hz * vib);
        c.set(hz * 1.004f * vib);
        const float open = 2.0f + 5.0f * std::exp(-t / 0.12f) + 2.0f * e;
        f1.set_lowpass(std::min(hz * open, 9000.0f), 0.9f);
        f2.set_lowpass(std::min(hz * open, 9000.0f), 0.7f);
      }
      b[i] = e * f2(f1(0.5f * (a() + c())));
    }
    return b;
  });
}

// Horns and strings both play chords; horns short and round, strings long and warm.
void horn(Band& band, double beat, float midi, float beats, float gain) {
  const float hz = dsp::midi_hz(midi);
  const float len = beats * 0.5f;
  band.play({kHorn, midi, len, 0}, beat, gain, false, [&] {
    const int total = dsp::samples(len + 7 * 0.08f);
    Buffer b(total);
    Saw a(hz);
    Biquad f = Biquad::lowpass(std::min(hz * 3.0f, 1800.0f), 0.7f);
    Envelope env(len, 0.03f, 0.08f);
    for (int i = 0; i < total; ++i) b[i] = env() * f(a());
    return b;
  });
}

void strings(Band& band, double beat, float midi, float beats, float gain, float attack = 0.16f) {
  const float hz = dsp::midi_hz(midi);
  const float len = beats * 0.5f;
  band.play({kStrings, midi, len, attack}, beat, gain, true, [&] {
    const int total = dsp::samples(len + 7 * 0.3f);
    Buffer b(total);
    Saw s1(hz * 0.9954f, 0.1f), s2(hz, 0.5f), s3(hz * 1.0046f, 0.8f);
    Envelope env(len, attack, 0.3f);
    for (int i = 0; i < total; ++i) {
      if ((i & 15) == 0) {
        const float vib = 1.0f + 0.003f * sin_cycles(5.0f * dsp::seconds(i) + midi * 0.16f);
        s1.set(hz * 0.9954f * vib);
        s2.set(hz * vib);
        s3.set(hz * 1.0046f * vib);
      }
      b[i] = env() * (s1() + s2() + s3()) * 0.33f;
    }
    return b;
  });
}

// Tuba: a round low saw, the filter opening a little on the attack.
void tuba(Band& band, double beat, float midi, float beats, float gain) {
  const float hz = dsp::midi_hz(midi);
  const float len = beats * 0.5f * 0.85f;
  band.play({kTuba, midi, len, 0}, beat, gain, false, [&] {
    const int total = dsp::samples(len + 7 * 0.05f);
    Buffer b(total);
    Saw a(hz);
    Biquad f1 = Biquad::lowpass(400.0f), f2 = Biquad::lowpass(400.0f);
    Envelope env(len, 0.02f, 0.05f);
    float phase = 0;
    for (int i = 0; i < total; ++i) {
      if ((i & 15) == 0) {
        const float cut = 260.0f + 700.0f * std::exp(-dsp::seconds(i) / 0.08f);
        f1.set_lowpass(cut, 0.8f);
        f2.set_lowpass(cut, 0.7f);
      }
      phase += hz / kRate;
      b[i] = env() * (f2(f1(a())) + 0.3f * sin_cycles(phase));
    }
    return b;
  });
}

// Drums: a few takes of each stroke, so repeated hits are not all alike.
constexpr int kTakes = 4;

// Timpani: a struck skin with its slightly inharmonic partials.
void timpani(Band& band, double beat, float midi, float gain) {
  const float hz = dsp::midi_hz(midi);
  const float take = static_cast<float>(band.rng.next() % 2);
  band.play({kTimpani, midi, 0, take}, beat, gain, false, [&] {
    const int total = dsp::samples(3.6f);
    Buffer b(total);
    Biquad thud = Biquad::lowpass(300.0f);
    Decay d1(0.45f), d2(0.3f, 0.5f), d3(0.2f, 0.25f), glide(0.05f, 0.03f), mallet(0.012f, 1.5f);
    float p1 = 0, p2 = 0, p3 = 0;
    for (int i = 0; i < total; ++i) {
      const float g = 1.0f + glide();
      p1 += hz * g / kRate;
      p2 += hz * 1.5f * g / kRate;
      p3 += hz * 1.98f / kRate;
      float s = d1() * sin_cycles(p1) + d2() * sin_cycles(p2) + d3() * sin_cycles(p3);
      s += mallet() * thud(band.rng.bipolar());
      b[i] = s * std::min(1.0f, static_cast<float>(i) / 88.0f);
    }
    return b;
  });
}

void snare(Band& band, double beat, float gain) {
  const float take = static_cast<float>(band.rng.next() % kTakes);
  band.play({kSnare, 0, 0, take}, beat, gain, false, [&] {
    const int total = dsp::samples(0.45f);
    Buffer b(total);
    Biquad hp = Biquad::highpass(1800.0f), bp = Biquad::bandpass(4500.0f, 0.7f);
    Decay wires(0.07f, 0.6f), skin(0.025f, 0.6f);
    for (int i = 0; i < total; ++i) {
      const float w = wires() * (hp(band.rng.bipolar()) + bp(band.rng.bipolar()));
      const float k = skin() * sin_cycles(190.0f * dsp::seconds(i));
      b[i] = (w + k) * std::min(1.0f, static_cast<float>(i) / 44.0f);
    }
    return b;
  });
}

void bass_drum(Band& band, double beat, float gain) {
  band.play({kBassDrum, 0, 0, 0}, beat, gain, false, [&] {
    const int total = dsp::samples(1.8f);
    Buffer b(total);
    Decay body(0.22f), drop(0.03f, 30.0f);
    float phase = 0;
    for (int i = 0; i < total; ++i) {
      phase += (48.0f + drop()) / kRate;
      b[i] = body() * sin_cycles(phase) * std::min(1.0f, static_cast<float>(i) / 88.0f);
    }
    return b;
  });
}

void cymbal(Band& band, double beat, float gain) {
  band.play({kCymbal, 0, 0, 0}, beat, gain, false, [&] {
    const int total = dsp::samples(4.4f);
    Buffer b(total);
    Biquad hp = Biquad::highpass(5000.0f), hp2 = Biquad::highpass(3000.0f);
    constexpr float kRing[] = {3150, 4270, 5830, 7490};
    Decay wash(0.55f);
    for (int i = 0; i < total; ++i) {
      const float t = dsp::seconds(i);
      float s = hp(hp2(band.rng.bipolar()));
      for (float r : kRing) s += 0.08f * sin_cycles(r * t);
      b[i] = s * wash() * std::min(1.0f, static_cast<float>(i) / 88.0f);
    }
    return b;
  });
}

// A hollow log drum for the island trio.
void log_drum(Band& band, double beat, float midi, float gain) {
  const float hz = dsp::midi_hz(midi);
  band.play({kLogDrum, midi, 0, 0}, beat, gain, false, [&] {
    const int total = dsp::samples(0.75f);
    Buffer b(total);
    Decay body(0.09f), knock(0.03f, 0.35f), bend(0.01f, 0.08f);
    float p1 = 0, p2 = 0;
    for (int i = 0; i < total; ++i) {
      const float f = hz * (1.0f + bend());
      p1 += f / kRate;
      p2 += f * 2.76f / kRate;
      b[i] = (body() * sin_cycles(p1) + knock() * sin_cycles(p2)) *
             std::min(1.0f, static_cast<float>(i) / 44.0f);
    }
    return b;
  });
}

// ---------------------------------------------------------------------------
// The arrangement

enum class Section { Intro, March, Trio };

Section section_of(int bar) {
  if (bar < 4) return Section::Intro;
  if (bar >= 20 && bar < 28) return Section::Trio;
  return Section::March;
}

float bass_note(const Chord& c, bool fifth) {
  int m = 34 + ((c.root - 34) % 12 + 12) % 12;  // between B-flat 1 and A2
  if (fifth) m += 7;
  if (m > 45) m -= 12;
  return static_cast<float>(m);
}

void play_melody(Band& band) {
  auto lead = [&](std::string_view text, int bar, float gain) {
    for (const Note& n : line(text, bar)) trumpet(band, n, gain);
  };
  lead(kIntro, 0, 0.30f);
  lead(kMarchOpen, 4, 0.30f);
  lead(kMarchClose, 8, 0.30f);
  lead(kMarchOpen, 12, 0.30f);
  lead(kMarchHigh, 16, 0.30f);
  // The trio's tune is sung by the strings, a trumpet joining softly an octave down
  // in its second half.
  for (const Note& n : line(kTrio, 20)) {
    strings(band, n.beat, n.midi + 12, static_cast<float>(n.len), 0.16f, 0.05f);
    if (n.beat >= 24 * 4) trumpet(band, {n.beat, n.len, n.midi}, 0.10f);
  }
  lead(kMarchOpen, 28, 0.32f);
  lead(kMarchClose, 32, 0.32f);
  // Strings double the last march's opening an octave below.
  for (const Note& n : line(kMarchOpen, 28))
    strings(band, n.beat, n.midi - 12, static_cast<float>(n.len), 0.10f, 0.04f);
}

void play_harmony(Band& band) {
  for (int bar = 0; bar < kBars; ++bar) {
    const Section s = section_of(bar);
    for (int half = 0; half < 2; ++half) {
      const Chord c = chord_at(bar, half);
      const double at = bar * 4.0 + half * 2.0;
      const std::vector<float> tones = voiced(c, 55);
      // The last two beats: only the bass, so the piece breathes before it begins again.
      const bool breath = bar == kBars - 1 && half == 1;
      if (!breath && s == Section::March) {
        // The afterbeat: horns on two and four.
        for (float m : tones) horn(band, at + 1.0, m, 0.45f, 0.05f);
        if (bar >= 28)
          for (float m : tones) strings(band, at, m, 2.0f, 0.05f);
      } else if (!breath) {
        // Held chords.
        for (float m : tones) strings(band, at, m - (s == Section::Trio ? 12 : 0), 2.0f, 0.06f);
      }
      // Bass: oom-pah, the root on one and the fifth on three.
      if (s == Section::March) {
        tuba(band, at, bass_note(c, half == 1), 1.0f, 0.30f);
      } else if (s == Section::Trio) {
        tuba(band, at, bass_note(c, half == 1), 1.8f, 0.24f);
      } else {
        tuba(band, at, bass_note(c, false), 1.9f, 0.26f);
      }
    }
  }
}

void play_drums(Band& band) {
  const float bb2 = 46, f2 = 41;  // the timpani's two drums
  for (int bar = 0; bar < kBars; ++bar) {
    const double b0 = bar * 4.0;
    switch (section_of(bar)) {
      case Section::Intro:
        // A roll rising through the fanfare's first bar, timpani on the downbeats.
        if (bar == 0 || bar == 2) {
          for (int k = 0; k < 16; ++k) snare(band, b0 + k * 0.125, 0.04f + 0.008f * static_cast<float>(k));
          cymbal(band, b0 + 4.0, 0.10f);
        }
        timpani(band, b0, bar < 2 ? bb2 : f2, 0.5f);
        timpani(band, b0 + 2.0, bar < 2 ? bb2 : f2, 0.3f);
        if (bar == 0) bass_drum(band, b0, 0.4f);
        if (bar == 3) {
          for (int k = 0; k < 4; ++k) snare(band, b0 + 3.0 + k * 0.25, 0.08f + 0.02f * static_cast<float>(k));
        }
        break;
      case Section::March: {
        // Street beat: one (e) (and) a, two and, three (e) (and) a, four and a.
        constexpr int kHits[] = {0, 3, 4, 6, 8, 11, 12, 14, 15};
        for (int h : kHits) {
          if (bar == kBars - 1 && h > 8) break;  // the closing breath
          const bool accent = h == 0 || h == 8;
          snare(band, b0 + h * 0.25, accent ? 0.16f : (h % 4 == 0 ? 0.11f : 0.07f));
        }
        bass_drum(band, b0, 0.42f);
        bass_drum(band, b0 + 2.0, 0.32f);
        const int in_phrase = (bar - 4) % 8;
        if (in_phrase == 0) cymbal(band, b0, 0.12f);
        if (in_phrase == 7) timpani(band, b0, bb2, 0.35f);
        break;
      }
      case Section::Trio: {
        // Soft log drums in an island lilt; the snare on two and four only.
        constexpr double kLilt[] = {0.0, 0.75, 1.5, 2.0, 2.75, 3.5};
        for (double d : kLilt) log_drum(band, b0 + d, d == 0.0 || d == 2.0 ? 50 : 57, 0.16f);
        snare(band, b0 + 1.0, 0.05f);
        snare(band, b0 + 3.0, 0.05f);
        bass_drum(band, b0, 0.25f);
        if (bar == 27) {
          for (int k = 0; k < 8; ++k)
            snare(band, b0 + 2.0 + k * 0.25, 0.05f + 0.014f * static_cast<float>(k));
        }
        break;
      }
    }
  }
}

}  // namespace

Buffer make_music(const SoundEntry& entry) {
  // The three parts are independent until they are mixed: render them side by side
  // where threads are to be had, here otherwise; the result is the same.
  Band tune(0x7A11E5ull), accompaniment(0xACC0ull), drums(0xD7u);
  std::exception_ptr failed[2];
  auto guarded = [](std::exception_ptr& failure, auto&& part) {
    return [&failure, part] {
      try {
        part();
      } catch (...) {
        failure = std::current_exception();
      }
    };
  };
  auto melody = [&] { play_melody(tune); };
  auto harmony = [&] { play_harmony(accompaniment); };
  std::thread melody_thread, harmony_thread;
  try {
    if (kThreads) {
      melody_thread = std::thread(guarded(failed[0], melody));
      harmony_thread = std::thread(guarded(failed[1], harmony));
    }
  } catch (const std::system_error&) {
  }
  if (!melody_thread.joinable()) melody();
  if (!harmony_thread.joinable()) harmony();
  play_drums(drums);
  if (melody_thread.joinable()) melody_thread.join();
  if (harmony_thread.joinable()) harmony_thread.join();
  for (const std::exception_ptr& e : failed)
    if (e) std::rethrow_exception(e);  // the caller answers with silence
  Buffer& mix = tune.finish();
  const Buffer& a = accompaniment.finish();
  const Buffer& d = drums.finish();
  for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += a[i] + d[i];
  Biquad hp = Biquad::highpass(35.0f), lp = Biquad::lowpass(9000.0f);
  dsp::filter_loop(mix, [&](float x) { return lp(hp(x)); });
  dsp::reverb(mix, 0.85f, 0.8f, 0.22f, true);
  // The table fixes the length; the score is written to match it exactly.
  mix.resize(static_cast<std::size_t>(entry.samples()), 0.0f);
  return std::move(mix);
}

}  // namespace mv::sound::detail
