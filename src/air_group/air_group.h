// The air group: the player's plane, the sortie planes, the escort carrier's planes
// and the ordnance of the player's side.
#pragma once

#include "runtime/kind.h"

namespace mv {

class World;
struct Instance;

void register_air_group(Registry& reg);
void register_plane(Registry& reg);
void register_sortie_plane(Registry& reg);
void register_escort_plane(Registry& reg);
void register_ordnance(Registry& reg);

// An escort carrier's plane's mission, held in its `sortie` field (the words the field
// reports).
enum class EscortMission : int {
  Cv = 3,        // "cv": the enemy carrier
  Ground = 5,    // "ground": primary land targets
  Return = 6,    // "return": home to the escort carrier; final
  Warships = 9,  // "warships": the enemy's warships
  Air = 10,      // "air": the enemy's aircraft
};

}  // namespace mv
