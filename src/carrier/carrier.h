// The player's carrier and its guns.
#pragma once

#include "runtime/kind.h"

namespace mv {

class World;
struct Instance;

void register_carrier(Registry& reg);
void register_carrier_guns(Registry& reg);

// A sortie plane's missions, held in its `sortie` field.
enum SortieMission : int {
  kSortieAntiShip = 2,  // "dd"
  kSortieAntiCarrier,   // "cv"
  kSortieCap,           // "cap"
  kSortieGround,        // "ground"
  kSortieReturn,        // "return"
};

}  // namespace mv
