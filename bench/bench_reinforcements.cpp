// SPDX-License-Identifier: GPL-3.0-or-later
// The reinforcements over the largest battle: bomber raids flying at the player's
// carrier under its flak, held at the argument's number of bombers (those shot down or
// gone home replaced at the room's edge between frames, not timed); and landing ships
// off the flag points putting their six craft ashore, the landing parties walking to the
// flags and digging in as garrisons.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "battle_map/battle_map.h"
#include "common/fields.h"
#include "largest_map.h"

using namespace mv;

namespace {

void BM_BomberRaidsOverTheLargestBattle(benchmark::State& state) {
  auto w = bench::largest_battle();
  Instance* cv = w->first(oCarrier);
  cv->x += 1200;
  const int bombers = static_cast<int>(state.range(0));
  auto hold_bombers = [&] {
    std::vector<Instance*> aloft = w->all_of(oG4M);
    for (size_t i = static_cast<size_t>(bombers); i < aloft.size(); ++i) w->remove(*aloft[i]);
    for (int i = static_cast<int>(aloft.size()); i < bombers; ++i) {
      const Point at = edge_position(*w);
      w->spawn(oG4M, at.x, at.y, -5);
    }
  };
  w->set_drawing(false);
  hold_bombers();
  for (int i = 0; i < 600; ++i) {  // the first raids reach the carrier
    w->step();
    hold_bombers();
    (*cv)[hp] = 1000;
  }
  double aloft = 0;
  for (auto _ : state) {
    w->step();
    state.PauseTiming();
    aloft += static_cast<double>(w->count(oG4M));
    hold_bombers();
    (*cv)[hp] = 1000;  // the carrier rides out the raids
    state.ResumeTiming();
  }
  state.counters["bombers"] =
      aloft / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["torpedoes"] = static_cast<double>(w->made(oG4M_Torpedoes));
  state.counters["instances"] = static_cast<double>(w->all_instances().size());
}
BENCHMARK(BM_BomberRaidsOverTheLargestBattle)
    ->Arg(0)
    ->Arg(8)
    ->Arg(32)
    ->Arg(128)
    ->Unit(benchmark::kMicrosecond);

void BM_LandingShipsPuttingTheirForcesAshore(benchmark::State& state) {
  auto w = bench::largest_battle();
  Random r(13);
  // Each ship comes in off a flag point, 300 to 400 out, where the sea is open.
  const std::vector<Instance*> flags = w->all_of(oCaptureFlag);
  for (int i = 0, tries = 0; i < state.range(0) && tries < 100000; ++tries) {
    const Instance* f = r.pick(flags);
    const double d = r.real(300, 400);
    const double a = r.real(0, 360);
    const Point at = offset(f->x, f->y, d, a);
    if (Instance* ship = w->spawn(oLandingShip, at.x, at.y, 0); ship && !ship->removed()) ++i;
  }
  w->set_drawing(false);
  // Half of every ship's craft in the water, their parties ashore or walking.
  for (int i = 0; i < 1500; ++i) w->step();
  for (auto _ : state) w->step();
  state.counters["landing_ships"] = static_cast<double>(w->count(oLandingShip));
  state.counters["craft"] = static_cast<double>(w->made(oJapLCP));
  state.counters["parties"] = static_cast<double>(w->count(oAiLcpMarines) + w->count(oJapLCP));
  state.counters["instances"] = static_cast<double>(w->all_instances().size());
}
BENCHMARK(BM_LandingShipsPuttingTheirForcesAshore)
    ->Arg(0)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
