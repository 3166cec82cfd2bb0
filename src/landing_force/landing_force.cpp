// SPDX-License-Identifier: GPL-3.0-or-later
// The landing force's registration point: every kind of landing craft, marines,
// garrisons and flag points.
#include "landing_force/landing_force.h"

namespace mv {

void register_landing_force(Registry& reg) {
  register_landing_craft(reg);
  register_marines(reg);
  register_flags(reg);
}

}  // namespace mv
