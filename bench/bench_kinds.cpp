// SPDX-License-Identifier: GPL-3.0-or-later
// Each kind of the battle that has no benchmark of its own elsewhere, as its numbers
// grow: a whole battle frame of the largest map (simulation only, the carrier under way)
// with the given number of one kind in it, spread over the room or bunched round the
// carrier, shots fired at random headings. Between frames (not timed) those gone (shot
// down, burst, sunk, out of the room) are replaced and any over the number taken away,
// so the number holds; those that can be destroyed are given hp enough to last.
//
//   BM_KindInBattle/<kind>[_bunched]/<number>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/fields.h"
#include "largest_map.h"

using namespace mv;

namespace {

enum class Where { Sea, Land, Bunched };

struct Row {
  KindRef kind;
  Where where;
  std::vector<int> numbers;
  double speed = -1;  // for shots the benchmark fires, at a random heading; -1 leaves its own
};

// Guns and turrets that ride a hull are measured with their ships (bench_warships,
// bench_allies); the screens outside a battle and the banners hold one of each.
const std::vector<Row>& rows() {
  static const std::vector<Row> r = {
      // The air: the player's plane alone, the carrier's fighters, the enemy's fighters
      // and bombers, spread over the map and bunched round the carrier.
      {oPlane, Where::Bunched, {1}},
      {oF4F, Where::Sea, {10, 100, 400}},
      {oZero, Where::Sea, {10, 100, 400}},
      {oZero, Where::Bunched, {10, 100, 400}},
      {oG4M, Where::Sea, {10, 100, 400}},
      {oG4M, Where::Bunched, {10, 100, 400}},
      // What they fire and drop, in flight.
      {oPlaneBullet, Where::Sea, {10, 100, 1000}, 8},
      {oBomb, Where::Sea, {10, 100, 1000}},
      {oTorpedo, Where::Sea, {10, 100, 1000}, 2},
      {oAiPlaneBullet, Where::Sea, {10, 100, 1000}, 8},
      {oAiBomb, Where::Sea, {10, 100, 1000}},
      {oAiTorpedo, Where::Sea, {10, 100, 1000}, 2},
      {oCarrierFlak, Where::Bunched, {10, 100, 1000}},
      {oAA_bullet, Where::Sea, {10, 100, 1000}, 6},
      {oAA_mg, Where::Sea, {10, 100, 1000}, 6},
      {oBB_bullet, Where::Sea, {10, 100, 1000}, 6},
      {oCL_bullet, Where::Sea, {10, 100, 1000}, 6},
      {oBigGunBullet, Where::Sea, {10, 100, 1000}, 6},
      {oDeckGunBullet, Where::Sea, {10, 100, 1000}, 6},
      {oCarrierAA_bullet, Where::Bunched, {10, 100, 1000}, 6},
      {oUS_aamg, Where::Sea, {10, 100, 1000}, 6},
      {oExplosion, Where::Sea, {10, 100, 1000}},
      {oAiExplosion, Where::Sea, {10, 100, 1000}},
      {oDeckGunFlash, Where::Bunched, {10, 100, 1000}},
      {oTorpedoExplosion, Where::Sea, {10, 100, 1000}},
      // Ships and what ships leave.
      {oCargoShip, Where::Sea, {2, 20, 100}},
      {oLifeboat, Where::Sea, {10, 100, 1000}},
      {oLifeboatShip, Where::Sea, {10, 100, 1000}},
      {oFloatingCrate, Where::Sea, {10, 100, 1000}},
      {oWake, Where::Sea, {100, 1000, 5000}},
      {oLCP_wake, Where::Sea, {100, 1000, 5000}},
      {oPlaneDest, Where::Sea, {10, 100, 1000}},
      {oZeroDest, Where::Sea, {10, 100, 1000}},
      {oG4M_dest, Where::Sea, {10, 100, 1000}},
      {oDD_dest, Where::Sea, {10, 100, 400}},
      {oAiCL_dest, Where::Sea, {10, 100, 400}},
      {oAiBB_dest, Where::Sea, {10, 100, 400}},
      {oCargoShipDest, Where::Sea, {10, 100, 400}},
      {oLargeSmokeUp, Where::Sea, {10, 100, 1000}},
      // The islands: their guns and works, the marines ashore and their fire.
      {oAA_gun, Where::Land, {10, 100, 400}},
      {oAA_dualgun, Where::Land, {10, 100, 400}},
      {oAA_triplegun, Where::Land, {10, 100, 400}},
      {oCoastGunMount, Where::Land, {10, 100, 400}},
      {oLandMg, Where::Land, {10, 100, 400}},
      {oArmyCamp, Where::Land, {10, 100, 400}},
      {oBunker, Where::Land, {10, 100, 400}},
      {oTower, Where::Land, {10, 100, 400}},
      {oFuelTank, Where::Land, {10, 100, 400}},
      {oArmor, Where::Land, {10, 100, 400}},
      {oHedgehog, Where::Land, {10, 100, 400}},
      {oBarbedWire, Where::Land, {10, 100, 400}},
      {oTargetDest, Where::Land, {100, 1000, 5000}},
      {oMarines, Where::Land, {1}},
      {oLCP, Where::Bunched, {1}},
      {oMarineGarrison, Where::Land, {1, 10, 100}},
      {oMarinesDest, Where::Land, {10, 100, 1000}},
      {oAiMarinesDest, Where::Land, {10, 100, 1000}},
      {oMarinesBullet, Where::Land, {10, 100, 1000}, 4},
      {oAiMarinesBullet, Where::Land, {10, 100, 1000}, 4},
      // The decorations, more of them than any map holds: they cost nothing between the
      // frames they are drawn in, but the clouds, which drift and give cover.
      {oCloud, Where::Sea, {500, 2000, 8000}},
      {oPalm, Where::Land, {1000, 10000}},
      {oShoreWaves, Where::Land, {1000, 10000}},
      {oWave, Where::Sea, {10, 100, 1000}},
  };
  return r;
}

struct Bed {
  std::unique_ptr<World> w;
  std::vector<Instance*> pieces;
  Random r{17};
  Instance* cv = nullptr;
};

Point place(Bed& b, Where where) {
  World& w = *b.w;
  if (where == Where::Land) {
    const auto i = b.r.irandom(0, static_cast<std::int64_t>(b.pieces.size()) - 1);
    const Instance* p = b.pieces[static_cast<size_t>(i)];
    const double d = b.r.real(0, 40);
    const double a = b.r.real(0, 360);
    return offset(p->x, p->y, d, a);
  }
  for (int tries = 0; tries < 20; ++tries) {
    Point at;
    if (where == Where::Bunched) {
      const double d = b.r.real(60, 400);
      const double a = b.r.real(0, 360);
      at = offset(b.cv->x, b.cv->y, d, a);
    } else {
      const double x = b.r.real(0, w.room_width());
      const double y = b.r.real(0, w.room_height());
      at = {x, y};
    }
    if (!w.point_test(oIslandTerrain, at.x, at.y)) return at;
  }
  return {b.cv->x, b.cv->y - 200};
}

void hold(Bed& b, const Row& row, int number) {
  World& w = *b.w;
  std::vector<Instance*> now = w.all_of(row.kind);
  for (size_t i = static_cast<size_t>(number); i < now.size(); ++i) w.remove(*now[i]);
  for (int i = static_cast<int>(now.size()); i < number; ++i) {
    const Point at = place(b, row.where);
    Instance* p = w.spawn(row.kind, at.x, at.y, -2);
    if (!p || p->removed()) continue;
    if (p->has(hp)) (*p)[hp] = 1e12;
    if (row.speed < 0) continue;
    const double dir = b.r.real(0, 360);
    p->direction = dir;
    p->speed = row.speed;
  }
  (*b.cv)[hp] = 1e12;
}

void kind_in_battle(benchmark::State& state, const Row& row, int number) {
  Bed b;
  b.w = bench::largest_battle();
  b.cv = b.w->first(oCarrier);
  b.pieces = b.w->all_of(oIslandTerrain);
  b.w->set_drawing(false);
  hold(b, row, number);
  for (int i = 0; i < 10; ++i) {
    b.w->step();
    hold(b, row, number);
  }
  double held = 0;
  for (auto _ : state) {
    b.w->step();
    state.PauseTiming();
    held += static_cast<double>(b.w->count(row.kind));
    hold(b, row, number);
    state.ResumeTiming();
  }
  state.counters["held"] =
      held / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["instances"] = static_cast<double>(b.w->all_instances().size());
}

// The frame with none of them, against which each row's cost is read.
void BM_KindInBattleNone(benchmark::State& state) { kind_in_battle(state, Row{oPlane, Where::Sea, {}}, 0); }
BENCHMARK(BM_KindInBattleNone)->Unit(benchmark::kMicrosecond);

const bool registered = [] {
  for (const Row& row : rows()) {
    const std::string name =
        "BM_KindInBattle/" + row.kind.name() + (row.where == Where::Bunched ? "_bunched" : "");
    for (int n : row.numbers)
      benchmark::RegisterBenchmark((name + "/" + std::to_string(n)).c_str(), [&row, n](benchmark::State& s) {
        kind_in_battle(s, row, n);
      })->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
