// SPDX-License-Identifier: GPL-3.0-or-later
// The table of every sound the game plays: effects, radio calls and the title theme.
// A sound's length in frames is game state (a radio call waits for the same call to
// end, the arming clack is not restarted while it sounds), so it is fixed here and the
// synthesiser makes exactly that many frames of audio.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace mv::sound {

// Samples per game frame: 44100 Hz mono at 60 frames a second.
inline constexpr int kSampleRate = 44100;
inline constexpr int kSamplesPerFrame = kSampleRate / 60;  // 735
// The longest sound that can be made: ten minutes.
inline constexpr int kMaxFrames = 60 * 60 * 10;

enum class SoundType { Effect, Radio, Music };

// Who speaks a radio call; each has its own voice on the air.
enum class Speaker : std::uint8_t {
  None,     // not a voice
  Bridge,   // the carrier's bridge: helm orders and alarms
  Pilot,    // the pilot flying the fighter-bomber
  Wingman,  // an allied plane going down
  Escort,   // the sortie and escort pilots: sightings and kills
  Marine,   // the marines' sergeant ashore
};

struct SoundEntry {
  std::string_view name;
  SoundType type;
  std::string_view words;  // what is said, for a radio call; empty otherwise
  int frames;              // length at 60 frames a second
  bool loops;              // made to loop without a seam (title theme, motors)
  Speaker speaker = Speaker::None;

  // Length in samples; 0 for a length outside 0 to kMaxFrames.
  int samples() const { return frames > 0 && frames <= kMaxFrames ? frames * kSamplesPerFrame : 0; }
};

// Every sound, in a fixed order.
std::span<const SoundEntry> catalog();

// The entry of a sound name, or nullptr for a name the game does not have.
const SoundEntry* find(std::string_view name);

}  // namespace mv::sound
