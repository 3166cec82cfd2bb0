// SPDX-License-Identifier: GPL-3.0-or-later
// A whole battle frame of the real game on the largest map ("Large", "Lots" of
// islands, "Huge" islands): with the carrier under way and a growing number of
// standing flak bursts that sixty aircraft fly through, and with a growing bunch of
// aircraft round the carrier that every island gun looks for.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/fields.h"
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

// Simulation only: the frame with drawing switched off, with the argument's number of
// standing flak bursts in every frame measured. The island guns fire at the aircraft and
// the aircraft clear the bursts they fly through; between frames (not timed) the bursts
// the guns added are taken away and those the aircraft cleared are put back, so the
// number does not grow with the benchmark's iterations.
void BM_LargestBattleFrame(benchmark::State& state) {
  auto w = largest_battle();
  Random r(3);
  const int bursts = static_cast<int>(state.range(0));
  auto add_bursts = [&](int n) {
    for (int i = 0; i < n; ++i) w->spawn(oFlak, r.real(0, w->room_width()), r.real(0, w->room_height()), 0);
  };
  add_bursts(bursts);
  // Sixty aircraft of the player's side aloft, flying circles through the bursts.
  std::vector<Instance*> planes;
  for (int i = 0; i < 60; ++i) {
    Instance* p = w->spawn(oF4F, r.real(0, w->room_width()), r.real(0, w->room_height()), -5);
    p->speed = 3;
    p->direction = r.real(0, 360);
    (*p)[hp] = 1e12;  // never shot down: the sixty stay aloft
    planes.push_back(p);
  }
  w->set_drawing(false);
  std::vector<Instance*> standing;
  auto hold_bursts = [&] {
    standing = w->all_of(oFlak);  // oldest first: the newest are the guns' latest
    for (size_t i = static_cast<size_t>(bursts); i < standing.size(); ++i) w->remove(*standing[i]);
    add_bursts(bursts - static_cast<int>(standing.size()));
  };
  for (int i = 0; i < 10; ++i) {
    w->step();
    hold_bursts();
  }
  double held = 0;
  for (auto _ : state) {
    for (Instance* p : planes) p->direction += 1;
    w->step();
    state.PauseTiming();
    held += static_cast<double>(w->count(oFlak));
    hold_bursts();
    state.ResumeTiming();
  }
  // Standing after each frame, before the count was set right again.
  state.counters["bursts"] =
      held / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["instances"] = static_cast<double>(w->all_instances().size());
  state.counters["flags"] = static_cast<double>(w->count(oCaptureFlag) + w->count(oCaptureFlagUS));
  state.counters["garrison"] = static_cast<double>(w->count(oAiMarines));
}
BENCHMARK(BM_LargestBattleFrame)->Arg(0)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The argument's number of aircraft of one kind bunched round the carrier, flying
// circles there (a sortie forming up, a returning strike), far from most of the island
// guns: each gun's search for the nearest aircraft reaches across the map. At 48 of a
// kind the search goes by rings of the kind's grid instead of a scan.
void BM_PlanesBunchedByCarrier(benchmark::State& state) {
  auto w = largest_battle();
  Instance* cv = w->first(oCarrier);
  cv->speed = 0;  // hove to, so that the bunch stays by it however long the benchmark runs
  Random r(5);
  for (int i = 0; i < state.range(0); ++i) {
    const Point at = offset(cv->x, cv->y, r.real(0, 150), r.real(0, 360));
    Instance* p = w->spawn(oF4F, at.x, at.y, -5);
    p->speed = 3;
    p->direction = r.real(0, 360);
    (*p)[hp] = 1e12;
  }
  w->set_drawing(false);
  for (int i = 0; i < 10; ++i) w->step();
  for (auto _ : state) {
    w->for_each(oF4F, [](Instance& p) { p.direction += 1; });
    w->step();
  }
  state.counters["aa_guns"] =
      static_cast<double>(w->count(oAA_gun) + w->count(oAA_dualgun) + w->count(oAA_triplegun));
}
BENCHMARK(BM_PlanesBunchedByCarrier)->Arg(47)->Arg(48)->Arg(96)->Arg(200)->Unit(benchmark::kMicrosecond);

// The argument's number of flag points set up on the island pieces of the largest map
// (over the map's own), with marines ashore among them and aircraft overhead: every
// enemy marine looks for the marines each frame and for aircraft every 30 frames, every
// flag point for the units of the other side every 30.
void BM_FlagPointsWithMarinesAshore(benchmark::State& state) {
  auto w = largest_battle();
  Random r(11);
  const std::vector<Instance*> pieces = w->all_of(oIslandTerrain);
  for (int i = 0; i < state.range(0); ++i) {
    const Instance* p =
        pieces[static_cast<size_t>(r.irandom(0, static_cast<std::int64_t>(pieces.size()) - 1))];
    w->spawn(oAiMarineSpawn, p->x, p->y, 0);
  }
  // A squad ashore by one flag, strong enough to stand for the whole benchmark, and a
  // garrison by another.
  const std::vector<Instance*> flags = w->all_of(oCaptureFlag);
  for (const auto& [kind, flag] : {std::pair{oMarines, flags.front()}, {oMarineGarrison, flags.back()}})
    (*w->spawn(kind, flag->x + 20, flag->y, -2))[hp] = 1e12;
  for (int i = 0; i < 60; ++i) {
    Instance* p = w->spawn(oF4F, r.real(0, w->room_width()), r.real(0, w->room_height()), -5);
    p->speed = 3;
    p->direction = r.real(0, 360);
    (*p)[hp] = 1e12;
  }
  w->set_drawing(false);
  for (int i = 0; i < 10; ++i) w->step();
  for (auto _ : state) {
    w->for_each(oF4F, [](Instance& p) { p.direction += 1; });
    w->step();
  }
  state.counters["flags"] = static_cast<double>(w->count(oCaptureFlag) + w->count(oCaptureFlagUS));
  state.counters["garrison"] = static_cast<double>(w->count(oAiMarines));
}
BENCHMARK(BM_FlagPointsWithMarinesAshore)->Arg(0)->Arg(160)->Arg(640)->Unit(benchmark::kMicrosecond);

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
