// SPDX-License-Identifier: GPL-3.0-or-later
// Where the audio device gets the sounds' samples: the game's sound cache (44100 Hz
// mono, 16-bit), made in the background from start-up on.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace mv::platform {

class SoundSource {
 public:
  virtual ~SoundSource() = default;
  // Starts making every sound in the background.
  virtual void warm() = 0;
  // Once a frame. Where there are no threads to warm on, makes the next sound not yet
  // made; elsewhere nothing.
  virtual void tend() {}
  // Whether samples() would answer at once.
  virtual bool ready(std::string_view name) const = 0;
  // The samples of a sound; null for a name the game has no sound for.
  virtual std::shared_ptr<const std::vector<std::int16_t>> samples(std::string_view name) = 0;
};

// The game's own sounds.
std::unique_ptr<SoundSource> make_game_sounds();

}  // namespace mv::platform
