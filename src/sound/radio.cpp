// SPDX-License-Identifier: GPL-3.0-or-later
// Radio chatter: the bridge, the pilots and the marines, spoken by espeak-ng and put
// on the air through a radio filter (narrow band, a little overdrive, hiss, squelch).
// The speech library is loaded at run time, so the game still runs, with static for
// voices, on a machine without it.
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "sound/makers.h"

#if __has_include(<espeak-ng/speak_lib.h>)
#include <espeak-ng/speak_lib.h>
#define MV_SPEECH 1
#else
#define MV_SPEECH 0
#endif

namespace mv::sound::detail {
namespace {

using dsp::Biquad;
using dsp::Buffer;
using dsp::Rng;

// ---------------------------------------------------------------------------
// Voices

struct Voice {
  const char* name;  // espeak-ng voice and variant
  int pitch;         // 0..100
  int range;         // 0..100
  int rate;          // words a minute
};

Voice voice_of(Speaker s) {
  switch (s) {
    case Speaker::Bridge:
      return {"en-us+m3", 32, 40, 160};
    case Speaker::Pilot:
      return {"en-us+m1", 50, 60, 180};
    case Speaker::Wingman:
      return {"en-us+m4", 58, 85, 185};
    case Speaker::Escort:
      return {"en-us+m2", 64, 55, 185};
    case Speaker::Marine:
      return {"en-us+m7", 36, 50, 190};
    case Speaker::None:
      break;
  }
  return {"en-us", 50, 50, 175};
}

// A few calls are delivered rather than read: the scream of a pilot going down is
// drawn out and falls in pitch.
struct Delivery {
  int prosody_rate = 100;  // percent
  float fall = 0;          // how far the pitch sinks by the end, as a fraction
};

Delivery delivery_of(std::string_view name) {
  if (name == "sndAhhh") return {45, 0.3f};
  return {};
}

// ---------------------------------------------------------------------------
// The speech library
//
// espeak-ng keeps synthesis state in its globals from one utterance to the next, with
// no call to reset it: the same words spoken twice come out different (even in
// length), and a call re-made after its cached file was lost would not match the
// first, though a freshly started library always says them the same. So every utterance is spoken by a
// freshly loaded copy of the library, loaded and unloaded around it (a few milliseconds), and a call sounds
// the same whatever was said before it.

#if MV_SPEECH
class Speech {
 public:
  explicit Speech(const std::string& library) {
    const char* names[] = {"libespeak-ng.so.1", "libespeak-ng.so"};
    if (!library.empty()) {
      lib_ = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    } else {
      for (const char* n : names)
        if ((lib_ = dlopen(n, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
    }
    if (!lib_) return;
    if (!bind(init_, "espeak_Initialize") || !bind(callback_, "espeak_SetSynthCallback") ||
        !bind(voice_, "espeak_SetVoiceByName") || !bind(param_, "espeak_SetParameter") ||
        !bind(synth_, "espeak_Synth") || !bind(term_, "espeak_Terminate"))
      return;
    rate_hz_ = init_(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate_hz_ <= 0) return;
    callback_(&Speech::collect);
    ok_ = true;
  }
  ~Speech() {
    if (ok_ && term_) term_();
    if (lib_) dlclose(lib_);
  }
  Speech(const Speech&) = delete;
  Speech& operator=(const Speech&) = delete;

  bool ok() const { return ok_; }
  int rate_hz() const { return rate_hz_; }

  // Speaks `ssml` in `v`; empty on failure.
  std::vector<short> speak(const std::string& ssml, const Voice& v) {
    std::vector<short> pcm;
    if (!ok_) return pcm;
    if (voice_(v.name) != EE_OK && voice_("en") != EE_OK) return pcm;
    param_(espeakRATE, v.rate, 0);
    param_(espeakPITCH, v.pitch, 0);
    param_(espeakRANGE, v.range, 0);
    param_(espeakVOLUME, 100, 0);
    sink_ = &pcm;
    const espeak_ERROR err = synth_(ssml.c_str(), ssml.size() + 1, 0, POS_CHARACTER, 0,
                                    espeakCHARS_UTF8 | espeakSSML, nullptr, nullptr);
    sink_ = nullptr;
    if (err != EE_OK) pcm.clear();
    return pcm;
  }

 private:
  template <class F>
  bool bind(F*& f, const char* symbol) {
    f = reinterpret_cast<F*>(dlsym(lib_, symbol));
    return f != nullptr;
  }

  static int collect(short* wav, int count, espeak_EVENT*) {
    if (wav && count > 0 && sink_) sink_->insert(sink_->end(), wav, wav + count);
    return 0;
  }

  inline static std::vector<short>* sink_ = nullptr;  // guarded by the speech lock
  void* lib_ = nullptr;
  bool ok_ = false;
  int rate_hz_ = 0;
  decltype(espeak_Initialize)* init_ = nullptr;
  decltype(espeak_SetSynthCallback)* callback_ = nullptr;
  decltype(espeak_SetVoiceByName)* voice_ = nullptr;
  decltype(espeak_SetParameter)* param_ = nullptr;
  decltype(espeak_Synth)* synth_ = nullptr;
  decltype(espeak_Terminate)* term_ = nullptr;
};
#else
class Speech {
 public:
  explicit Speech(const std::string&) {}
  bool ok() const { return false; }
  int rate_hz() const { return 0; }
  std::vector<short> speak(const std::string&, const Voice&) { return {}; }
};
#endif

// espeak-ng keeps global state: one speaker at a time, whatever thread asks.
std::mutex& speech_lock() {
  static std::mutex m;
  return m;
}

// Whether `library` loads and starts; asked once for each library. Callers hold the
// speech lock.
bool speech_works(const std::string& library) {
  static std::map<std::string, bool> known;
  const auto it = known.find(library);
  if (it != known.end()) return it->second;
  const bool ok = Speech(library).ok();
  known.emplace(library, ok);
  return ok;
}

// One utterance from a fresh copy of the library, with its rate; empty on failure.
// Callers hold the speech lock.
std::vector<short> speak_fresh(const std::string& library, const std::string& ssml, const Voice& v,
                               int& rate_hz) {
  Speech speech(library);
  rate_hz = speech.rate_hz();
  return speech.speak(ssml, v);
}

std::string to_ssml(std::string_view words, int prosody_rate) {
  std::string s = "<speak><prosody rate=\"" + std::to_string(prosody_rate) + "%\">";
  for (char c : words) {
    switch (c) {
      case '<':
        s += "&lt;";
        break;
      case '>':
        s += "&gt;";
        break;
      case '&':
        s += "&amp;";
        break;
      default:
        s += c;
    }
  }
  return s + "</prosody></speak>";
}

// Cuts the silence espeak leaves around the words.
Buffer trimmed(const std::vector<short>& pcm) {
  constexpr int kFloor = 300;
  std::size_t a = 0, b = pcm.size();
  while (a < b && std::abs(pcm[a]) < kFloor) ++a;
  while (b > a && std::abs(pcm[b - 1]) < kFloor) --b;
  a = a > 40 ? a - 40 : 0;
  b = std::min(pcm.size(), b + 40);
  Buffer out;
  out.reserve(b - a);
  for (std::size_t i = a; i < b; ++i) out.push_back(static_cast<float>(pcm[i]) / 32768.0f);
  return out;
}

// Resamples to the game's rate; `fall` lowers the pitch gradually towards the end.
Buffer resampled(const Buffer& in, int from_hz, float fall) {
  Buffer out;
  if (in.size() < 4 || from_hz <= 0) return out;
  const double step0 = static_cast<double>(from_hz) / dsp::kRate;
  const double last = static_cast<double>(in.size() - 2);
  out.reserve(static_cast<std::size_t>(in.size() / step0 * (1.0 + fall)) + 8);
  auto at = [&](long i) {
    return in[static_cast<std::size_t>(std::clamp<long>(i, 0, static_cast<long>(in.size()) - 1))];
  };
  for (double pos = 0; pos < last;) {
    const long i = static_cast<long>(pos);
    const float t = static_cast<float>(pos - static_cast<double>(i));
    const float p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    out.push_back(p1 +
                  0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0))));
    pos += step0 * (1.0 - fall * pos / last);
  }
  return out;
}

constexpr int kMinRate = 80;  // the slowest and fastest espeak-ng speaks, words a minute
constexpr int kMaxRate = 450;

// Layout of a call: key on, a short breath of carrier, the words, key off, squelch.
constexpr float kLead = 0.09f;
constexpr float kGap = 0.05f;
constexpr float kTail = 0.15f;

void key_click(Buffer& b, Rng& rng, long at, float gain) {
  Biquad bp = Biquad::bandpass(2200.0f, 0.9f);
  const long len = dsp::samples(0.016f);
  for (long i = 0; i < len && at + i < static_cast<long>(b.size()); ++i) {
    const float t = dsp::seconds(static_cast<int>(i));
    const float env = std::min(1.0f, t / 0.0005f) * std::exp(-t / 0.0018f);
    b[static_cast<std::size_t>(at + i)] += gain * env * bp(rng.bipolar()) * 3.0f;
  }
}

// Band-limited hiss between `from` and `to`, with a swell at key-on and the squelch
// burst after key-off.
void hiss(Buffer& b, Rng& rng, long from, long to, float level) {
  Biquad hp = Biquad::highpass(500.0f), lp = Biquad::lowpass(4200.0f), lp2 = Biquad::lowpass(4200.0f);
  const long squelch = dsp::samples(kTail);
  const long end = std::min<long>(static_cast<long>(b.size()), to + squelch);
  for (long i = std::max(0L, from); i < end; ++i) {
    const float t = dsp::seconds(static_cast<int>(i - from));
    float g = level * (1.0f + 3.0f * std::exp(-t / 0.03f));
    if (i >= to) {
      const float u = dsp::seconds(static_cast<int>(i - to));
      g = level * 5.0f * std::min(1.0f, u / 0.004f) * std::exp(-u / 0.045f);
    }
    float in = rng.bipolar();
    if (rng.uniform() < 0.0004f) in += rng.bipolar() * 12.0f;  // crackle
    const float x = lp2(lp(hp(in)));
    b[static_cast<std::size_t>(i)] += g * x;
  }
}

// The narrow, overdriven sound of a wartime set.
void radio_band(Buffer& speech) {
  Biquad h1 = Biquad::highpass(300.0f), h2 = Biquad::highpass(300.0f);
  Biquad l1 = Biquad::lowpass(3000.0f), l2 = Biquad::lowpass(3000.0f);
  Biquad presence = Biquad::bandpass(1700.0f, 1.2f);
  dsp::filter(speech, [&](float x) {
    const float y = l2(l1(h2(h1(x))));
    return y + 0.6f * presence(y);
  });
  dsp::normalize(speech, 1.0f);
  Biquad smooth = Biquad::lowpass(3400.0f);
  dsp::filter(speech, [&](float x) { return smooth(dsp::soft_clip(x, 2.8f)); });
  dsp::normalize(speech, 0.8f);
}

}  // namespace

Buffer radio_static(int n, std::uint64_t seed) {
  Buffer b(static_cast<std::size_t>(std::max(0, n)), 0.0f);
  if (n <= 0) return b;
  Rng rng(seed ^ 0x5747A71Cull);
  const long on = dsp::samples(0.01f);
  const long off = std::max(on + 1, static_cast<long>(n) - dsp::samples(kTail) - dsp::samples(0.02f));
  key_click(b, rng, on, 0.6f);
  hiss(b, rng, on, off, 0.22f);
  // An empty channel wavers.
  for (long i = on; i < off; ++i) {
    const float t = dsp::seconds(static_cast<int>(i));
    b[static_cast<std::size_t>(i)] *=
        0.75f + 0.25f * std::sin(dsp::kTwoPi * 3.1f * t) * std::sin(dsp::kTwoPi * 0.7f * t);
  }
  key_click(b, rng, off, 0.6f);
  return b;
}

bool speech_ready(const SynthOptions& options) {
  std::lock_guard lock(speech_lock());
  return speech_works(options.speech_library);
}

Buffer make_radio(const SoundEntry& entry, const SynthOptions& options) {
  const int n = entry.samples();
  const std::uint64_t seed = seed_of(entry.name);
  const long lead = dsp::samples(kLead);
  const long room = static_cast<long>(n) - lead - dsp::samples(kGap) - dsp::samples(kTail);
  if (room <= dsp::samples(0.1f) || entry.words.empty()) return radio_static(n, seed);

  const Voice voice = voice_of(entry.speaker);
  const Delivery how = delivery_of(entry.name);
  Buffer words;
  {
    std::lock_guard lock(speech_lock());
    if (!speech_works(options.speech_library)) return radio_static(n, seed);
    // Too long for its slot in the table: speak faster and try again. The pace is set
    // in the markup, which rules over the voice's own rate.
    int wpm = std::max(kMinRate, voice.rate * how.prosody_rate / 100);
    for (int attempt = 0; attempt < 5; ++attempt) {
      const std::string ssml = to_ssml(entry.words, wpm * 100 / voice.rate);
      int rate_hz = 0;
      const std::vector<short> pcm = speak_fresh(options.speech_library, ssml, voice, rate_hz);
      words = resampled(trimmed(pcm), rate_hz, how.fall);
      if (words.empty()) return radio_static(n, seed);
      if (static_cast<long>(words.size()) <= room || wpm >= kMaxRate) break;
      const double over = static_cast<double>(words.size()) / static_cast<double>(room);
      wpm = std::min(kMaxRate, static_cast<int>(std::ceil(wpm * over * 1.05)) + 5);
    }
  }
  if (static_cast<long>(words.size()) > room) {
    words.resize(static_cast<std::size_t>(room));
    dsp::fade_out(words, dsp::samples(0.03f));
  }
  radio_band(words);

  Buffer b(static_cast<std::size_t>(n), 0.0f);
  Rng rng(seed);
  const long key_off = lead + static_cast<long>(words.size()) + dsp::samples(kGap);
  key_click(b, rng, dsp::samples(0.005f), 0.5f);
  hiss(b, rng, dsp::samples(0.005f), key_off, 0.035f);
  dsp::mix_into(b, words, lead, 1.0f, false);
  key_click(b, rng, key_off, 0.5f);
  return b;
}

}  // namespace mv::sound::detail
