// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of drawing a busy battle screen: 10,000 visible sprites (hulls, planes, palms,
// wave marks; turned, scaled, tinted, some faded) in a 1280 x 720 window, with a HUD
// of text and panels on the GUI layer, through the platform's batched renderer.
//
// With a display (for instance Xvfb :99 and DISPLAY=:99) it draws in a real window
// with the renderer SDL picks (SDL_RENDER_DRIVER=opengl for OpenGL); without one it
// draws with SDL's software renderer into a picture.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>

#include "common/fields.h"
#include "largest_map.h"
#include "platform/sdl_renderer.h"

using namespace mv;

namespace {

const SpriteRef kSprites[4] = {SpriteRef{"bdHull"}, SpriteRef{"bdPlane"}, SpriteRef{"bdPalm"},
                               SpriteRef{"bdWave"}};

std::string_view svg(std::string_view name) {
  if (name == "bdHull")
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="56" height="16">)"
           R"(<path d="M2 8 Q10 1 30 1 L48 2 Q55 8 48 14 L30 15 Q10 15 2 8 Z" fill="#7b8794" stroke="#1d232a" stroke-width="1.5"/>)"
           R"(<rect x="22" y="5" width="10" height="6" fill="#4a525c"/><circle cx="40" cy="8" r="2.5" fill="#2c323a"/></svg>)";
  if (name == "bdPlane")
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="28" height="28" data-frames="1">)"
           R"(<path d="M14 2 L16 10 L27 13 L27 16 L16 16 L15 24 L19 26 L9 26 L13 24 L12 16 L1 16 L1 13 L12 10 Z" fill="#55657a" stroke="#20262e"/>)"
           R"(<circle cx="8" cy="14" r="1.6" fill="#fff"/><circle cx="20" cy="14" r="1.6" fill="#fff"/></svg>)";
  if (name == "bdPalm")
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="22" height="22">)"
           R"(<path d="M11 11 L2 6 M11 11 L20 5 M11 11 L4 19 M11 11 L19 18 M11 11 L11 1" stroke="#2f7d32" stroke-width="3.5" stroke-linecap="round"/>)"
           R"(<circle cx="11" cy="11" r="2.5" fill="#6d4c2f"/></svg>)";
  if (name == "bdWave")
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="18" height="6">)"
           R"(<path d="M1 5 Q5 0 9 4 Q13 0 17 5" stroke="#cfe8f0" stroke-width="1.5" fill="none"/></svg>)";
  return {};
}

struct Target {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::string name;

