// Sounds on SDL_mixer channels.
#include "platform/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace mv::platform {
namespace {

constexpr int kChannels = 32, kMostChannels = 64;
// A one-shot sound whose samples are not made within this time is not played late.
constexpr std::uint64_t kLateMs = 400;

}  // namespace

SdlAudio::SdlAudio(std::unique_ptr<SoundSource> source, std::string& error) : source_(std::move(source)) {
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
  channel_sound_.assign(static_cast<size_t>(Mix_AllocateChannels(kChannels)), 0);
  channel_loops_.assign(channel_sound_.size(), false);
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
    // The device plays stereo: each sample goes to both sides, at the sound's level.
    const float level = sound::channel_level(s.name());
    loaded->stereo.resize(mono->size() * 2);
    for (size_t i = 0; i < mono->size(); ++i)
      loaded->stereo[2 * i] = loaded->stereo[2 * i + 1] =
          static_cast<std::int16_t>(std::lround(static_cast<float>((*mono)[i]) * level));
    loaded->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(loaded->stereo.data()),
                                      static_cast<Uint32>(loaded->stereo.size() * sizeof(std::int16_t)));
  }
  slot = std::move(loaded);  // a sound without samples stays silent, and is not asked again
  return slot->chunk;
}

void SdlAudio::start(SoundRef s, Mix_Chunk* c, bool loop) {
  if (loop)  // one loop of a sound at a time
    for (size_t ch = 0; ch < channel_sound_.size(); ++ch)
      if (channel_sound_[ch] == s.id() && channel_loops_[ch] && Mix_Playing(static_cast<int>(ch))) return;
  int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  if (ch < 0 && static_cast<int>(channel_sound_.size()) < kMostChannels) {
    const int n = Mix_AllocateChannels(static_cast<int>(channel_sound_.size()) + 16);
    channel_sound_.resize(static_cast<size_t>(n), 0);
    channel_loops_.resize(static_cast<size_t>(n), false);
    ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  }
  if (ch < 0 || static_cast<size_t>(ch) >= channel_sound_.size()) return;  // every channel busy: dropped
  channel_sound_[static_cast<size_t>(ch)] = s.id();
  channel_loops_[static_cast<size_t>(ch)] = loop;
  if (paused_) Mix_Pause(ch);
}

void SdlAudio::play(SoundRef s, bool loop) {
  if (!open_ || !s) return;
  if (Mix_Chunk* c = chunk(s)) {
    start(s, c, loop);
    return;
  }
  if (sounds_[s.id()]) return;  // made, and silent
  pending_.push_back({s, loop, SDL_GetTicks64()});
}

void SdlAudio::update() {
  if (!open_ || pending_.empty()) return;
  const std::uint64_t now = SDL_GetTicks64();
  std::erase_if(pending_, [&](const Pending& p) {
    if (Mix_Chunk* c = chunk(p.sound)) {
      if (p.loop || now - p.asked_ms <= kLateMs) start(p.sound, c, p.loop);
      return true;
    }
    if (sounds_[p.sound.id()]) return true;
    return !p.loop && now - p.asked_ms > kLateMs;
  });
}

void SdlAudio::stop(SoundRef s) {
  if (!open_ || !s) return;
  std::erase_if(pending_, [&](const Pending& p) { return p.sound == s; });
  for (size_t ch = 0; ch < channel_sound_.size(); ++ch)
    if (channel_sound_[ch] == s.id()) {
      Mix_HaltChannel(static_cast<int>(ch));
      channel_sound_[ch] = 0;
    }
}

void SdlAudio::stop_all() {
  if (!open_) return;
  pending_.clear();
  Mix_HaltChannel(-1);
  std::fill(channel_sound_.begin(), channel_sound_.end(), 0);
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
  for (size_t ch = 0; ch < channel_sound_.size(); ++ch)
    if (channel_sound_[ch] == s.id() && Mix_Playing(static_cast<int>(ch))) ++n;
  return n;
}

}  // namespace mv::platform
