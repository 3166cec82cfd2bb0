// A whole battle frame of the real game on the largest map ("Large", "Lots" of
// islands, "Huge" islands), with the carrier under way and a growing number of
// standing flak bursts that sixty aircraft fly through.
#include <benchmark/benchmark.h>

#include <memory>

#include "game.h"
#include "names.h"
#include "runtime/world.h"

using namespace mv;

namespace {

Registry& registry() {
  static Registry reg = [] {
    Registry r;
    register_game(r);
    return r;
  }();
  return reg;
}

std::unique_ptr<World> largest_battle() {
  auto w = std::make_unique<World>(registry(), WorldOptions{7, true, nullptr, nullptr});
  w->start(kFirstRoom);
  for (auto [k, v] : {std::pair{"mapsize", "Large"}, {"islands", "Lots"}, {"islandsize", "Huge"},
                      {"warships", "Lots"}, {"airstrikes", "Lots"}})
    w->set_global(k, std::string(v));
  w->go_to_room("rMapLarge");
  w->apply_pending();
  for (Instance* b : w->all_of(oMissionStart)) w->remove(*b);
  Instance* cv = w->spawn(oCarrier, 160, w->room_height() / 2, 0);
  cv->speed = 1;
  return w;
}

void BM_BuildLargestMap(benchmark::State& state) {
  for (auto _ : state) {
    auto w = std::make_unique<World>(registry(), WorldOptions{7, true, nullptr, nullptr});
    w->start(kFirstRoom);
    for (auto [k, v] : {std::pair{"mapsize", "Large"}, {"islands", "Lots"}, {"islandsize", "Huge"}})
      w->set_global(k, std::string(v));
    w->go_to_room("rMapLarge");
    w->apply_pending();  // the map is built here, in the room's creation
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
  for (int i = 0; i < bursts; ++i) w->spawn(oFlak, r.real(0, w->room_width()), r.real(0, w->room_height()), 0);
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
  const double vw = 2880, vh = 1620;
  double best_x = 0, best_y = 0;
  size_t best = 0;
  for (double y = 0; y + vh <= w->room_height(); y += 200)
    for (double x = 0; x + vw <= w->room_width(); x += 200) {
      size_t n = 0;
      for (Instance* p : w->all_instances())
        if (p->x >= x && p->x < x + vw && p->y >= y && p->y < y + vh) ++n;
      if (n > best) best = n, best_x = x, best_y = y;
    }
  View& v = w->view(0);
  v.x = best_x;
  v.y = best_y;
  v.w = vw;
  v.h = vh;
  v.follow = kNoInstance;
  for (auto _ : state) w->step();
  state.counters["in_view"] = static_cast<double>(best);
}
BENCHMARK(BM_WidestViewOverDensestIslands)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
