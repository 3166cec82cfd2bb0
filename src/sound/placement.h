// SPDX-License-Identifier: GPL-3.0-or-later
// Where a battle's sound is heard from: how loud each effect is and where it sits
// between the speakers, by where it happens against the part of the room the player
// sees. Near the middle of the view a sound is at its full level and between the
// speakers; towards the edges it is quieter and to its side; out of sight it is quieter
// still, and far away it is not heard at all. Radio calls, the menu's sounds and the
// title music have no place: they stay centred, and the effects make way for a call.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace mv::sound {

// How a sound is put between the speakers.
enum class Placing {
  Centred,  // radio calls, music, the menu click, the arming clack, the capture bugle
  Placed,   // the battle's effects: by where they happen
  Wide,     // the sea and the wind: both sides, each its own stretch of the loop
};
Placing placing(std::string_view name);

// Full level in the middle of the view, falling to this at its edges.
inline constexpr float kEdgeLevel = 0.6f;
// Out of sight the level falls on from the edge's to nothing this far (room units)
// past the view's edge.
inline constexpr double kSilentPast = 1200;
// A sound at the view's left or right edge, or past it, sits this far towards its
// side (1 would be that speaker alone).
inline constexpr float kWidestPan = 0.8f;
// The effects and the sea play this much lower while a radio call is on the air.
inline constexpr float kUnderRadio = 0.5f;

// The room rectangle the player sees.
struct Seen {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A sound's level (0 to 1) and its place from the left (-1) to the right (1).
struct Placement {
  float level = 1;
  float pan = 0;
};
// Of a sound at (x, y). A view without width or height, or a point that is not a
// number, places it in the middle at its full level.
Placement place(const Seen& seen, double x, double y);

// The gains of the two speakers. In the middle both are 1, so a centred sound plays
// as loud as one that is not placed; towards a side the other speaker fades out while
// this one stays at 1.
struct Stereo {
  float left = 1, right = 1;
};
Stereo stereo(const Placement& p);

// Scales a block of interleaved 16-bit stereo frames by gains that turn evenly from
// `from` to `to` along it, ending on `to`: a sound that moves, or makes way, never
// jumps in level at the edge of a block.
void turn_gains(std::span<std::int16_t> frames, Stereo from, Stereo to);

}  // namespace mv::sound
