// The enemy's island defences.
#pragma once

#include "runtime/kind.h"

namespace mv {

void register_island_defences(Registry& reg);
// The enemy's garrison at the flag points and its small arms.
void register_garrison(Registry& reg);

}  // namespace mv
