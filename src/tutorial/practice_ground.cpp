// SPDX-License-Identifier: GPL-3.0-or-later
// The tutorial's practice ground, the room rTutorial: the battle controller, the
// carrier from the start, three islands within a short run of it with a few of each
// installation the enemy builds, two cargo ships lying off them, and the tutorial
// controller that raises the flag points and the clouds. Nothing here fires until the
// tutorial lets the enemy loose. Every player finds the same ground: it is built from
// a seed of its own, and the flag points stand clear of the works.
#include <algorithm>
#include <array>
#include <vector>

#include "battle_map/battle_map.h"
#include "common/names.h"
#include "island_defences/island_defences.h"
#include "runtime/world.h"
#include "tutorial/tutorial.h"

namespace mv {
namespace {

const SpriteRef kSeaTile{"sSea"};

// The carrier lies west of the islands, bows toward them.
constexpr Point kCarrierPlace{640, 1200};

// Each island and what stands on it, by the spot it is built nearest to (from the
// island's centre): the terrain piece nearest that spot carries it.
struct Work {
  KindRef kind;
  double dx, dy;
};
struct PracticeIsland {
  Point centre;
  std::array<Work, 5> works;
};
const PracticeIsland kIslands[] = {
    {{1250, 800},
     {{{oBunker, -60, 40},
       {oAA_gun, 40, -30},
       {oTower, 0, 0},
       {oBarbedWire, -110, 60},
       {oBarbedWire, -90, -70}}}},
    {{1300, 1650},
     {{{oArmyCamp, 0, 0},
       {oCoastGunMount, -90, -40},
       {oFuelTank, 70, 40},
       {oHedgehog, -100, 50},
       {oHedgehog, -60, 90}}}},
    {{2250, 1200},
     {{{oArmyCamp, 40, 40},
       {oAA_gun, -40, -60},
       {oFuelTank, -60, 40},
       {oBunker, 60, -40},
       {oCoastGunMount, -120, 0}}}},
};
constexpr Point kCargoShips[] = {{1850, 450}, {1800, 2000}};

// What the island builder may put on a piece by chance; the practice ground keeps only
// the works laid out for it, so that nothing the tutorial does not hold back can fire.
const KindRef kChanceWorks[] = {oAA_gun, oAA_dualgun, oAA_triplegun, oArmyCamp, oBunker,
                                oTower,  oHedgehog,   oBarbedWire,   oCoastGun, oFuelTank,
                                oArmor,  oLandMg,     oCoastGunMount};
constexpr double kWorkDepth = -2;

// The ground is built from this seed whatever the battle's own, which takes over again
// once the ground stands, for the fight itself.
constexpr std::uint64_t kPracticeGroundSeed = 1942;
// The flag points stand on the first two islands; a piece this far from an island's
// centre still counts as that island's.
constexpr size_t kFlagIslands = 2;
constexpr double kIslandReach = 400;

// Works stand at least this far apart, so that none is built over another (a coast gun
// mount on a camp would give way).
constexpr double kWorkSpacing = 64;

Instance* nearest_free_piece(World& w, Point spot, const std::vector<Point>& used) {
  Instance* best = nullptr;
  double best_d = 1e18;
  for (Instance* p : w.all_of(oIslandTerrain)) {
    if (std::any_of(used.begin(), used.end(),
                    [&](Point u) { return point_distance(u.x, u.y, p->x, p->y) < kWorkSpacing; }))
      continue;
    const double d = point_distance(spot.x, spot.y, p->x, p->y);
    if (d < best_d) best_d = d, best = p;
  }
  return best;
}

// The island's piece farthest from everything the enemy built on it, so that the flag
// raised there clears nothing away.
Instance* clear_piece(World& w, Point centre) {
  std::vector<const Instance*> works;
  for (KindRef k : kChanceWorks)
    for (Instance* p : w.all_of(k))
      if (point_distance(centre.x, centre.y, p->x, p->y) < kIslandReach) works.push_back(p);
  Instance* best = nullptr;
  double best_d = -1;
  for (Instance* p : w.all_of(oIslandTerrain)) {
    if (point_distance(centre.x, centre.y, p->x, p->y) >= kIslandReach) continue;
    double d = 1e18;
    for (const Instance* work : works) d = std::min(d, point_distance(p->x, p->y, work->x, work->y));
    if (d > best_d) best_d = d, best = p;
  }
  return best;
}

void build_practice_ground(World& w) {
  const Random battle = w.random();
  w.random().seed_with(kPracticeGroundSeed);
  w.spawn(oController, 0, 0, 0);
  for (const PracticeIsland& island : kIslands) w.spawn(oIsland, island.centre.x, island.centre.y, 0);
  for (KindRef k : kChanceWorks)
    for (Instance* p : w.all_of(k))
      if (!p->removed()) remove_installation(w, *p);
  std::vector<Point> used;
  for (const PracticeIsland& island : kIslands) {
    for (const Work& work : island.works) {
      Instance* piece = nearest_free_piece(w, {island.centre.x + work.dx, island.centre.y + work.dy}, used);
      if (!piece) continue;
      used.push_back({piece->x, piece->y});
      w.spawn(work.kind, piece->x, piece->y, kWorkDepth);
    }
  }
  for (Point at : kCargoShips) w.spawn(oCargoShip, at.x, at.y, 0);
  if (Instance* cv = w.spawn(oCarrier, kCarrierPlace.x, kCarrierPlace.y, 0)) clear_land_under(w, *cv);
  w.spawn(oTutorial, 0, 0, 0);
  w.random() = battle;
}

}  // namespace

std::vector<Instance*> practice_flag_pieces(World& w) {
  std::vector<Instance*> pieces;
  for (size_t i = 0; i < kFlagIslands && i < std::size(kIslands); ++i)
    if (Instance* p = clear_piece(w, kIslands[i].centre)) pieces.push_back(p);
  return pieces;
}

void register_practice_ground(Registry& reg) {
  reg.room({kTutorialRoom.room, kTutorialRoom.width, kTutorialRoom.height, Color{18, 78, 102},
            build_practice_ground, kSeaTile});
}

}  // namespace mv
