// SPDX-License-Identifier: GPL-3.0-or-later
// Ships finding their way on the largest map with "Huge" islands: laying the chart of
// its sea, a route field across the whole map made from nothing, and the frames a route
// takes within the budget of cells a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "largest_map.h"

using namespace mv;

namespace {

std::vector<SeaChart::Body> land_of(World& w) {
  std::vector<SeaChart::Body> land;
  for (Instance* p : w.all_of(oIslandTerrain))
    land.push_back({w.bbox(*p), [&w, p](const Rect& cell) { return w.outline_meets(*p, cell); }});
  return land;
}

void BM_LayTheChartOfTheLargestMap(benchmark::State& state) {
  auto w = bench::largest_map();
  const std::vector<SeaChart::Body> land = land_of(*w);
  SeaChart chart;
  for (auto _ : state) {
    chart.lay(w->room_width(), w->room_height(), land);
    benchmark::DoNotOptimize(chart.clearance(0));
  }
  int open = 0;
  for (int c = 0; c < chart.cells(); ++c) open += chart.open(c, SeaChart::need_for(86.5));
  state.counters["cells"] = chart.cells();
  state.counters["land_pieces"] = static_cast<double>(land.size());
  state.counters["open_to_a_battleship"] = open;
}
BENCHMARK(BM_LayTheChartOfTheLargestMap)->Unit(benchmark::kMillisecond);

// A battleship's route field from a far corner of the map to the other, made afresh
// each time: the whole budgeted work of one route, and the frames it is spread over.
void BM_RouteAcrossTheLargestMap(benchmark::State& state) {
  auto w = bench::largest_map();
  SeaChart& chart = w->chart();
  const int need = SeaChart::need_for(86.5);  // a battleship
  // Goals in open water along the far side of the map, one after another, so that each
  // route is made from nothing (the chart keeps a few).
  std::vector<int> goals;
  for (double y = 200; y < w->room_height() - 200 && goals.size() < 64; y += 90) {
    const int c = chart.cell_of(w->room_width() - 300, y);
    if (chart.open(c, need)) goals.push_back(c);
  }
  std::uint64_t frame = 0;
  size_t next = 0;
  int frames_taken = 0, routes = 0;
  for (auto _ : state) {
    const int goal = goals[next++ % goals.size()];
    ++routes;
    while (!chart.field(goal, need, 0, ++frame)) ++frames_taken;
    ++frames_taken;
  }
  state.counters["frames_a_route"] = static_cast<double>(frames_taken) / routes;
  state.counters["most_cells_a_frame"] = chart.counts().most_cells_a_frame;
  state.counters["cells"] = chart.cells();
}
BENCHMARK(BM_RouteAcrossTheLargestMap)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Ninety-six landing ships come in at once all over the largest map, each bound for a
// flag point of its own choosing among forty, so that dozens of routes are wanted in
// the same frames: the frames they are made over, and the slowest of them.
void BM_NinetySixLandingShipsRoutingAtOnce(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto w = bench::largest_battle();
    w->set_drawing(false);
    // As in a battle, the chart is laid and its waters found long before ships arrive.
    for (int f = 0; f < 30; ++f) w->step();
    Random r(5);
    for (int i = 0; i < 96;) {
      const double x = r.real(0, w->room_width()), y = r.real(0, w->room_height());
      if (Instance* ship = w->spawn(oLandingShip, x, y, 0); ship && !ship->removed()) ++i;
    }
    const std::uint64_t fields_before = w->chart().counts().fields_made;
    state.ResumeTiming();
    double slowest = 0, total = 0;
    constexpr int kFrames = 600;
    for (int f = 0; f < kFrames; ++f) {
      const auto t0 = std::chrono::steady_clock::now();
      w->step();
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      slowest = std::max(slowest, ms);
      total += ms;
    }
    state.counters["slowest_frame_ms"] = slowest;
    state.counters["mean_frame_ms"] = total / kFrames;
    state.counters["routes_made"] = static_cast<double>(w->chart().counts().fields_made - fields_before);
    state.counters["most_cells_a_frame"] = w->chart().counts().most_cells_a_frame;
  }
}
BENCHMARK(BM_NinetySixLandingShipsRoutingAtOnce)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
