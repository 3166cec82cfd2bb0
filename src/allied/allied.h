// SPDX-License-Identifier: GPL-3.0-or-later
// The allied task force: the computer-controlled cruisers and escort carrier that come
// to the player's side, with their guns and wrecks.
#pragma once

#include <string>

#include "runtime/kind.h"

namespace mv {

class World;

void register_allied(Registry& reg);
void register_allied_cruiser(Registry& reg);
void register_escort_carrier(Registry& reg);
void register_allied_hits(Registry& reg);

// The task force's health: every allied hull afloat has hp within its own, a cruiser's
// guns stand at their stations, one escort carrier at most with no planes owed. Empty
// when all is well, else the first fault.
std::string audit_allied(World& w);

}  // namespace mv
