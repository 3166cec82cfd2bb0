// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sound cache behind the audio device.
#include "platform/sdl_sound_source.h"

#include "sound/cache.h"

namespace mv::platform {
namespace {

class GameSounds final : public SoundSource {
 public:
  void warm() override { cache_.warm_async(); }
  void tend() override {
    // The first frame is drawn before any sound is made: a page shows at once.
    if (!sound::kThreads && tended_++ > 0) cache_.warm_one();
  }
  bool ready(std::string_view name) const override { return cache_.ready(name); }
  std::shared_ptr<const std::vector<std::int16_t>> samples(std::string_view name) override {
    return cache_.get(name);
  }

 private:
  sound::SoundCache cache_;
  int tended_ = 0;
};

}  // namespace

std::unique_ptr<SoundSource> make_game_sounds() { return std::make_unique<GameSounds>(); }

}  // namespace mv::platform
