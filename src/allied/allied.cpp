// SPDX-License-Identifier: GPL-3.0-or-later
// The allied task force's kinds, in the order they run.
#include "allied/allied.h"

namespace mv {

void register_allied(Registry& reg) {
  register_allied_cruiser(reg);
  register_escort_carrier(reg);
  register_allied_hits(reg);
}

}  // namespace mv
