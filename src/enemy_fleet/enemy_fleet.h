// The enemy fleet: carriers, warships, their guns and shells, landing and cargo ships.
#pragma once

#include "runtime/kind.h"

namespace mv {

class World;
struct Instance;

void register_enemy_fleet(Registry& reg);
void register_enemy_guns(Registry& reg);
void register_cargo_ship(Registry& reg);
void register_ai_carrier(Registry& reg);

// An anti-aircraft gun's shot: the flak sound within earshot, and a shell 24 ahead
// of the gun along its aim.
void fire_aa_shell(World& w, Instance& gun);

}  // namespace mv
