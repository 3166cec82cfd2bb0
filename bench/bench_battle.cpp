// A whole battle frame of the real game on the largest map ("Large", "Lots" of
// islands, "Huge" islands), with the carrier under way and a growing number of
// standing flak bursts that sixty aircraft fly through.
#include <benchmark/benchmark.h>

#include <memory>

#include "largest_map.h"

using namespace mv;

namespace {

using bench::largest_battle;

void BM_BuildLargestMap(benchmark::State& state) {
  for (auto _ : state) {
    auto w = bench::largest_map();
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildLargestMap)->Unit(benchmark::kMillisecond);

// Simulation only: the frame with drawing switched off.
void BM_LargestBattleFrame(benchmark::State& state) {
  auto w = largest_battle();
  Random r(3);
  const int bursts = static_cast<int>(state.range(0));
  for (int i = 0; i < bursts; ++i)
    w->spawn(oFlak, r.real(0, w->room_width()), r.real(0, w->room_height()), 0);
  // Sixty aircraft of the player's side aloft, flying circles through the bursts.
  std::vector<Instance*> planes;
  for (int i = 0; i < 60; ++i) {
    Instance* p = w->spawn(oF4F, r.real(0, w->room_width()), r.real(0, w->room_height()), -5);
    p->speed = 3;
    p->direction = r.real(0, 360);
    planes.push_back(p);
  }
  w->set_drawing(false);
  for (int i = 0; i < 10; ++i) w->step();
  for (auto _ : state) {
    for (Instance* p : planes) p->direction += 1;
    w->step();
  }
  state.counters["bursts"] = static_cast<double>(w->count(oFlak));
  state.counters["instances"] = static_cast<double>(w->all_instances().size());
}
BENCHMARK(BM_LargestBattleFrame)->Arg(0)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// How many things the widest view draws over the densest stretch of the largest map
// (reported as a counter; the cost of drawing that many is BM_DrawSprites's).
void BM_WidestViewOverDensestIslands(benchmark::State& state) {
  auto w = largest_battle();
  const size_t best = bench::widest_view_over_densest(*w);
  for (auto _ : state) w->step();
  state.counters["in_view"] = static_cast<double>(best);
}
BENCHMARK(BM_WidestViewOverDensestIslands)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
