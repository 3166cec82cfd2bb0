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
void register_ordnance(Registry& reg);

}  // namespace mv
