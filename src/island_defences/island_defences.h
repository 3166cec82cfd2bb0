// The enemy's island defences.
#pragma once

#include "runtime/kind.h"

namespace mv {

void register_island_defences(Registry& reg);

}  // namespace mv
