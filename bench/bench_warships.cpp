// SPDX-License-Identifier: GPL-3.0-or-later
// The enemy's warships on the largest map: a growing number of battleships, cruisers,
// destroyers and patrol boats closing on the carrier, each steering (or held against a
// coast, straight steering finding no way round), carrying its guns and laying its
// wake, their main guns looking for the player's ships and their flak for the sixty
// aircraft aloft.
#include <benchmark/benchmark.h>

#include "common/fields.h"
#include "largest_map.h"

using namespace mv;

namespace {

void BM_WarshipsClosingOnTheCarrier(benchmark::State& state) {
  auto w = bench::largest_battle();
  // The carrier steams in a slow circle, so that the ships round it keep chasing it
  // however long the benchmark runs.
  Instance* cv = w->first(oCarrier);
  cv->x += 1200;  // out in the open sea, clear of the room's edge
  auto circle = [cv] {
    cv->angle += 0.2;
    cv->direction = cv->angle;
    cv->speed = 1;
  };
  Random r(11);
  const KindRef hulls[] = {oAi_BB, oAi_CL, oDD, oPT};
  for (int i = 0; i < state.range(0);) {
    const double y = r.real(0, w->room_height());
    const double x = r.real(0, w->room_width());
    if (Instance* ship = w->spawn(hulls[i % 4], x, y, 0); !ship->removed())
      ++i;  // none where the sea is not open
  }
  for (int i = 0; i < 60; ++i) {
    const double y = r.real(0, w->room_height());
    const double x = r.real(0, w->room_width());
    Instance* p = w->spawn(oF4F, x, y, -5);
    p->speed = 3;
    p->direction = r.real(0, 360);
  }
  w->set_drawing(false);
  // Long enough for every ship's wake to reach its full length (a mark lives 500 frames).
  for (int i = 0; i < 500; ++i) {
    circle();
    w->step();
  }
  for (auto _ : state) {
    circle();
    w->for_each(oF4F, [](Instance& p) { p.direction += 1; });
    w->step();
  }
  int under_way = 0;
  for (KindRef k : hulls) w->for_each(k, [&](Instance& p) { under_way += p.get(Field{"way"}) > 0; });
  state.counters["under_way"] = under_way;
  state.counters["warships"] = static_cast<double>(w->count(oAiWarships) + w->count(oPT));
  state.counters["wakes"] = static_cast<double>(w->count(oWake));
  state.counters["instances"] = static_cast<double>(w->all_instances().size());
}
BENCHMARK(BM_WarshipsClosingOnTheCarrier)->Arg(0)->Arg(6)->Arg(24)->Arg(96)->Unit(benchmark::kMicrosecond);

}  // namespace
