// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the battle at every zoom, over what the kinds draw of themselves:
// - Infantry, their shots and the flags are drawn over the palms' canopy, so that a
//   squad in a grove and a landing's whole fight are seen, at every zoom.
// - The player's carrier, plane, sorties, the escort carrier's planes and the landing
//   craft show through the clouds: where a cloud lies over one, it is drawn again over
//   the cloud, nearly whole, so the cloud is thin over it alone.
// - At the wide zooms (x2 and x1) every ship and aircraft wears a badge of its side, a
//   round blue disc for ours and a red diamond for the enemy's (told apart by shape and
//   lightness as well as colour), and an aircraft is drawn no smaller than a few pixels;
//   the enemy's riflemen wear a smaller diamond (the marines have their ring).
// Looks only: nothing here changes a field, a depth or a draw of the battle's random
// generator, so the battle is the same without them.
#pragma once

#include <span>

#include "runtime/kind.h"
#include "runtime/world.h"

namespace mv::look {

enum class Side { Ours, Enemy };

struct SideMarked {
  KindRef kind;
  Side side;
  bool aircraft;
  bool through_clouds;  // the player's own, drawn again over a cloud that covers it (the
                        // carrier, with its fires, by its own hand)
};
// Every ship and aircraft that wears a side's badge.
std::span<const SideMarked> side_marked();
// Infantry, their shots and the flags: drawn over the palms.
std::span<const KindRef> over_the_canopy();
// The enemy's riflemen, who wear a small badge of their side at the wide zooms (the
// marines wear their ring).
std::span<const KindRef> badged_riflemen();

// Where in the frame's order these drawings go: the infantry just over the palms (and
// under the flags, the aircraft and the clouds), the badges over the clouds.
inline constexpr double kOverCanopyDepth = -3.5;
inline constexpr double kOverCloudsDepth = -7, kBadgesDepth = -7.5;
// The badges show where a pixel holds more than this much of the world (x2 and x1).
inline constexpr double kBadgeBelowScale = 0.8;
// How much of itself a unit of the player's shows over a cloud.
inline constexpr double kThroughCloud = 0.8;

// The badge's sprite: frame 0 ours, frame 1 the enemy's.
inline const SpriteRef sSideMark{"sSideMark"};

// Whether a cloud lies over `self` (its middle, and a long hull's ends), asked without
// making a list: it is asked while the frame is drawn.
bool under_cloud(World& w, const Instance& self);
// Where a cloud lies over `self`, draws it again over the cloud, nearly whole, and says
// so (a kind that draws more of itself, such as its fires, draws that again after it).
bool draw_through_cloud(World& w, Instance& self);

// Gives the kinds above their extra drawings. Run once all the kinds are registered.
void dress_for_reading(Registry& reg);

}  // namespace mv::look
