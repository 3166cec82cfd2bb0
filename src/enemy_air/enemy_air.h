// The enemy air arm: the carrier's fighters with their guns, torpedoes and bombs, and
// the wrecks they leave.
#pragma once

#include "runtime/kind.h"

namespace mv {

void register_enemy_air(Registry& reg);
void register_zero(Registry& reg);
void register_zero_ordnance(Registry& reg);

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
