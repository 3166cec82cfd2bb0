// The map creator oMapCreator, one per battle room, and the battle rooms: a
// controller first, then the map creator.
#include "battle_map/battle_map.h"
#include "names.h"
#include "runtime/world.h"

namespace mv {

void register_battle_map(Registry& reg) {
  const Color sea{18, 78, 102};
  for (const RoomSize& r : kBattleRooms) {
    reg.room({r.room, r.width, r.height, sea, [](World& w) {
                w.spawn(oController, 0, 0, 0);
                w.spawn(oMapCreator, 0, 0, 0);
              }});
  }
  reg.room({kTutorialRoom.room, kTutorialRoom.width, kTutorialRoom.height, sea,
            [](World& w) { w.spawn(oController, 0, 0, 0); }});
  // The islands, the land targets and the reinforcements come with the map itself.
  reg.kind(oMapCreator);
}

}  // namespace mv
