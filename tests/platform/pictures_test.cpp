// SPDX-License-Identifier: GPL-3.0-or-later
// The still ground and the sea drawn from kept pictures look as they do drawn thing by thing:
// a "Medium" map with "Huge" islands, drawn both ways at every zoom by SDL's OpenGL
// renderer and by its software one, compared pixel by pixel. OpenGL needs a display
// (the test command runs it under Xvfb) and is skipped without one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "platform/sdl_renderer.h"

namespace {

using namespace mv;

struct GlWindow {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  // OpenGL in a hidden window, or SDL's software renderer drawing into a surface.
  explicit GlWindow(bool software = false) {
    if (software) {
      surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
      if (surface) sdl = SDL_CreateSoftwareRenderer(surface);
      return;
    }
    if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window =
        SDL_CreateWindow("Marovant pictures test", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (window) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  }
  ~GlWindow() {
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
    if (window) {
      SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  }
};

std::vector<Uint32> frame_of(World& w, platform::SdlRenderer& r) {
  r.capture_next_frame();
  w.redraw();
  const SDL_Surface* s = r.captured();
  std::vector<Uint32> px;
  if (!s) return px;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    px.insert(px.end(), row, row + s->w);
  }
  return px;
}

// Pixels of two frames that differ by more than three levels in any channel, and the
// largest difference.
std::pair<int, int> differences(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
  int off = 0, worst = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    int d = 0;
    for (int shift : {0, 8, 16})
      d = std::max(
          d, std::abs(static_cast<int>((a[i] >> shift) & 0xff) - static_cast<int>((b[i] >> shift) & 0xff)));
    worst = std::max(worst, d);
    off += d > 3;
  }
  return {off, worst};
}

// A "Medium" map with "Lots" of "Huge" islands, drawn by SDL's OpenGL renderer in a
// hidden window (skipped, or failed when the test command requires it, without one),
// or by its software renderer.
struct GlBattle {
  GlWindow gl;
  std::unique_ptr<platform::SdlRenderer> r;
  mvtest::Game g{5};
  World* w = nullptr;
  const Instance* island = nullptr;
  std::string missing;

