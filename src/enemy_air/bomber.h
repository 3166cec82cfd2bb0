// The enemy's torpedo bombers, which come in raids from beyond the room's edges.
#pragma once

#include <string>

#include "runtime/kind.h"

namespace mv {

class World;

// oG4M with its torpedo oG4M_Torpedoes and its falling wreck oG4M_dest.
void register_bomber(Registry& reg);

// The bombers' health: hp within its bounds, the payload a 0 or 1, the speed they
// always fly at. Empty when all is well, else the first fault.
std::string audit_bombers(World& w);

}  // namespace mv
