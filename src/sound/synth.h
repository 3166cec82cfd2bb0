// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the audio of a sound of the table: 44100 Hz mono signed 16-bit PCM, exactly
// frames * 735 samples long. Effects and the title theme are made by our own code;
// radio calls are spoken with espeak-ng and put through a radio filter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sound/catalog.h"

namespace mv::sound {

// Whether this build can start threads: a browser page that is not cross-origin
// isolated cannot, and there every sound is made on the one thread, a piece at a time.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

struct SynthOptions {
  // The speech library to load at run time; empty means the system's libespeak-ng.
  // When it cannot be loaded or fails, a radio call comes out as a burst of static
  // of the right length.
  std::string speech_library;
};

// Never throws. A length below 0 or above ten minutes gives an empty buffer.
std::vector<std::int16_t> synthesize(const SoundEntry& entry);
std::vector<std::int16_t> synthesize(const SoundEntry& entry, const SynthOptions& options);

// How loud a sound peaks once made, as a share of full scale.
float peak_level(const SoundEntry& entry);

// Whether radio calls can be spoken (the speech library loads and starts).
bool speech_available(const SynthOptions& options = {});

}  // namespace mv::sound
