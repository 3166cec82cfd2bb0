// SPDX-License-Identifier: GPL-3.0-or-later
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

// What the player's plane carries, by the controller's loadout 1 to 9 when it is
// raised; the HUD draws each on its loadout button.
struct Loadout {
  int bombs, torpedos, mg, fuel;
};
inline constexpr Loadout kPlaneLoadouts[9] = {{4, 2, 40, 100}, {0, 4, 40, 100}, {8, 0, 30, 100},
                                              {0, 0, 80, 100}, {2, 1, 20, 150}, {4, 2, 60, 75},
                                              {3, 3, 40, 50},  {6, 0, 40, 75},  {0, 6, 20, 50}};
// Loadout k, 1 to 9 (held to that range).
inline const Loadout& loadout_of(int k) { return kPlaneLoadouts[k < 1 ? 0 : k > 9 ? 8 : k - 1]; }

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
