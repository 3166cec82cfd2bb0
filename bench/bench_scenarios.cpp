// SPDX-License-Identifier: GPL-3.0-or-later
// A scenario's cost: a frame of the Island Sweep with its goal keeper counting the
// targets ashore and drawing nothing, as the number of primary targets grows, beside
// the same frame with the keeper taken away.
#include <benchmark/benchmark.h>

#include <memory>

#include "common/names.h"
#include "largest_map.h"
#include "scenarios/scenarios.h"

using namespace mv;

namespace {

std::unique_ptr<World> sweep(int extra_targets, bool keeper) {
  auto w = std::make_unique<World>(bench::game_registry(), WorldOptions{7, true, nullptr, nullptr});
  w->start(kFirstRoom);
  start_scenario(*w, *find_scenario("sweep"));
  w->apply_pending();
  for (int i = 0; i < 61; ++i) w->step();
  w->spawn(oCarrier, 160, w->room_height() / 2, 0);
  if (Instance* b = w->first(oMissionStart)) w->remove(*b);
  for (int i = 0; i < extra_targets; ++i) w->spawn(oFuelTank, 600 + (i % 60) * 60, 400 + (i / 60) * 60, -2);
  if (!keeper)
    if (Instance* g = w->first(oScenarioGoal)) w->remove(*g);
  w->step();
  w->set_drawing(false);
  return w;
}

void BM_ScenarioFrame(benchmark::State& state) {
  auto w = sweep(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) w->step();
}
BENCHMARK(BM_ScenarioFrame)
    ->ArgsProduct({{0, 100, 1000}, {0, 1}})
    ->ArgNames({"targets", "keeper"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
