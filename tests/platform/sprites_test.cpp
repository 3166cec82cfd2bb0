// Sprite pictures: the size steps they are rasterised at, frames cropped to their ink,
// and new sizes made in the background while the nearest size stands in.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/sdl_sprites.h"

namespace {

using namespace mv;
using platform::SpriteCache;

TEST(SpriteSizes, StepsAreTheSmallestAtLeastAsLarge) {
  struct Row {
    double px_per_unit;
    int step;
  };
  const Row rows[] = {{1.0, 0},  {1.2, 1}, {1.41421356, 1}, {1.6, 2}, {2.0, 2},   {0.5, -2},
                      {0.6, -1}, {0.0, 0}, {-3.0, 0},       {1e9, 6}, {1e-9, -10}};
  for (const Row& r : rows) {
    EXPECT_EQ(platform::size_step(r.px_per_unit), r.step) << r.px_per_unit;
    if (r.px_per_unit > 1e-3 && r.px_per_unit < 8) {
      EXPECT_GE(platform::step_scale(r.step), r.px_per_unit - 1e-9);
    }
  }
}

// Two frames of 32 x 16: the first a bar across its middle, the second empty.
const char* kStrip = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="16" data-frames="2">)"
                     R"(<rect x="8" y="4" width="16" height="8" fill="#fff"/></svg>)";
const SpriteRef sBar{"sTestCacheBar"};

struct Pages {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  ~Pages() {
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
  }
};

TEST(SpriteCache, FramesKeepTheirInkedPart) {
  Pages pages;
  platform::Atlas atlas(pages.r);
  SpriteCache cache(atlas);
  cache.set_source([](std::string_view) { return std::string_view(kStrip); });
  const platform::SpriteFrame* bar = cache.frame(sBar, 0, 1.0);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->region.w, 16);
  EXPECT_EQ(bar->region.h, 8);
  EXPECT_FLOAT_EQ(bar->x1, 0.25f);
  EXPECT_FLOAT_EQ(bar->x2, 0.75f);
  EXPECT_FLOAT_EQ(bar->y1, 0.25f);
  EXPECT_FLOAT_EQ(bar->y2, 0.75f);
  const platform::SpriteFrame* empty = cache.frame(sBar, 1, 1.0);
  ASSERT_NE(empty, nullptr) << "an empty frame is no missing picture";
  EXPECT_FALSE(empty->region);
  EXPECT_EQ(cache.frame(sBar, 2, 1.0), bar) << "frames wrap round";
  EXPECT_EQ(cache.frame(sBar, -1, 1.0), empty);
}

TEST(SpriteCache, ANewSizeIsMadeInTheBackgroundWhileTheNearestStandsIn) {
  Pages pages;
  platform::Atlas atlas(pages.r);
  SpriteCache cache(atlas);
  cache.set_source([](std::string_view) { return std::string_view(kStrip); });
  cache.set_background(true);
  ASSERT_EQ(cache.frame(sBar, 0, 1.0)->region.w, 16) << "the first size is made at once";
  EXPECT_EQ(cache.frame(sBar, 0, 4.0)->region.w, 16) << "the size already made stands in";
  int w = 0;
  for (int i = 0; i < 500 && w != 64; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    cache.collect();
    w = cache.frame(sBar, 0, 4.0)->region.w;
  }
  EXPECT_EQ(w, 64);
}

}  // namespace
