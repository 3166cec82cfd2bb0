// Wrecks, survivors and smoke.
#pragma once

#include "runtime/kind.h"

namespace mv {

class World;
struct Instance;

void register_wrecks(Registry& reg);

// A destroyed land target, gun or landing craft: an oTargetDest in its place, one
// depth nearer the top than the spawner, with its sprite; then it is removed.
Instance* leave_wreck(World& w, Instance& destroyed, double spawner_depth);

}  // namespace mv
