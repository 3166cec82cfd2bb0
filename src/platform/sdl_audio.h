// SPDX-License-Identifier: GPL-3.0-or-later
// The audio device through SDL_mixer: every sound plays on a free channel of 32 (more
// when all are busy), one sound may play on several at once, and stopping a sound
// stops all of its channels. A battle's effects are placed between the speakers by
// where they happen against the view, and follow what made them; radio calls stay in
// the middle and the rest make way for them. Each channel plays with headroom and the
// summed output goes through a limiter. Without a device nothing plays and the game
// goes on.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl_sound_source.h"
#include "runtime/media.h"
#include "sound/catalog.h"
#include "sound/mixer.h"
#include "sound/placement.h"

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
  void play_at(SoundRef s, bool loop, const SoundSpot& at) override;
  void stop(SoundRef s) override;
  void stop_all() override;
  void pause(bool paused) override;
  void set_volumes(double music, double effects, double voice) override;
  void listen(const std::optional<Rect>& seen) override;
  void move(InstanceId source, double x, double y) override;
  // Starts the sounds that were asked for before they were made, and turns each
  // channel to where its sound now is. Once a frame.
  void update();
  // Channels playing a sound now.
  int playing(SoundRef s) const;
  // The speakers' gains that the channels of a sound are turning to (the first such
  // channel's); both 0 when none plays it.
  sound::Stereo gains(SoundRef s) const;

 private:
  struct Loaded {
    std::vector<std::int16_t> stereo;
    Mix_Chunk* chunk = nullptr;
  };
  struct Pending {
    SoundRef sound;
    bool loop;
    std::uint64_t asked_ms;
    std::optional<SoundSpot> at;
  };
  // Where a channel's sound is, and what made it.
  struct Channel {
    std::uint16_t sound = 0;
    bool loops = false;
    bool call = false;  // a radio call
    sound::Placing placing = sound::Placing::Centred;
    std::optional<SoundSpot> at;
    sound::SoundType type = sound::SoundType::Effect;  // which of the player's levels it plays at
  };
  // A channel's speaker gains: set here, turned to on SDL's audio thread along each block.
  struct Voice {
    std::atomic<float> left{1}, right{1};
    std::atomic<bool> fresh{true};  // a new sound: starts at its gains, no turn
    std::atomic<bool> rise{false};  // ...or rises to them from nothing along its first block
    float now_left = 1, now_right = 1;
  };
  Mix_Chunk* chunk(SoundRef s);
  void start(SoundRef s, Mix_Chunk* c, bool loop, const std::optional<SoundSpot>& at);
  int free_channel();
  sound::Stereo target(const Channel& c) const;
  // On SDL's audio thread: a channel's gains, and the summed output's limiter.
  static void voice(int channel, void* stream, int bytes, void* self);
  static void limit_output(void* self, Uint8* stream, int bytes);

  std::unique_ptr<SoundSource> source_;
  bool open_ = false;
  bool paused_ = false;
  std::vector<std::unique_ptr<Loaded>> sounds_;  // by sound id; null until made
  std::vector<Channel> channels_;
  std::array<Voice, 64> voices_;  // by channel; as many as the most channels
  std::vector<Pending> pending_;
  std::optional<sound::Seen> seen_;
  float under_radio_ = 1;  // the effects' level, lower while a call is on the air
  // The player's levels for the music, the effects and the radio calls.
  float music_ = 1, effects_ = 1, voice_ = 1;
  float level_of(const Channel& c) const;
  sound::Limiter limiter_;  // the rest is the audio thread's alone
  std::vector<float> output_;
  float output_gain_ = 1.0f;
};

}  // namespace mv::platform
