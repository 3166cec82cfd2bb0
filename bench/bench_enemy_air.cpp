// SPDX-License-Identifier: GPL-3.0-or-later
// The enemy carrier and its fighters over the largest battle: the argument's number of
// fighters about the player's carrier, flying their missions, shooting, making torpedo
// runs and dropping bombs, with the carrier's flak firing at them and the enemy carrier
// launching more. Between frames (not timed) the fighters lost or landed are replaced
// and any above the number are taken away, so the number holds.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "common/fields.h"
#include "largest_map.h"

using namespace mv;

namespace {

void BM_EnemyFightersOverTheLargestBattle(benchmark::State& state) {
  auto w = bench::largest_battle();
  Instance* cv = w->first(oCarrier);
  cv->speed = 0;
  w->spawn(oAiCarrier, cv->x + 1600, cv->y, 0);
  Random r(11);
  const int fighters = static_cast<int>(state.range(0));
  auto hold_fighters = [&] {
    std::vector<Instance*> aloft = w->all_of(oZero);
    for (size_t i = static_cast<size_t>(fighters); i < aloft.size(); ++i) w->remove(*aloft[i]);
    for (int i = static_cast<int>(aloft.size()); i < fighters; ++i) {
      const Point at = offset(cv->x, cv->y, r.real(100, 900), r.real(0, 360));
      w->spawn(oZero, at.x, at.y, -5);
    }
  };
  w->set_drawing(false);
  hold_fighters();
  for (int i = 0; i < 10; ++i) {
    w->step();
    hold_fighters();
  }
  double aloft = 0;
  for (auto _ : state) {
    w->step();
    state.PauseTiming();
    aloft += static_cast<double>(w->count(oZero));
    hold_fighters();
    (*cv)[hp] = 1000;  // the carrier rides out the raid
    state.ResumeTiming();
  }
  state.counters["fighters"] =
      aloft / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["instances"] = static_cast<double>(w->all_instances().size());
}
BENCHMARK(BM_EnemyFightersOverTheLargestBattle)
    ->Arg(0)
    ->Arg(12)
    ->Arg(35)
    ->Arg(100)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
