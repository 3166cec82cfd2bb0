// SPDX-License-Identifier: GPL-3.0-or-later
// Sounds on SDL_mixer channels, each channel turned between the speakers by its own
// effect.
#include "platform/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace mv::platform {
namespace {

constexpr int kChannels = 32, kMostChannels = 64;
// A one-shot sound whose samples are not made within this time is not played late.
constexpr std::uint64_t kLateMs = 400;
// How fast the effects make way for a radio call, and come back after it, a frame.
constexpr float kDuckFall = 0.1f, kDuckRise = 1.0f / 30.0f;

}  // namespace

SdlAudio::SdlAudio(std::unique_ptr<SoundSource> source, std::string& error) : source_(std::move(source)) {
  static_assert(std::tuple_size_v<decltype(voices_)> == kMostChannels);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return;
  }
  // No change of rate or channels: the samples are loaded as they are, in this format.
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    error = std::string("no audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&freq, &format, &channels) || freq != 44100 || format != AUDIO_S16SYS || channels != 2) {
    error = "the audio device would not take 44100 Hz 16-bit stereo";
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  output_gain_ = sound::output_gain();
  output_.resize(4096);
  Mix_SetPostMix(&SdlAudio::limit_output, this);
  channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kChannels)));
  if (source_) source_->warm();
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_SetPostMix(nullptr, nullptr);
  for (auto& s : sounds_)
    if (s && s->chunk) Mix_FreeChunk(s->chunk);  // the samples are ours, freed with `s`
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(SoundRef s) {
  if (sounds_.size() <= s.id()) sounds_.resize(s.id() + 1u);
  auto& slot = sounds_[s.id()];
  if (slot) return slot->chunk;
  if (!source_ || !source_->ready(s.name())) return nullptr;
  auto mono = source_->samples(s.name());
  auto loaded = std::make_unique<Loaded>();
  if (mono && !mono->empty()) {
    // The device plays stereo: each sample goes to both sides, at the sound's level. A
    // wide sound (a loop) gives the right side the other half of the loop, so the two
    // sides are never the same and it fills the space between the speakers.
    const float level = sound::channel_level(s.name());
    const size_t n = mono->size();
    const size_t other = sound::placing(s.name()) == sound::Placing::Wide ? n / 2 : 0;
    loaded->stereo.resize(n * 2);
    for (size_t i = 0; i < n; ++i) {
      loaded->stereo[2 * i] = static_cast<std::int16_t>(std::lround(static_cast<float>((*mono)[i]) * level));
      loaded->stereo[2 * i + 1] =
          static_cast<std::int16_t>(std::lround(static_cast<float>((*mono)[(i + other) % n]) * level));
    }
    loaded->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(loaded->stereo.data()),
                                      static_cast<Uint32>(loaded->stereo.size() * sizeof(std::int16_t)));
  }
  slot = std::move(loaded);  // a sound without samples stays silent, and is not asked again
  return slot->chunk;
}

float SdlAudio::level_of(const Channel& c) const {
  switch (c.type) {
    case sound::SoundType::Music:
      return music_;
    case sound::SoundType::Radio:
      return voice_;
    case sound::SoundType::Effect:
      break;
  }
  return effects_;
}

sound::Stereo SdlAudio::target(const Channel& c) const {
  const float k = level_of(c);
  switch (c.placing) {
    case sound::Placing::Centred:
      return {k, k};
    case sound::Placing::Wide:
      return {under_radio_ * k, under_radio_ * k};
    case sound::Placing::Placed:
      break;
  }
  sound::Placement p;
  if (c.at && seen_) p = sound::place(*seen_, c.at->x, c.at->y);
  p.level *= under_radio_;
  const sound::Stereo s = sound::stereo(p);
  return {s.left * k, s.right * k};
}

void SdlAudio::set_volumes(double music, double effects, double voice) {
  const auto unit = [](double v) {
    return std::isfinite(v) ? static_cast<float>(std::clamp(v, 0.0, 1.0)) : 1.0f;
  };
  music_ = unit(music);
  effects_ = unit(effects);
  voice_ = unit(voice);
  // Heard at once, on what plays now too.
  for (size_t ch = 0; ch < channels_.size(); ++ch) {
    if (!channels_[ch].sound) continue;
    const sound::Stereo g = target(channels_[ch]);
    voices_[ch].left.store(g.left, std::memory_order_relaxed);
    voices_[ch].right.store(g.right, std::memory_order_relaxed);
  }
}