  explicit GlBattle(bool software = false) : gl(software) {
    // The test command runs this under Xvfb and asks for it not to be skipped.
    if (!gl.sdl) {
      missing = "no display with an accelerated renderer";
      return;
    }
    r = std::make_unique<platform::SdlRenderer>(gl.sdl);
    if (!r->keeps_pictures()) {
      missing = "this renderer keeps no pictures";
      return;
    }
    r->set_background_sprites(false);
    r->set_presents(false);
    w = &g.launch();
    for (auto [k, v] : {std::pair{"islands", "Lots"}, {"islandsize", "Huge"}})
      w->set_global(k, std::string(v));
    w->go_to_room("rMapMedium");
    w->apply_pending();
    w->layout() = ScreenLayout{1280, 720};
    w->set_renderer(r.get());
    island = w->first(oIsland);
  }
  // Off the pixel grid on purpose.
  void look_at(double width) {
    w->view(0) =
        View{true, island->x - width / 2 + 0.37, island->y - width * 9 / 32 + 0.61, width, width * 9 / 16};
  }
};

#define SKIP_WITHOUT_GL(b)                                         \
  if (!(b).missing.empty()) {                                      \
    if (std::getenv("MAROVANT_REQUIRE_GL")) FAIL() << (b).missing; \
    GTEST_SKIP() << (b).missing;                                   \
  }

class StillGround : public ::testing::TestWithParam<bool> {};
class Surf : public ::testing::TestWithParam<bool> {};

TEST_P(StillGround, LooksTheSameFromPictures) {
  GlBattle b(GetParam());
  SKIP_WITHOUT_GL(b);
  World& w = *b.w;
  platform::SdlRenderer& r = *b.r;
  const Instance* island = b.island;
  ASSERT_NE(island, nullptr);
  // Wave marks laid across the island at the depths of the sand, between the sea oats
  // and the grass, and among the land targets, so that stretches are cut into runs.
  const double depths[] = {1, 0, -2};
  int n = 0;
  for (Instance* piece : w.all_of(oIslandTerrain)) {
    if (std::hypot(piece->x - island->x, piece->y - island->y) > 400 || n >= 30) continue;
    Instance* mark = w.spawn(oWave, piece->x + 20, piece->y, depths[n % 3]);
    mark->xscale = mark->yscale = 3;
    ++n;
  }
  for (const double width : {800.0, 1200.0, 1800.0, 2880.0}) {
    // The same world for both pictures.
    b.look_at(width);
    r.set_keeps_pictures(false);
    w.step();  // every sprite made at this size, and a new frame for the pictures
    const auto direct = frame_of(w, r);
    r.set_keeps_pictures(true);
    // The sea's pictures are made a few a frame after a zoom's first.
    for (int i = 0; i < 6; ++i) w.redraw();
    w.sea().take_made_count();
    const auto pictured = frame_of(w, r);
    ASSERT_EQ(direct.size(), 1280u * 720u);
    ASSERT_EQ(pictured.size(), direct.size());
    EXPECT_GT(w.ground().take_drawn_count(), 0) << "no picture was shown at width " << width;
    EXPECT_GT(w.sea().pictures(), 0) << "no sea picture at width " << width;
    EXPECT_EQ(w.sea().take_made_count(), 0) << "sea pictures still made at width " << width;
    const auto [off, worst] = differences(direct, pictured);
    // Colours kept premultiplied in eight bits differ by a level or two, and an edge
    // that falls just on a pixel's centre may cover it in one drawing and not the
    // other (the two place it a hundred-thousandth of a pixel apart). The software
    // renderer blends by shifting instead of dividing, a level lost at each blend: a
    // pixel under a picture with a few layers of translucent leaves is blended fewer
    // times than drawn thing by thing, and comes out a few levels lighter.
    const size_t allowed = GetParam() ? direct.size() / 1200 : direct.size() / 5000;
    EXPECT_LT(off, static_cast<int>(allowed))
        << "pixels that differ by more than 3 levels at width " << width << " (worst " << worst << ")";
  }
}

// The surf from pictures made this frame looks as it does drawn ring by ring, at every
// zoom; the two wide zooms show it from pictures, the near ones draw it directly.
TEST_P(Surf, LooksTheSameFromFreshPictures) {
  GlBattle b(GetParam());
  SKIP_WITHOUT_GL(b);
  World& w = *b.w;
  platform::SdlRenderer& r = *b.r;
  ASSERT_NE(b.island, nullptr);
  mv::StillGround* surf = w.pulsing_pictures(oShoreWaves);
  ASSERT_NE(surf, nullptr);
  for (const double width : {800.0, 1200.0, 1800.0, 2880.0}) {
    b.look_at(width);
    // Every ring in sight worked out, and the surf well into its pulse.
    for (int i = 0; i < 40; ++i) w.step();
    r.set_keeps_pictures(false);
    const auto direct = frame_of(w, r);
    r.set_keeps_pictures(true);
    surf->remake_all();
    surf->take_drawn_count();
    const auto pictured = frame_of(w, r);
    ASSERT_EQ(direct.size(), 1280u * 720u);
    ASSERT_EQ(pictured.size(), direct.size());
    const bool wide = width / 1280 > 1.3;
    EXPECT_EQ(surf->take_drawn_count() > 0, wide) << "surf pictures shown or not at width " << width;
    // As the still ground alone allows (see above): the surf adds a few dozen pixels
    // with OpenGL, a few hundred with the software renderer (its blend, as above).
    const auto [off, worst] = differences(direct, pictured);
    const size_t allowed = GetParam() ? direct.size() / 1200 : direct.size() / 5000;
    EXPECT_LT(off, static_cast<int>(allowed))
        << "pixels that differ by more than 3 levels at width " << width << " (worst " << worst << ")";
  }
}

// At the wide zooms a surf picture is made again before it grows older than it may,
// a share of them a frame, and once all are made the surf is shown from them.
TEST(Pictures, TheSurfsPicturesAreMadeAgainInTurn) {
  GlBattle b(true);
  SKIP_WITHOUT_GL(b);
  World& w = *b.w;
  mv::StillGround* surf = w.pulsing_pictures(oShoreWaves);
  ASSERT_NE(surf, nullptr);
  for (const auto& [width, most] : {std::pair{1800.0, 5}, {2880.0, 8}}) {
    b.look_at(width);
    // The first frame at a zoom makes none; then a share a frame until all are made.
    for (int i = 0; i <= most + 1; ++i) w.step();
    surf->take_made_count();
    surf->take_drawn_count();
    int most_made = 0;
    for (int i = 0; i < 3 * most; ++i) {
      w.step();
      EXPECT_LE(surf->oldest_shown(), static_cast<std::uint64_t>(most)) << "at width " << width;
      EXPECT_GT(surf->take_drawn_count(), 0) << "surf not shown from pictures at width " << width;
      most_made = std::max(most_made, surf->take_made_count());
    }
    const int kept = surf->pictures();
    EXPECT_GT(kept, 4) << "no surf pictures at width " << width;
    EXPECT_GT(most_made, 0) << "no surf picture made again at width " << width;
    EXPECT_LE(most_made, (kept + most - 1) / most + 1) << "too many made in one frame at width " << width;
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, StillGround, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Software" : "OpenGL"; });
INSTANTIATE_TEST_SUITE_P(Pictures, Surf, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Software" : "OpenGL"; });

// The surf drawn as rings, its empty middle and the pieces wholly under the sand left
// out, looks as its whole sprites do, at every zoom and as it pulses.
TEST(Pictures, TheSurfLooksTheSameWithWhatTheSandCoversLeftOut) {
  GlBattle b;
  SKIP_WITHOUT_GL(b);
  World& w = *b.w;
  platform::SdlRenderer& r = *b.r;
  ASSERT_NE(b.island, nullptr);
  for (const double width : {800.0, 1200.0, 1800.0, 2880.0}) {
    b.look_at(width);
    r.set_draws_rings(true);
    // Enough frames for every ring in sight to be worked out, and the surf to pulse.
    for (int i = 0; i < 40; ++i) w.step();
    // At the wide views the surf comes from pictures: both drawings from fresh ones.
    mv::StillGround* surf = w.pulsing_pictures(oShoreWaves);
    ASSERT_NE(surf, nullptr);
    surf->remake_all();
    const auto rings = frame_of(w, r);
    r.set_draws_rings(false);
    surf->remake_all();
    const auto whole = frame_of(w, r);
    ASSERT_EQ(rings.size(), 1280u * 720u);
    ASSERT_EQ(whole.size(), rings.size());
    const auto [off, worst] = differences(whole, rings);
    EXPECT_LT(off, static_cast<int>(whole.size() / 20000))
        << "pixels that differ by more than 3 levels at width " << width << " (worst " << worst << ")";
  }
  EXPECT_GT(w.ring_cover().pieces_hidden(), 100) << "the sand left none of the surf out";
}

}  // namespace
