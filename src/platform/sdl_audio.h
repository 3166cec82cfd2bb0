// The audio device through SDL_mixer: every sound plays on a free channel of 32 (more
// when all are busy), one sound may play on several at once, and stopping a sound
// stops all of its channels. Each channel plays with headroom and the summed output
// goes through a limiter. Without a device nothing plays and the game goes on.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl_sound_source.h"
#include "runtime/media.h"
#include "sound/mixer.h"

namespace mv::platform {

class SdlAudio final : public AudioOut {
 public:
  // Opens the device at 44100 Hz, 16-bit stereo; `error` tells why when it cannot.
  SdlAudio(std::unique_ptr<SoundSource> source, std::string& error);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool open() const { return open_; }
  void play(SoundRef s, bool loop) override;
  void stop(SoundRef s) override;
  void stop_all() override;
  void pause(bool paused) override;
  // Starts the sounds that were asked for before they were made. Once a frame.
  void update();
  // Channels playing a sound now.
  int playing(SoundRef s) const;

 private:
  struct Loaded {
    std::vector<std::int16_t> stereo;
    Mix_Chunk* chunk = nullptr;
  };
  struct Pending {
    SoundRef sound;
    bool loop;
    std::uint64_t asked_ms;
  };
  Mix_Chunk* chunk(SoundRef s);
  void start(SoundRef s, Mix_Chunk* c, bool loop);
  // On SDL's audio thread, after the channels are summed.
  static void limit_output(void* self, Uint8* stream, int bytes);

  std::unique_ptr<SoundSource> source_;
  bool open_ = false;
  bool paused_ = false;
  std::vector<std::unique_ptr<Loaded>> sounds_;  // by sound id; null until made
  std::vector<std::uint16_t> channel_sound_;     // by channel
  std::vector<bool> channel_loops_;
  std::vector<Pending> pending_;
  sound::Limiter limiter_;  // the rest is the audio thread's alone
  std::vector<float> output_;
  float output_gain_ = 1.0f;
};

}  // namespace mv::platform