  Target() {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
      window = SDL_CreateWindow("Marovant drawing benchmark", 0, 0, 1280, 720, SDL_WINDOW_SHOWN);
    if (window) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!sdl) {
      surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
      sdl = SDL_CreateSoftwareRenderer(surface);
    }
    SDL_RendererInfo info{};
    if (sdl && SDL_GetRendererInfo(sdl, &info) == 0) {
      name = info.name;
      name += window ? std::string(" on ") + SDL_GetCurrentVideoDriver() : std::string(", no window");
    }
  }
  ~Target() {
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

// Processor time of the whole process (the driver's threads too), in milliseconds: what
// a machine with fewer cores would have to spend on a frame.
double process_ms() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

struct Thing {
  int sprite;
  double x, y, scale, angle, alpha;
  Color tint;
};

void BM_DrawSprites(benchmark::State& state) {
  Target target;
  if (!target.sdl) {
    state.SkipWithError("no renderer");
    return;
  }
  SpriteBook none;
  auto r = std::make_unique<platform::SdlRenderer>(target.sdl, &none);
  r->set_sprite_source(svg);
  r->set_presents(target.window != nullptr);

  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<Thing> things(static_cast<size_t>(state.range(0)));
  for (auto& t : things) {
    t.sprite = static_cast<int>(u(rng) * 4) % 4;
    t.x = u(rng) * 1280;
    t.y = u(rng) * 720;
    t.scale = 0.8 + 0.4 * u(rng);
    t.angle = u(rng) * 360;
    t.alpha = u(rng) < 0.2 ? 0.6 : 1.0;
    t.tint = u(rng) < 0.1 ? Color{255, 180, 180} : kWhite;
  }
  const Rect world{0, 0, 1280, 720};
  const Rect port{0, 0, 1, 1};
  Uint32 pixel = 0;
  const SDL_Rect one{0, 0, 1, 1};
  const auto frame = [&] {
    r->begin_frame(Color{18, 78, 102});
    r->begin_view(world, port);
    for (const auto& t : things)
      r->sprite(kSprites[t.sprite], 0, t.x, t.y, t.scale, t.scale, t.angle, t.tint, t.alpha);
    r->begin_gui();
    r->round_rect(Rect{0, 0, 800, 48}, 6, Color{20, 30, 40}, 0.7);
    for (int i = 0; i < 8; ++i) {
      r->text(Font::Font1, 10 + i * 98, 8, "HP 100", kWhite, 1);
      r->text(Font::Font2, 10 + i * 98, 26, "Planes 12", Color{255, 230, 120}, 1);
      r->round_rect(Rect{10.0 + i * 98, 400, 74.0 + i * 98, 440}, 8, Color{40, 50, 60}, 0.5);
    }
    r->end_frame();
    // Waits for the drawing to finish, as showing the frame does in the game.
    SDL_RenderReadPixels(target.sdl, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  };
  frame();  // rasterises the sprites and glyphs once
  for (auto _ : state) frame();
  state.SetLabel(target.name);
  state.counters["batches"] = r->stats().batches;
  state.counters["quads"] = r->stats().quads;
  benchmark::DoNotOptimize(pixel);
}
BENCHMARK(BM_DrawSprites)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The largest map ("Large", "Lots" of islands, "Huge" islands) with the carrier's HUD,
// its widest view over the densest stretch, drawn by the game's own frame through the
// platform's renderer, every sprite already rasterised at its size.
struct DrawnLargestBattle {
  Target target;
  std::unique_ptr<World> w;
  std::unique_ptr<platform::SdlRenderer> r;
  size_t in_view = 0;
  Uint32 pixel = 0;

  // With `first_frames` false nothing is drawn yet (no sprite made at any size).
  explicit DrawnLargestBattle(bool pictures, bool first_frames = true) {
    if (!target.sdl) return;
    w = bench::largest_battle();
    w->layout() = ScreenLayout{1280, 720};
    in_view = bench::widest_view_over_densest(*w);
    r = std::make_unique<platform::SdlRenderer>(target.sdl);
    r->set_presents(target.window != nullptr);
    r->set_keeps_pictures(pictures);
    w->set_renderer(r.get());
    if (first_frames) settle();
  }
  // A few frames, then on until the surf is shown from its pictures: a zoom's first
  // frames draw it directly while they make them, a share a frame.
  void settle() {
    StillGround* surf = w->pulsing_pictures(oShoreWaves);
    if (surf) surf->take_drawn_count();
    for (int i = 0; i < 3 || (surf && i < 60 && surf->take_drawn_count() == 0); ++i) frame();
  }
  // One frame, waited for as showing it waits in the game.
  void frame() {
    w->step();
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(target.sdl, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  }
};

// With argument 1 the still ground comes from kept pictures, as in the game; with 0 every
// instance is drawn every frame. With 2, as 1 with a battle in the view: twelve warships,
// forty aircraft and three hundred standing flak bursts.
void BM_DrawWidestViewOfLargestMap(benchmark::State& state) {
  DrawnLargestBattle b(state.range(0) != 0);
  if (!b.w) {
    state.SkipWithError("no renderer");
    return;
  }
  if (state.range(0) == 2) {
    World& w = *b.w;
    const Rect v = w.view(0).world_rect();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0, 1);
    const auto somewhere = [&] {
      const double x = v.x1 + v.w() * u(rng);
      const double y = v.y1 + v.h() * u(rng);
      return Point{x, y};
    };
    const KindRef ships[] = {oDD, oDD, oAi_CL, oAi_BB};
    for (int i = 0; i < 12; ++i) {
      const Point p = somewhere();
      w.spawn(ships[i % 4], p.x, p.y, 0);
    }
    const KindRef planes[] = {oZero, oG4M, oF4F};
    for (int i = 0; i < 40; ++i) {
      const Point p = somewhere();
      w.spawn(planes[i % 3], p.x, p.y, -5);
    }
    for (int i = 0; i < 300; ++i) {
      const Point p = somewhere();
      w.spawn(oFlak, p.x, p.y, -6);
    }
    b.settle();
  }
  const double cpu0 = process_ms();
  for (auto _ : state) b.frame();
  state.counters["all_threads_ms"] = (process_ms() - cpu0) / static_cast<double>(state.iterations());
  state.SetLabel(b.target.name);
  state.counters["in_view"] = static_cast<double>(b.in_view);
  state.counters["quads"] = b.r->stats().quads;
  state.counters["batches"] = b.r->stats().batches;
  state.counters["pictures"] = b.w->ground().pictures();
  benchmark::DoNotOptimize(b.pixel);
}
BENCHMARK(BM_DrawWidestViewOfLargestMap)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same frame with the map view shown over it (drawn from the kept pictures of the
// ground at the map's own scale, and the HUD's marks). "first_ms" is the frame the map
// first shows, when its pictures are made.
void BM_DrawWidestViewWithMap(benchmark::State& state) {
  DrawnLargestBattle b(true);
  if (!b.w) {
    state.SkipWithError("no renderer");
    return;
  }
  b.w->map_view().shown = true;
  const auto t0 = std::chrono::steady_clock::now();
  b.frame();
  const double first =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  for (int i = 0; i < 3; ++i) b.frame();
  for (auto _ : state) b.frame();
  state.SetLabel(b.target.name);
  state.counters["first_ms"] = first;
  state.counters["quads"] = b.r->stats().quads;
  state.counters["pictures"] = b.w->ground().pictures();
  benchmark::DoNotOptimize(b.pixel);
}
BENCHMARK(BM_DrawWidestViewWithMap)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame after a zoom to that view: the kept pictures of the ground in sight are made.
void BM_DrawWidestViewAfterZoom(benchmark::State& state) {
  DrawnLargestBattle b(true);
  if (!b.w) {
    state.SkipWithError("no renderer");
    return;
  }
  double slowest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.w->ground().clear(b.r.get());
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    b.frame();
    slowest = std::max(
        slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.SetLabel(b.target.name);
  state.counters["slowest_ms"] = slowest;
  state.counters["pictures"] = b.w->ground().pictures();
  benchmark::DoNotOptimize(b.pixel);
}
BENCHMARK(BM_DrawWidestViewAfterZoom)->Unit(benchmark::kMillisecond)->UseRealTime();

// A zoom from the third view (1800 units wide) to the widest (2880) over the densest
// stretch of the largest map, as the game's zoom key does it, sprites made in the
// background as on the desktop. With argument 1 the widest view is marked as the next
// zoom, so that its sprites and ground are made ahead; with 0 nothing is. "first_ms" is
// the frame after the press, "slowest_ms" the slowest of it and the next 60.
void BM_DrawZoomToWidest(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    DrawnLargestBattle b(true, false);
    if (!b.w) {
      state.SkipWithError("no renderer");
      return;
    }
    World& w = *b.w;
    b.r->set_background_sprites(true);
    const Rect densest = w.view(0).world_rect();
    const double widths[kViewCount] = {800, 1200, 1800, 2880};
    for (int n = 0; n < kViewCount; ++n) {
      View& v = w.view(n);
      v = View{};
      v.w = widths[n];
      v.h = widths[n] * 9 / 16;
      v.x = (densest.x1 + densest.x2 - v.w) / 2;
      v.y = (densest.y1 + densest.y2 - v.h) / 2;
      v.shown = n == 2;
      v.ahead = n == 3 && state.range(0) != 0;
    }
    for (int i = 0; i < 150; ++i) b.frame();
    state.ResumeTiming();
    w.view(2).shown = false;
    w.view(3).shown = true;
    w.view(3).ahead = false;
    w.view(0).ahead = state.range(0) != 0;
    double first = 0, slowest = 0;
    w.ground().take_made_count();
    for (int i = 0; i < 61; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      b.frame();
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      if (i == 0) {
        first = ms;
        state.counters["made_first"] = w.ground().take_made_count();
      }
      slowest = std::max(slowest, ms);
    }
    state.counters["first_ms"] = first;
    state.counters["slowest_ms"] = slowest;
    state.counters["pictures"] = w.ground().pictures();
    state.SetLabel(b.target.name);
  }
}
BENCHMARK(BM_DrawZoomToWidest)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// A fight seen up close and from the widest view (the first argument, the view's width:
// 800 or 2880): the carrier and a number of destroyers (the second) burning at under half
// their hp, six smoke plumes of wrecks, and every frame the hit smoke, blasts and flak of
// a busy battle.
void BM_DrawBurningFight(benchmark::State& state) {
  DrawnLargestBattle b(true);
  if (!b.w) {
    state.SkipWithError("no renderer");
    return;
  }
  World& w = *b.w;
  const double vw = static_cast<double>(state.range(0)), vh = vw * 9 / 16;
  const double cx = 900, cy = w.room_height() / 2;
  w.view(0) = View{true, cx - vw / 2, cy - vh / 2, vw, vh};
  Instance* cv = w.first(oCarrier);
  cv->x = cx;
  cv->y = cy;
  cv->speed = 0;
  std::vector<InstanceId> burning{cv->id};
  const auto ships = static_cast<int>(state.range(1));
  for (int i = 0; i < ships; ++i) {
    Instance* dd = w.spawn(oDD, cx - 300 + 200 * (i % 4), cy + (i % 2 ? 150 : -150) + 100 * (i / 4 - 2), 0);
    burning.push_back(dd->id);
  }
  int n = 0;
  const auto fight = [&] {
    for (InstanceId id : burning)
      if (Instance* p = w.find(id)) (*p)[hp] = std::min(p->get(hp), 45.0);
    if (Instance* c = w.find(burning[0])) (*c)[hp] = 240;
    if (n % 250 == 0)
      for (int i = 0; i < 6; ++i) w.spawn(oLargeSmokeUp, cx - 350 + 140 * i, cy + 60 * (i % 3 - 1), -1);
    const double px = cx - 300 + (n * 37) % 600, py = cy - 150 + (n * 53) % 300;
    w.effect(EffectType::Smoke, EffectSize::Small, px, py, Color{128, 128, 128});
    if (n % 6 == 0) w.effect(EffectType::Explosion, EffectSize::Small, px, py, Color{255, 140, 32});
    if (n % 10 == 0) w.effect(EffectType::Smoke, EffectSize::Large, px, py, kBlack);
    ++n;
  };
  for (int i = 0; i < 120; ++i) {
    fight();
    b.frame();
  }
  for (auto _ : state) {
    fight();
    b.frame();
  }
  state.SetLabel(b.target.name);
  state.counters["quads"] = b.r->stats().quads;
  state.counters["particles"] = static_cast<double>(w.effects().size());
  benchmark::DoNotOptimize(b.pixel);
}
BENCHMARK(BM_DrawBurningFight)
    ->Args({800, 4})
    ->Args({800, 16})
    ->Args({2880, 4})
    ->Args({2880, 16})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
