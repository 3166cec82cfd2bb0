// SPDX-License-Identifier: GPL-3.0-or-later
// The player's carrier and its guns.
#pragma once

#include "runtime/kind.h"

namespace mv {

class World;
struct Instance;

void register_carrier(Registry& reg);
void register_carrier_guns(Registry& reg);

// The elevator lies 64 astern of the carrier's centre: the player's plane is raised
// and stands there until it takes off.
inline constexpr double kElevatorAlong = -64;
// The carrier puts its landing craft in the water this far ahead of its centre, off the
// bow: a craft docks only once it has stood farther off than that.
inline constexpr double kLcpLaunchAhead = 212;

// A sortie plane's missions, held in its `sortie` field.
enum SortieMission : int {
  kSortieAntiShip = 2,  // "dd"
  kSortieAntiCarrier,   // "cv"
  kSortieCap,           // "cap"
  kSortieGround,        // "ground"
  kSortieReturn,        // "return"
  kSortieNone = 11,     // "none": launched, its mission not yet given
};

}  // namespace mv
