// Speed of the runtime under battle-sized loads: spawning, the decoration switching
// of a battle frame, the contact pass of aircraft among flak bursts, point tests
// against island terrain.
#include <benchmark/benchmark.h>

#include <memory>

#include "runtime/world.h"

using namespace mv;

namespace {

const SpriteRef sDeco{"bDeco"};        // palm-sized, 24 x 24
const SpriteRef sTerrain{"bTerrain"};  // 128 x 128
const SpriteRef sPlane{"bPlane"};      // 32 x 32
const SpriteRef sBurst{"bBurst"};      // 24 x 24
const KindRef kDecos[6] = {KindRef{"bCloud"},   KindRef{"bPalm"},  KindRef{"bGrass"},
                           KindRef{"bSeaoats"}, KindRef{"bRocks"}, KindRef{"bShoreWaves"}};
const KindRef kTerrain{"bIslandTerrain"};
const KindRef kPlane{"bPlane"};
const KindRef kBurst{"bBurst"};
const KindRef kSwitcher{"bController"};
const Field fHits{"hits"};

SpriteBook& book() {
  static SpriteBook b = [] {
    SpriteBook s;
    s.add(sDeco, {1, 24, 24, 12, 12, true});
    s.add(sTerrain, {1, 128, 128, 64, 64, true});
    s.add(sPlane, {3, 32, 32, 16, 16, true});
    s.add(sBurst, {1, 24, 24, 12, 12, true});
    return s;
  }();
  return b;
}

// Counts draw calls and does nothing else: drawing's own cost without a screen.
class CountingRenderer final : public Renderer {
 public:
  long calls = 0;
  void begin_frame(Color) override {}
  void begin_view(const Rect&, const Rect&) override {}
  void begin_gui() override {}
  void end_frame() override {}
  void sprite(SpriteRef, int, double, double, double, double, double, Color, double) override { ++calls; }
  void rect(const Rect&, Color, double, bool) override {}
  void round_rect(const Rect&, double, Color, double, bool) override {}
  void line(double, double, double, double, double, Color, double) override {}
  void circle(double, double, double, Color, double, bool) override {}
  void text(Font, double, double, std::string_view, Color, double, Align, double) override {}
};

struct Bed {
  Registry reg;
  std::unique_ptr<World> w;
  Bed() {
    reg.room({"rBench", 9600, 6400, {0, 0, 0}, nullptr, {}});
    reg.kind(kSwitcher).on_frame([](World& world, Instance&) {
      for (KindRef k : kDecos) world.switch_off(k);
      const Rect view = world.view(0).world_rect();
      for (KindRef k : kDecos) world.switch_on_region(k, view);
    });
    for (KindRef k : kDecos) reg.kind(k).sprite(sDeco).stationary();
    reg.kind(kTerrain).sprite(sTerrain).stationary();
    reg.kind(kBurst).sprite(sBurst).stationary();
    reg.kind(kPlane).sprite(sPlane).on_contact(kBurst,
                                               [](World&, Instance& self, Instance&) { self[fHits] += 1; });
    WorldOptions o;
    o.seed = 1;
    o.seed_fixed = true;
    o.sprites = &book();
    w = std::make_unique<World>(reg, o);
    w->start("rBench");
  }
};

void BM_Spawn60000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto bed = std::make_unique<Bed>();
    Random& r = bed->w->random();
    state.ResumeTiming();
    for (int i = 0; i < 60000; ++i) bed->w->spawn(kDecos[i % 6], r.real(0, 9600), r.real(0, 6400), 0);
    state.PauseTiming();
    bed.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Spawn60000)->Unit(benchmark::kMillisecond);

// 50,000 decorations over a large room, a 2560 x 1440 view holding about 3,000 of
// them; each frame the controller switches all off and those in view on again.
void decoration_frame(benchmark::State& state, bool drawing) {
  Bed bed;
  World& w = *bed.w;
  Random& r = w.random();
  for (int i = 0; i < 50000; ++i) w.spawn(kDecos[i % 6], r.real(0, 9600), r.real(0, 6400), 0);
  w.spawn(kSwitcher, 0, 0);
  View& v = w.view(0);
  v.x = 4000;
  v.y = 3000;
  v.w = 2560;
  v.h = 1440;
  CountingRenderer counting;
  if (drawing) w.set_renderer(&counting);
  w.step();
  for (auto _ : state) w.step();
  state.counters["switched_on"] =
      static_cast<double>(w.count(kDecos[0]) + w.count(kDecos[1]) + w.count(kDecos[2]) + w.count(kDecos[3]) +
                          w.count(kDecos[4]) + w.count(kDecos[5]));
  if (drawing) state.counters["drawn"] = static_cast<double>(counting.calls) / (state.iterations() + 1);
}
void BM_DecorationFrame(benchmark::State& state) { decoration_frame(state, false); }
void BM_DecorationFrameDrawn(benchmark::State& state) { decoration_frame(state, true); }
BENCHMARK(BM_DecorationFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecorationFrameDrawn)->Unit(benchmark::kMillisecond);

// 60 aircraft flying among 5,000 standing flak bursts: one whole frame, of which
// the contact pass is nearly all.
void BM_AircraftAmongBursts(benchmark::State& state) {
  Bed bed;
  World& w = *bed.w;
  Random& r = w.random();
  for (int i = 0; i < 5000; ++i) w.spawn(kBurst, r.real(2000, 6000), r.real(1500, 4500), 0);
  for (int i = 0; i < 60; ++i) {
    Instance* p = w.spawn(kPlane, r.real(2000, 6000), r.real(1500, 4500), 0);
    p->speed = 3;
    p->direction = r.real(0, 360);
  }
  w.step();
  for (auto _ : state) w.step();
}
BENCHMARK(BM_AircraftAmongBursts)->Unit(benchmark::kMicrosecond);

// Point tests against 1,200 terrain pieces (30 islands of 40 pieces).
void BM_PointTestTerrain(benchmark::State& state) {
  Bed bed;
  World& w = *bed.w;
  Random& r = w.random();
  for (int island = 0; island < 30; ++island) {
    const double cx = r.real(600, 9000), cy = r.real(600, 5800);
    for (int piece = 0; piece < 40; ++piece)
      w.spawn(kTerrain, cx + r.real(-400, 400), cy + r.real(-400, 400), 0);
  }
  w.step();
  std::vector<Point> pts;
  for (int i = 0; i < 4096; ++i) pts.push_back({r.real(0, 9600), r.real(0, 6400)});
  size_t i = 0;
  long hits = 0;
  for (auto _ : state) {
    const Point& p = pts[i++ & 4095];
    hits += w.point_test(kTerrain, p.x, p.y);
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PointTestTerrain)->Unit(benchmark::kMicrosecond);

}  // namespace
