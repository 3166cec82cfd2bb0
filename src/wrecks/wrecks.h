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
// A sunk ship: its guns go down with it and its wreck of the given kind takes its
// place, with its sprite and heading.
void sink_ship(World& w, Instance& ship, KindRef wreck);

}  // namespace mv
