// SPDX-License-Identifier: GPL-3.0-or-later
// The enemy fleet: carriers, warships, their guns and shells, landing and cargo ships.
#pragma once

#include <string>

#include "runtime/kind.h"

namespace mv {

class World;
struct Instance;

void register_enemy_fleet(Registry& reg);
void register_enemy_guns(Registry& reg);
void register_cargo_ship(Registry& reg);
void register_warships(Registry& reg);
void register_ai_carrier(Registry& reg);
// The landing ship oLandingShip that puts landing craft into the water by a flag point.
void register_landing_ship(Registry& reg);
std::string audit_landing_ships(World& w);

// The warships' health: every hull afloat has hp, and carries the guns of its table at
// their stations. Empty when all is well, else the first fault.
std::string audit_warships(World& w);

// An anti-aircraft gun's shot: the flak sound within earshot, and a shell 24 ahead
// of the gun along its aim.
void fire_aa_shell(World& w, Instance& gun);

}  // namespace mv
