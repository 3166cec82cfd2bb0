// SPDX-License-Identifier: GPL-3.0-or-later
// The map creator oMapCreator, one per battle room: it builds the islands, the flag
// points, two cargo ships and the clouds when the room starts, then runs the three
// reinforcement timers (spawner.cpp). Also the battle rooms: a controller first, then the map
// creator.
#include "battle_map/battle_map.h"
#include "common/names.h"
#include "front_end/settings.h"
#include "runtime/world.h"

namespace mv {
namespace {

const SpriteRef kSeaTile{"sSea"};

// Islands by map size (rows) and the islands setting (columns Few, Some, Lots).
constexpr int kIslandCounts[3][3] = {{10, 15, 20}, {15, 20, 25}, {20, 25, 30}};
// Flag points by the flagpoints setting.
constexpr int kFewFlags = 10, kSomeFlags = 20, kLotsFlags = 40;
constexpr int kCargoShips = 2;
constexpr int kClouds = 500;
// Islands are centred at least this far in from the room's edges, cargo ships this far.
constexpr double kIslandMargin = 400, kCargoShipMargin = 288;

bool battle_room(const World& w) {
  for (const RoomSize& r : kBattleRooms)
    if (w.room().name == r.room) return true;
  return false;
}

int island_count(const World& w) {
  const MapSize size = mapsize(w);
  const Amount amount = islands(w);
  const int row = size == MapSize::Small ? 0 : size == MapSize::Large ? 2 : 1;
  const int col = amount == Amount::Few ? 0 : amount == Amount::Lots ? 2 : 1;
  return kIslandCounts[row][col];
}

void map_create(World& w, Instance& self) {
  const double rw = w.room_width(), rh = w.room_height();
  if (battle_room(w)) {
    const int n = island_count(w);
    // Each spot's two draws are written out in order (y, then x): in the arguments of
    // one call the compiler would choose the order, and another compiler another map.
    for (int i = 0; i < n; ++i) {
      const double y = w.random().real(kIslandMargin, rh - kIslandMargin);
      const double x = w.random().real(kIslandMargin, rw - kIslandMargin);
      w.spawn(oIsland, x, y, 0);
    }
  }
  const Amount fp = flagpoints(w);
  const int flags = fp == Amount::Few ? kFewFlags : fp == Amount::Lots ? kLotsFlags : kSomeFlags;
  const std::vector<Instance*> pieces = w.all_of(oIslandTerrain);
  if (!pieces.empty()) {
    for (int i = 0; i < flags; ++i) {
      const Instance* p = w.random().pick(pieces);
      w.spawn(oAiMarineSpawn, p->x, p->y, 0);
    }
  }
  for (int i = 0; i < kCargoShips; ++i) {
    const double y = w.random().real(kCargoShipMargin, rh - kCargoShipMargin);
    const double x = w.random().real(kCargoShipMargin, rw - kCargoShipMargin);
    w.spawn(oCargoShip, x, y, 0);
  }
  for (int i = 0; i < kClouds; ++i) {
    const double y = w.random().real(0, rh);
    const double x = w.random().real(0, rw);
    w.spawn(oCloud, x, y, -6);
  }
  // The chart the ships steer by is laid over the map's first frames, not in the frame
  // the first arrival asks for it.
  w.prepare_chart();
  arm_reinforcements(w, self);
}

}  // namespace

void register_battle_map(Registry& reg) {
  const Color sea{18, 78, 102};
  for (const RoomSize& r : kBattleRooms) {
    reg.room({r.room, r.width, r.height, sea,
              [](World& w) {
                w.spawn(oController, 0, 0, 0);
                w.spawn(oMapCreator, 0, 0, 0);
              },
              kSeaTile});
  }
  // A proving range for the developers, reached only with --room rRange: a coast gun
  // on its mount within reach of either place the carrier can start, and three enemy
  // fighters overhead for the carrier's flak.
  reg.room({"rRange", 900, 900, sea,
            [](World& w) {
              w.spawn(oController, 0, 0, 0);
              w.spawn(oCoastGunMount, 450, 360, -1);
              for (double x : {380.0, 450.0, 520.0}) w.spawn(oZero, x, 600, -5);
            },
            kSeaTile});
  // A proving range for the battle's sound, reached only with --room rSoundRange: open sea
  // and nothing else, where the player's bombs go off with no other sound but the sea's.
  reg.room({"rSoundRange", 4000, 1600, sea, [](World& w) { w.spawn(oController, 0, 0, 0); }, kSeaTile});
  // A developer's sea for the enemy carrier, reached only with --room rCarrierRange: the
  // small map's sea with three islands at fixed places (their flag points, the cargo
  // ships and the clouds come from the map creator, which sends no reinforcements here)
  // and an enemy carrier out in the middle, 1440 from either place the carrier can start.
  reg.room({"rCarrierRange", 3200, 2400, sea,
            [](World& w) {
              w.spawn(oController, 0, 0, 0);
              for (auto [x, y] : {std::pair{1000.0, 500.0}, {2300.0, 1900.0}, {1700.0, 600.0}})
                w.spawn(oIsland, x, y, 0);
              if (Instance* mc = w.spawn(oMapCreator, 0, 0, 0)) hold_reinforcements(*mc);
              w.spawn(oAiCarrier, 1600, 1200, 0);
            },
            kSeaTile});
  reg.kind(oMapCreator)
      .on_create(map_create)
      .on_timer(kWarshipsTimer, send_enemy_ships)
      .on_timer(kUsShipsTimer, send_allied_ships)
      .on_timer(kRaidTimer, send_bomber_raid);
  register_islands(reg);
}

}  // namespace mv
