// The player's carrier oCarrier. For now only its camera rule: every shown view
// follows it when it comes into being.
#include "carrier/carrier.h"
#include "names.h"
#include "runtime/world.h"

namespace mv {

void register_carrier(Registry& reg) {
  reg.kind(oCarrier).sprite(SpriteRef{"sCarrier"}).groups({oUS_ships}).on_create([](World& w, Instance& self) {
    w.follow_in_shown_views(self.id);
  });
}

}  // namespace mv
