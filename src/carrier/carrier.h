// The player's carrier and its guns.
#pragma once

#include "runtime/kind.h"

namespace mv {

void register_carrier(Registry& reg);

}  // namespace mv