// A channel with nothing on it, more of them when every one is busy; -1 when even the
// most are.
int SdlAudio::free_channel() {
  for (size_t ch = 0; ch < channels_.size(); ++ch)
    if (!Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
  if (static_cast<int>(channels_.size()) >= kMostChannels) return -1;
  const int had = static_cast<int>(channels_.size());
  const int n = Mix_AllocateChannels(std::min(kMostChannels, had + 16));
  channels_.resize(static_cast<size_t>(std::max(n, had)));
  return n > had ? had : -1;
}

void SdlAudio::start(SoundRef s, Mix_Chunk* c, bool loop, const std::optional<SoundSpot>& at) {
  if (loop)  // one loop of a sound at a time
    for (size_t ch = 0; ch < channels_.size(); ++ch)
      if (channels_[ch].sound == s.id() && channels_[ch].loops && Mix_Playing(static_cast<int>(ch))) return;
  const sound::SoundEntry* entry = sound::find(s.name());
  Channel want{s.id(),
               loop,
               entry && entry->type == sound::SoundType::Radio,
               sound::placing(s.name()),
               at,
               entry ? entry->type : sound::SoundType::Effect};
  const sound::Stereo gains = target(want);
  // A shot too far off to be heard takes no channel; a loop may yet come near (or be
  // turned up).
  if (!loop && gains.left <= 0 && gains.right <= 0) return;
  const int ch = free_channel();
  if (ch < 0) return;  // every channel busy: dropped
  Voice& v = voices_[static_cast<size_t>(ch)];
  v.left.store(gains.left, std::memory_order_relaxed);
  v.right.store(gains.right, std::memory_order_relaxed);
  // The sea's right side starts half-way round its loop, on no quiet moment: it rises.
  v.rise.store(want.placing == sound::Placing::Wide, std::memory_order_relaxed);
  v.fresh.store(true, std::memory_order_release);
  // The channel is silent, so its effect is in place before its first sample plays;
  // SDL_mixer takes it off again when the sound ends or is halted.
  Mix_RegisterEffect(ch, &SdlAudio::voice, nullptr, this);
  if (Mix_PlayChannel(ch, c, loop ? -1 : 0) != ch) {
    Mix_UnregisterAllEffects(ch);
    return;
  }
  channels_[static_cast<size_t>(ch)] = want;
  if (paused_) Mix_Pause(ch);
}

void SdlAudio::play(SoundRef s, bool loop) {
  if (!open_ || !s) return;
  if (Mix_Chunk* c = chunk(s)) {
    start(s, c, loop, std::nullopt);
    return;
  }
  if (sounds_[s.id()]) return;  // made, and silent
  pending_.push_back({s, loop, SDL_GetTicks64(), std::nullopt});
}

void SdlAudio::play_at(SoundRef s, bool loop, const SoundSpot& at) {
  if (!open_ || !s) return;
  if (Mix_Chunk* c = chunk(s)) {
    start(s, c, loop, at);
    return;
  }
  if (sounds_[s.id()]) return;
  pending_.push_back({s, loop, SDL_GetTicks64(), at});
}

void SdlAudio::listen(const std::optional<Rect>& seen) {
  if (!seen) {
    seen_.reset();
    return;
  }
  seen_ = sound::Seen{seen->x1, seen->y1, seen->x2, seen->y2};
}

void SdlAudio::move(InstanceId source, double x, double y) {
  if (source == kNoInstance) return;
  for (Channel& c : channels_)
    if (c.at && c.at->source == source) {
      c.at->x = x;
      c.at->y = y;
    }
  for (Pending& p : pending_)
    if (p.at && p.at->source == source) {
      p.at->x = x;
      p.at->y = y;
    }
}

void SdlAudio::update() {
  if (!open_) return;
  if (source_) source_->tend();
  if (!pending_.empty()) {
    const std::uint64_t now = SDL_GetTicks64();
    std::erase_if(pending_, [&](const Pending& p) {
      if (Mix_Chunk* c = chunk(p.sound)) {
        if (p.loop || now - p.asked_ms <= kLateMs) start(p.sound, c, p.loop, p.at);
        return true;
      }
      if (sounds_[p.sound.id()]) return true;
      return !p.loop && now - p.asked_ms > kLateMs;
    });
  }
  // The effects make way while a radio call is on the air: quickly down, slowly back.
  bool call = false;
  for (size_t ch = 0; ch < channels_.size() && !call; ++ch)
    call = channels_[ch].call && Mix_Playing(static_cast<int>(ch));
  under_radio_ = call ? std::max(sound::kUnderRadio, under_radio_ - kDuckFall)
                      : std::min(1.0f, under_radio_ + kDuckRise);
  for (size_t ch = 0; ch < channels_.size(); ++ch) {
    const Channel& c = channels_[ch];
    if (!c.sound || c.placing == sound::Placing::Centred) continue;
    const sound::Stereo g = target(c);
    voices_[ch].left.store(g.left, std::memory_order_relaxed);
    voices_[ch].right.store(g.right, std::memory_order_relaxed);
  }
}

void SdlAudio::stop(SoundRef s) {
  if (!open_ || !s) return;
  std::erase_if(pending_, [&](const Pending& p) { return p.sound == s; });
  for (size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].sound == s.id()) {
      Mix_HaltChannel(static_cast<int>(ch));
      channels_[ch] = {};
    }
}

