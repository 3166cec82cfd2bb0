// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the runtime under battle-sized loads: spawning, the decoration switching
// of a battle frame, the contact pass of aircraft among flak bursts, point tests
// against island terrain.
#include <benchmark/benchmark.h>

#include <memory>

#include "assets/embedded.h"
#include "runtime/world.h"

using namespace mv;

namespace {

const SpriteRef sDeco{"bDeco"};                 // palm-sized, 24 x 24
const SpriteRef sTerrain{"bTerrain"};           // 128 x 128
const SpriteRef sOutlined{"bOutlinedTerrain"};  // 128 x 128 with the island piece's outline
const SpriteRef sPlane{"bPlane"};               // 32 x 32
const SpriteRef sBurst{"bBurst"};               // 24 x 24
const KindRef kDecos[6] = {KindRef{"bCloud"},   KindRef{"bPalm"},  KindRef{"bGrass"},
                           KindRef{"bSeaoats"}, KindRef{"bRocks"}, KindRef{"bShoreWaves"}};
const KindRef kTerrain{"bIslandTerrain"};
const KindRef kOutlined{"bOutlinedIslandTerrain"};
const KindRef kHull{"bHull"};
const KindRef kPlane{"bPlane"};
const KindRef kBurst{"bBurst"};
const KindRef kSwitcher{"bController"};
const Field fHits{"hits"};

SpriteBook& book() {
  static SpriteBook b = [] {
    SpriteBook s;
    s.add(sDeco, {1, 24, 24, 12, 12, true});
    s.add(sTerrain, {1, 128, 128, 64, 64, true});
    s.add(sOutlined, {3, 128, 128, 64, 64, true});
    const assets::EmbeddedFile* island = assets::find_sprite_file("sIslandTerrain");
    s.set_outline(sOutlined, assets::read_sprite_outline(std::string_view(island->data, island->size)));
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
    reg.kind(kOutlined).sprite(sOutlined).stationary();
    reg.kind(kHull).sprite(sDeco);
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

// 1,200 terrain pieces (30 islands of 40 pieces) as the map lays them: turned and
// scaled, boxes alone (argument 0) or with the island piece's outline (1).
KindRef lay_islands(World& w, bool outlined) {
  const KindRef kind = outlined ? kOutlined : kTerrain;
  Random& r = w.random();
  for (int island = 0; island < 30; ++island) {
    const double cx = r.real(600, 9000), cy = r.real(600, 5800);
    for (int piece = 0; piece < 40; ++piece) {
      const double x = r.real(-400, 400), y = r.real(-400, 400);
      Instance* p = w.spawn(kind, cx + x, cy + y, 0);
      p->frame = static_cast<double>(r.irandom(0, 2));
      p->angle = r.real(0, 360);
      p->xscale = p->yscale = r.real(1, 2);
    }
  }
  w.step();
  return kind;
}

// Point tests against the pieces (a landing craft's landing check, a blast meeting land).
void BM_PointTestTerrain(benchmark::State& state) {
  Bed bed;
  World& w = *bed.w;
  const KindRef kind = lay_islands(w, state.range(0) != 0);
  Random& r = w.random();
  std::vector<Point> pts;
  for (int i = 0; i < 4096; ++i) {
    const double x = r.real(0, 9600);
    pts.push_back({x, r.real(0, 6400)});
  }
  size_t i = 0;
  long hits = 0;
  for (auto _ : state) {
    const Point& p = pts[i++ & 4095];
    hits += w.point_test(kind, p.x, p.y);
  }
  state.counters["hit"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PointTestTerrain)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Free tests of a 24 x 24 hull against the pieces, near the islands (a ship steering
// along a coast tries two such places for every heading it considers).
void BM_PlaceFreeByTerrain(benchmark::State& state) {
  Bed bed;
  World& w = *bed.w;
  const KindRef kind = lay_islands(w, state.range(0) != 0);
  Instance* hull = w.spawn(kHull, 0, 0, 0);
  Random& r = w.random();
  const std::vector<Instance*> pieces = w.all_of(kind);
  std::vector<Point> pts;
  for (int i = 0; i < 4096; ++i) {
    const Instance* p =
        pieces[static_cast<size_t>(r.irandom(0, static_cast<std::int64_t>(pieces.size()) - 1))];
    const Point at = offset(p->x, p->y, r.real(0, 300), r.real(0, 360));
    pts.push_back(at);
  }
  size_t i = 0;
  long blocked = 0;
  for (auto _ : state) {
    const Point& p = pts[i++ & 4095];
    blocked += w.overlap_at(*hull, p.x, p.y, kind) != nullptr;
  }
  state.counters["blocked"] = static_cast<double>(blocked) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlaceFreeByTerrain)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
