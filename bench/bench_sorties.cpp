// SPDX-License-Identifier: GPL-3.0-or-later
// The carrier's sortie planes over the largest map: a whole battle frame with a growing
// number of them aloft on their four missions, each running its navigation, guns,
// torpedo run, bombing, fuel, landing and radio checks.
#include <benchmark/benchmark.h>

#include "carrier/carrier.h"
#include "common/fields.h"
#include "largest_map.h"

using namespace mv;

namespace {

void BM_SortiesAloft(benchmark::State& state) {
  auto w = bench::largest_battle();
  Instance* cv = w->first(oCarrier);
  cv->speed = 0;
  (*cv)[hp] = 1e12;  // the raids of a long benchmark do not sink it
  Random r(13);
  const SortieMission missions[] = {kSortieAntiShip, kSortieAntiCarrier, kSortieCap, kSortieGround};
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    const double x = r.real(0, w->room_width()), y = r.real(0, w->room_height());
    Instance* p = w->spawn(oF4F, x, y, -5);
    (*p)[sortie] = missions[i % 4];
    (*p)[hp] = 1e12;  // flak and the garrisons' guns take none away from the count
    p->direction = r.real(0, 360);
  }
  w->set_drawing(false);
  // Past the climb: every plane flying, every timer of its running.
  for (int i = 0; i < 300; ++i) w->step();
  std::int64_t frames = 0;
  for (auto _ : state) {
    w->step();
    // Never low on fuel, so that none turns home and lands during the measure.
    if (++frames % 1000 == 0) {
      state.PauseTiming();
      w->for_each(oF4F, [](Instance& p) { p[fuel] = 100; });
      state.ResumeTiming();
    }
  }
  state.counters["aloft"] = static_cast<double>(w->count(oF4F));
}
BENCHMARK(BM_SortiesAloft)->Arg(0)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
