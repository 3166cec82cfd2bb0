// SPDX-License-Identifier: GPL-3.0-or-later
// The enemy air arm: the carrier's fighters with their guns, torpedoes and bombs, the
// torpedo bombers of the raids, and the wrecks they leave.
#pragma once

#include <string>

#include "runtime/kind.h"

namespace mv {

class World;

void register_enemy_air(Registry& reg);
void register_zero(Registry& reg);
void register_zero_ordnance(Registry& reg);
// oG4M with its torpedo oG4M_Torpedoes and its falling wreck oG4M_dest (bomber.cpp).
void register_bomber(Registry& reg);

// The bombers' health: hp within its bounds, the payload a 0 or 1, the speed they
// always fly at. Empty when all is well, else the first fault.
std::string audit_bombers(World& w);

// An enemy fighter's mission, held in its `sortie` field (the words the field reports).
enum class FighterMission : int {
  Ground = 5,    // "ground": the marines ashore
  Return = 6,    // "return": home to the enemy carrier
  CvStrike = 7,  // "cv_strike": the player's carrier, in an air strike
  Cvl = 8,       // "cvl": the allied escort carrier
  Warships = 9,  // "warships": the player's side's ships
  Air = 10,      // "air": the player's side's aircraft
};

}  // namespace mv
