// SPDX-License-Identifier: GPL-3.0-or-later
// The allied task force on the largest map: a growing number of allied cruisers, each
// hunting the enemy warship set against it, their light guns and flak looking for
// enemy ships and aircraft, and the escort carrier with its planes aloft on their own
// missions (the air full of fighters for them to find).
#include <benchmark/benchmark.h>

#include "common/fields.h"
#include "largest_map.h"

using namespace mv;

namespace {

void BM_TaskForceInBattle(benchmark::State& state) {
  auto w = bench::largest_battle();
  Instance* cv = w->first(oCarrier);
  cv->x += 1200;
  Random r(13);
  // Pairs of an allied cruiser and an enemy cruiser 600 apart, in open water.
  for (int i = 0; i < state.range(0);) {
    const double y = r.real(200, w->room_height() - 200);
    const double x = r.real(200, w->room_width() - 800);
    Instance* cl = w->spawn(oUS_CL, x, y, 0);
    if (cl->removed()) continue;
    if (w->spawn(oAi_CL, x + 600, y, 0)->removed()) {
      w->remove(*cl);
      continue;
    }
    ++i;
  }
  w->spawn(oUS_cvl, w->room_width() / 2, -256, 0);
  w->spawn(oAiCarrier, w->room_width() / 2, w->room_height() + 256, 0);
  for (int i = 0; i < 40; ++i) {
    const double y = r.real(0, w->room_height());
    const double x = r.real(0, w->room_width());
    w->spawn(oZero, x, y, -5);
  }
  w->set_drawing(false);
  // Long enough for the escort carrier to put up its planes and the cruisers to close.
  for (int i = 0; i < 1200; ++i) w->step();
  for (auto _ : state) w->step();
  state.counters["allied_cruisers"] = static_cast<double>(w->count(oUS_CL));
  state.counters["escort_planes"] = static_cast<double>(w->count(oF4F_cvl));
  state.counters["instances"] = static_cast<double>(w->all_instances().size());
}
BENCHMARK(BM_TaskForceInBattle)->Arg(0)->Arg(6)->Arg(24)->Arg(96)->Unit(benchmark::kMicrosecond);

}  // namespace
