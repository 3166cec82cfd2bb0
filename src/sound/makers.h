// SPDX-License-Identifier: GPL-3.0-or-later
// The three workshops behind synthesize(): effects, radio calls, the title theme.
// Each returns floating-point audio of exactly the requested number of samples.
#pragma once

#include <cstdint>

#include "sound/catalog.h"
#include "sound/dsp.h"
#include "sound/synth.h"

namespace mv::sound::detail {

// A procedural effect; an effect name the game does not have gets a plain blip.
dsp::Buffer make_effect(const SoundEntry& entry);

// A spoken radio call, or static of the same length when speech is not to be had.
dsp::Buffer make_radio(const SoundEntry& entry, const SynthOptions& options);

// Whether the speech library loads and starts.
bool speech_ready(const SynthOptions& options);

// What a radio call sounds like when no voice can be made: a keyed, empty channel.
dsp::Buffer radio_static(int samples, std::uint64_t seed);

// The sea and the wind under a battle, looping.
dsp::Buffer sea_and_wind(int samples, dsp::Rng& rng);

// The title theme, looping.
dsp::Buffer make_music(const SoundEntry& entry);

// A seed that differs per sound name, so two sounds do not share their noise.
std::uint64_t seed_of(std::string_view name);

}  // namespace mv::sound::detail
