// SPDX-License-Identifier: GPL-3.0-or-later
// The battle's sound rules: effects play only while sound is on, radio calls need
// voice chatter on and wait for the same call to end, and most effects are only heard
// near one of the player's units. With the sound off the calls still go out, unheard,
// while their captions show, so a player who plays without sound reads them.
#pragma once

#include <initializer_list>

#include "common/names.h"
#include "front_end/extras.h"
#include "front_end/settings.h"
#include "runtime/world.h"

namespace mv {

inline bool sound_on(const World& w) { return sound_setting(w) == OnOff::On; }
inline bool chatter_on(const World& w) {
  return planechatter(w) == OnOff::On && (sound_on(w) || captions_on(w));
}

// An effect: plays while sound is on, heard from the instance whose handler plays it
// (the world places it against the view and follows that instance while it sounds).
inline void play_effect(World& w, SoundRef s) {
  if (sound_on(w)) w.play(s);
}
// A radio call: sound and chatter on, and not already playing. True when it started.
inline bool play_call(World& w, SoundRef s) {
  if (!chatter_on(w) || w.playing(s)) return false;
  w.play(s);
  return true;
}
// Earshot: is one of the given units within `range` (edge distance) of `from`?
inline bool within_earshot(World& w, const Instance& from, double range,
                           std::initializer_list<KindRef> units) {
  for (KindRef k : units)
    if (w.edge_distance(from, k) < range) return true;
  return false;
}
// How far the player's units hear guns, flak, blasts and shots, and the enemy's
// machine guns and rifles.
inline constexpr double kEarshot = 2000;
inline constexpr double kSmallArmsEarshot = 1000;
// The usual earshot: from the carrier, the player's plane, the marines or a landing craft.
inline bool heard_by_player(World& w, const Instance& from) {
  return within_earshot(w, from, kEarshot, {oCarrier, oPlane, oMarines, oLCP});
}

}  // namespace mv
