// SPDX-License-Identifier: GPL-3.0-or-later
// The battle's sea: the map creator that builds the islands when a battle room
// starts and sends the reinforcements, and the battle rooms themselves.
#pragma once

#include "front_end/settings.h"
#include "runtime/kind.h"
#include "runtime/world.h"

namespace mv {

void register_battle_map(Registry& reg);
void register_islands(Registry& reg);

// The carrier enters the battle where the start banner puts it, after the map is built:
// every piece of island under it (with room to turn) goes, with everything standing on
// it, so that the carrier always starts in open water.
void clear_land_under(World& w, const Instance& carrier);

// The map creator's reinforcement timers (spawner.cpp): enemy ships, allied ships and
// bomber raids. Each firing sends what its settings draw for, unless a banner shows,
// and re-arms its own timer.
enum MapCreatorTimer : int { kWarshipsTimer = 0, kUsShipsTimer = 1, kRaidTimer = 2 };
void arm_reinforcements(World& w, Instance& map_creator);
// A developer's range keeps the fleets it lays out to itself: its map creator's timers
// run on, drawing their periods, and send nothing.
void hold_reinforcements(Instance& map_creator);
void send_enemy_ships(World& w, Instance& map_creator);
void send_allied_ships(World& w, Instance& map_creator);
void send_bomber_raid(World& w, Instance& map_creator);
// Frames between firings: of a ships' timer by its setting; of the raid timer, drawn.
int ships_period(Amount ships);
int raid_period(World& w);
// The most enemy warships afloat (and allied cruisers) by the warships setting.
int warship_cap(Amount ships);
// A point 256 beyond a side of the room drawn at random, along that side at random.
Point edge_position(World& w);

// Battle room sizes, by the map size setting.
struct RoomSize {
  const char* room;
  double width, height;
};
inline constexpr RoomSize kBattleRooms[] = {
    {"rMapSmall", 4800, 3200}, {"rMapMedium", 7200, 4800}, {"rMapLarge", 9600, 6400}};
inline constexpr RoomSize kTutorialRoom{"rTutorial", 3200, 2400};

}  // namespace mv