void SdlAudio::stop_all() {
  if (!open_) return;
  pending_.clear();
  Mix_HaltChannel(-1);
  std::fill(channels_.begin(), channels_.end(), Channel{});
}

void SdlAudio::pause(bool paused) {
  if (!open_ || paused == paused_) return;
  paused_ = paused;
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

// The channel's samples times its gains, turning from the last block's gains to the
// new ones along this block, so a sound that moves or makes way never clicks.
void SdlAudio::voice(int channel, void* stream, int bytes, void* self) {
  auto& a = *static_cast<SdlAudio*>(self);
  if (channel < 0 || channel >= kMostChannels) return;
  Voice& v = a.voices_[static_cast<size_t>(channel)];
  const float left = v.left.load(std::memory_order_relaxed), right = v.right.load(std::memory_order_relaxed);
  if (v.fresh.exchange(false, std::memory_order_acquire)) {
    const bool rise = v.rise.load(std::memory_order_relaxed);
    v.now_left = rise ? 0 : left;
    v.now_right = rise ? 0 : right;
  }
  const auto n = static_cast<size_t>(bytes) / sizeof(std::int16_t);
  sound::turn_gains(std::span<std::int16_t>(static_cast<std::int16_t*>(stream), n), {v.now_left, v.now_right},
                    {left, right});
  v.now_left = left;
  v.now_right = right;
}

void SdlAudio::limit_output(void* self, Uint8* stream, int bytes) {
  auto& a = *static_cast<SdlAudio*>(self);
  auto* pcm = reinterpret_cast<std::int16_t*>(stream);
  const auto n = static_cast<size_t>(bytes) / sizeof(std::int16_t);
  if (a.output_.size() < n) a.output_.resize(n);  // only if SDL asks for more than it said
  const float in = a.output_gain_ / 32768.0f;
  for (size_t i = 0; i < n; ++i) a.output_[i] = static_cast<float>(pcm[i]) * in;
  a.limiter_.process(std::span<float>(a.output_.data(), n));
  for (size_t i = 0; i < n; ++i) pcm[i] = static_cast<std::int16_t>(std::lround(a.output_[i] * 32768.0f));
}

int SdlAudio::playing(SoundRef s) const {
  int n = 0;
  for (size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].sound == s.id() && Mix_Playing(static_cast<int>(ch))) ++n;
  return n;
}

sound::Stereo SdlAudio::gains(SoundRef s) const {
  for (size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].sound == s.id() && Mix_Playing(static_cast<int>(ch))) {
      const Voice& v = voices_[ch];
      return {v.left.load(std::memory_order_relaxed), v.right.load(std::memory_order_relaxed)};
    }
  return {0, 0};
}

}  // namespace mv::platform
