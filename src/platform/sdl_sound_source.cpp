// The game's sound cache behind the audio device.
#include "platform/sdl_sound_source.h"

#include "sound/cache.h"

namespace mv::platform {
namespace {

class GameSounds final : public SoundSource {
 public:
  void warm() override { cache_.warm_async(); }
  bool ready(std::string_view name) const override { return cache_.ready(name); }
  std::shared_ptr<const std::vector<std::int16_t>> samples(std::string_view name) override {
    return cache_.get(name);
  }

 private:
  sound::SoundCache cache_;
};

}  // namespace

std::unique_ptr<SoundSource> make_game_sounds() { return std::make_unique<GameSounds>(); }

}  // namespace mv::platform
