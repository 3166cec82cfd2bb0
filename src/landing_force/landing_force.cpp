// The landing force's kinds, registered in one place.
#include "landing_force/landing_force.h"

namespace mv {

void register_landing_force(Registry& reg) {
  register_landing_craft(reg);
  register_marines(reg);
}

}  // namespace mv
