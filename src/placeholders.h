// Kinds still to be built, standing in by name.
#pragma once

#include "runtime/kind.h"

namespace mv {

void register_placeholders(Registry& reg);

}  // namespace mv
