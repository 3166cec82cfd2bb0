// The still ground drawn from kept pictures looks as it does drawn thing by thing:
// a "Medium" map with "Huge" islands, drawn both ways at every zoom by SDL's OpenGL
// renderer, compared pixel by pixel. It needs a display with OpenGL (the test command
// runs it under Xvfb) and is skipped without one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "platform/sdl_renderer.h"

namespace {

using namespace mv;

struct GlWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  GlWindow() {
    if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window =
        SDL_CreateWindow("Marovant pictures test", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (window) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  }
  ~GlWindow() {
    if (sdl) SDL_DestroyRenderer(sdl);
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

TEST(Pictures, TheStillGroundLooksTheSameFromPictures) {
  GlWindow gl;
  // The test command runs this under Xvfb and asks for it not to be skipped.
  const bool required = std::getenv("MAROVANT_REQUIRE_GL") != nullptr;
  if (!gl.sdl) {
    if (required) FAIL() << "no accelerated renderer on this display";
    GTEST_SKIP() << "no display with an accelerated renderer";
  }
  platform::SdlRenderer r(gl.sdl);
  if (!r.keeps_pictures()) {
    if (required) FAIL() << "this renderer keeps no pictures";
    GTEST_SKIP() << "this renderer keeps no pictures";
  }
  r.set_background_sprites(false);
  r.set_presents(false);

  mvtest::Game g(5);
  World& w = g.launch();
  for (auto [k, v] : {std::pair{"islands", "Lots"}, {"islandsize", "Huge"}}) w.set_global(k, std::string(v));
  w.go_to_room("rMapMedium");
  w.apply_pending();
  w.layout() = ScreenLayout{1280, 720};
  w.set_renderer(&r);
  const Instance* island = w.first(oIsland);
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
    // Off the pixel grid on purpose, and the same world for both pictures.
    w.view(0) =
        View{true, island->x - width / 2 + 0.37, island->y - width * 9 / 32 + 0.61, width, width * 9 / 16};
    r.set_keeps_pictures(false);
    w.step();  // every sprite made at this size, and a new frame for the pictures
    const auto direct = frame_of(w, r);
    r.set_keeps_pictures(true);
    const auto pictured = frame_of(w, r);
    ASSERT_EQ(direct.size(), 1280u * 720u);
    ASSERT_EQ(pictured.size(), direct.size());
    EXPECT_GT(w.ground().take_drawn_count(), 0) << "no picture was shown at width " << width;
    int off = 0, worst = 0;
    for (size_t i = 0; i < direct.size(); ++i) {
      int d = 0;
      for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((direct[i] >> shift) & 0xff),
                  b = static_cast<int>((pictured[i] >> shift) & 0xff);
        d = std::max(d, std::abs(a - b));
      }
      worst = std::max(worst, d);
      off += d > 3;
    }
    // Colours kept premultiplied in eight bits differ by a level or two, and an edge
    // that falls just on a pixel's centre may cover it in one drawing and not the
    // other (the two place it a hundred-thousandth of a pixel apart).
    EXPECT_LT(off, static_cast<int>(direct.size() / 5000))
        << "pixels that differ by more than 3 levels at width " << width << " (worst " << worst << ")";
  }
}

}  // namespace
