// The map creator oMapCreator, one per battle room: it builds the islands, the flag
// points, two cargo ships and the clouds when the room starts, then runs the three
// reinforcement timers. Also the battle rooms: a controller first, then the map
// creator.
#include "battle_map/battle_map.h"
#include "common/names.h"
#include "runtime/world.h"

namespace mv {
namespace {

const SpriteRef kSeaTile{"sSea"};

bool battle_room(const World& w) {
  for (const RoomSize& r : kBattleRooms)
    if (w.room().name == r.room) return true;
  return false;
}

int period(const World& w, const char* setting) {
  const std::string v = w.global_text(setting);
  return v == "Few" ? 900 : v == "Lots" ? 300 : 600;
}

int raid_period(World& w) {
  const std::string v = w.global_text("airstrikes");
  if (v == "Few") return static_cast<int>(w.random().irandom(1800, 8500));
  if (v == "Lots") return static_cast<int>(w.random().irandom(450, 2700));
  return static_cast<int>(w.random().irandom(900, 4500));
}

int island_count(const World& w) {
  static const int table[3][3] = {{10, 15, 20}, {15, 20, 25}, {20, 25, 30}};
  const std::string size = w.global_text("mapsize"), amount = w.global_text("islands");
  const int row = size == "Small" ? 0 : size == "Large" ? 2 : 1;
  const int col = amount == "Few" ? 0 : amount == "Lots" ? 2 : 1;
  return table[row][col];
}

void map_create(World& w, Instance& self) {
  const double rw = w.room_width(), rh = w.room_height();
  if (battle_room(w)) {
    const int n = island_count(w);
    for (int i = 0; i < n; ++i)
      w.spawn(oIsland, w.random().real(400, rw - 400), w.random().real(400, rh - 400), 0);
  }
  const std::string fp = w.global_text("flagpoints");
  const int flags = fp == "Few" ? 10 : fp == "Lots" ? 40 : 20;
  const std::vector<Instance*> pieces = w.all_of(oIslandTerrain);
  if (!pieces.empty()) {
    for (int i = 0; i < flags; ++i) {
      const Instance* p = w.random().pick(pieces);
      w.spawn(oAiMarineSpawn, p->x, p->y, 0);
    }
  }
  for (int i = 0; i < 2; ++i)
    w.spawn(oCargoShip, w.random().real(288, rw - 288), w.random().real(288, rh - 288), 0);
  for (int i = 0; i < 500; ++i) w.spawn(oCloud, w.random().real(0, rw), w.random().real(0, rh), -6);
  w.set_timer(self, 0, period(w, "warships"));
  w.set_timer(self, 1, period(w, "usships"));
  w.set_timer(self, 2, raid_period(w));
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
  // The tutorial's sea: a controller and a few islands at fixed places.
  reg.room({kTutorialRoom.room, kTutorialRoom.width, kTutorialRoom.height, sea,
            [](World& w) {
              w.spawn(oController, 0, 0, 0);
              for (auto [x, y] : {std::pair{900.0, 700.0}, {2200.0, 900.0}, {1500.0, 1800.0}})
                w.spawn(oIsland, x, y, 0);
            },
            kSeaTile});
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
  // The reinforcements come with the fleets themselves: until then each timer only
  // keeps its pace.
  reg.kind(oMapCreator)
      .on_create(map_create)
      .on_timer(0, [](World& w, Instance& self) { w.set_timer(self, 0, period(w, "warships")); })
      .on_timer(1, [](World& w, Instance& self) { w.set_timer(self, 1, period(w, "usships")); })
      .on_timer(2, [](World& w, Instance& self) { w.set_timer(self, 2, raid_period(w)); });
  register_islands(reg);
}

}  // namespace mv
