// SPDX-License-Identifier: GPL-3.0-or-later
// The enemy's island defences.
#pragma once

#include "runtime/kind.h"

namespace mv {

class World;
struct Instance;

// An installation is one work of the enemy's with the parts that belong to it (an AA
// gun and the sandbags it stands in, a coast gun mount and its gun). Joins a part to
// its installation's base.
void join_installation(Instance& base, Instance& part);
// Removes the whole installation that `p` is a part or the base of, and nothing else.
// Parts left behind by a base that was destroyed (the sandbags of a wrecked gun) are
// their own installation.
void remove_installation(World& w, Instance& p);

void register_island_defences(Registry& reg);
// The enemy's garrison at the flag points and its small arms.
void register_garrison(Registry& reg);
// The enemy's landing craft and the landing party it puts ashore.
void register_landing_party(Registry& reg);

}  // namespace mv
