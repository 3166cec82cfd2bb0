// SPDX-License-Identifier: GPL-3.0-or-later
// The tutorial's cost: a frame of the practice ground with the box shown, and a press
// of T, Y or F12 while the box is hidden (the box is then found among every instance by
// its id) as the number of instances in the room grows.
#include <benchmark/benchmark.h>

#include <memory>

#include "largest_map.h"
#include "tutorial/tutorial.h"

using namespace mv;

namespace {

std::unique_ptr<World> practice_ground() {
  auto w = std::make_unique<World>(bench::game_registry(), WorldOptions{7, true, nullptr, nullptr});
  w->start(kFirstRoom);
  w->go_to_room("rTutorial");
  w->apply_pending();
  for (int i = 0; i < 20; ++i) w->step();  // the box has come, the enemy is held back
  w->set_drawing(false);
  return w;
}

void BM_TutorialFrame(benchmark::State& state) {
  auto w = practice_ground();
  for (auto _ : state) w->step();
}
BENCHMARK(BM_TutorialFrame)->Unit(benchmark::kMicrosecond);

// Pairs of frames, F12 pressed in the first and let go in the second, so the box is
// hidden and shown by turns, among the argument's number of extra sea oats (still
// decorations, the most numerous kind). BM_TutorialFrame is the cost of a frame alone.
void BM_TutorialHiddenBoxPress(benchmark::State& state) {
  auto w = practice_ground();
  for (int i = 0; i < state.range(0); ++i) w->spawn(oSeaoats, 100 + (i % 3000), 100 + (i / 3000) % 2200, 0);
  for (auto _ : state) {
    w->input().set_key(Key::F12, true);
    w->step();
    w->input().set_key(Key::F12, false);
    w->step();
  }
  state.counters["instances"] = static_cast<double>(w->all_instances().size());
}
BENCHMARK(BM_TutorialHiddenBoxPress)->Arg(0)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
