// The battle's sea: the map creator that builds the islands when a battle room
// starts and sends the reinforcements, and the battle rooms themselves.
#pragma once

#include "runtime/kind.h"
#include "runtime/world.h"

namespace mv {

void register_battle_map(Registry& reg);
void register_islands(Registry& reg);

// The carrier enters the battle where the start banner puts it, after the map is built:
// every piece of island under it (with room to turn) goes, with everything standing on
// it, so that the carrier always starts in open water.
void clear_land_under(World& w, const Instance& carrier);

// Battle room sizes, by the map size setting.
struct RoomSize {
  const char* room;
  double width, height;
};
inline constexpr RoomSize kBattleRooms[] = {
    {"rMapSmall", 4800, 3200}, {"rMapMedium", 7200, 4800}, {"rMapLarge", 9600, 6400}};
inline constexpr RoomSize kTutorialRoom{"rTutorial", 3200, 2400};

}  // namespace mv
