// SPDX-License-Identifier: GPL-3.0-or-later
// The air group's kinds, in the order they run.
#include "air_group/air_group.h"

namespace mv {

void register_air_group(Registry& reg) {
  register_plane(reg);
  register_sortie_plane(reg);
  register_escort_plane(reg);
  register_ordnance(reg);
}

}  // namespace mv
