// SPDX-License-Identifier: GPL-3.0-or-later
// The decorations of the largest map under the views: a whole battle frame with the
// shown view at each zoom's width over the densest stretch of islands (its grass, sea
// oats, rocks, palms, surf and clouds in sight), and the drifting clouds, the surf and
// the wave marks as their numbers grow.
#include <benchmark/benchmark.h>

#include "battle_control/battle_control.h"
#include "largest_map.h"

using namespace mv;

namespace {

// Simulation only; the shown view is the argument's width (800, the closest zoom, to
// 2880, the widest) over the densest stretch of that size.
void BM_BattleFrameAtZoom(benchmark::State& state) {
  auto w = bench::largest_battle();
  bench::widest_view_over_densest(*w, static_cast<double>(state.range(0)));
  w->set_drawing(false);
  for (int i = 0; i < 10; ++i) w->step();
  for (auto _ : state) w->step();
  int on = 0;
  for (KindRef k : {oCloud, oPalm, oGrass, oSeaoats, oRocks, oShoreWaves}) on += w->count(k);
  state.counters["decorations_on"] = on;
}
BENCHMARK(BM_BattleFrameAtZoom)
    ->Arg(kViewWidths[0])
    ->Arg(kViewWidths[1])
    ->Arg(kViewWidths[2])
    ->Arg(kViewWidths[3])
    ->Unit(benchmark::kMicrosecond);

}  // namespace
