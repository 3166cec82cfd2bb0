// The battle's sea: the map creator that builds the islands when a battle room
// starts and sends the reinforcements, and the battle rooms themselves.
#pragma once

#include "runtime/kind.h"

namespace mv {

void register_battle_map(Registry& reg);
void register_islands(Registry& reg);

// Battle room sizes, by the map size setting.
struct RoomSize {
  const char* room;
  double width, height;
};
inline constexpr RoomSize kBattleRooms[] = {
    {"rMapSmall", 4800, 3200}, {"rMapMedium", 7200, 4800}, {"rMapLarge", 9600, 6400}};
inline constexpr RoomSize kTutorialRoom{"rTutorial", 3200, 2400};

}  // namespace mv
