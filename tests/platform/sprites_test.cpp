// SPDX-License-Identifier: GPL-3.0-or-later
// Sprite pictures: the size steps they are rasterised at, frames cropped to their ink,
// new sizes made in the background while the nearest size stands in, and pages of
// sprites out of use dropped on their own.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/sdl_sprites.h"

namespace {

using namespace mv;
using platform::SpriteCache;

// Step n stands for a scale of 2^(n/2), so two steps double the size. A request of 1.2 falls
// between 1 (step 0) and about 1.414 (step 1) and takes step 1, so a picture is shrunk when drawn,
// not enlarged.
TEST(SpriteSizes, StepsAreTheSmallestAtLeastAsLarge) {
  struct Row {
    double px_per_unit;
    int step;
  };
  // Zero and negative scales give step 0, and extreme ones are held to the range -10 to 6.
  // 1.41421356 lies just under the square root of two, so it must not spill over into step 2.
  const Row rows[] = {{1.0, 0},  {1.2, 1}, {1.41421356, 1}, {1.6, 2}, {2.0, 2},   {0.5, -2},
                      {0.6, -1}, {0.0, 0}, {-3.0, 0},       {1e9, 6}, {1e-9, -10}};
  for (const Row& r : rows) {
    EXPECT_EQ(platform::size_step(r.px_per_unit), r.step) << r.px_per_unit;
    // The rows held at either end are left out: step 6 is a scale of 8, which can't be at least
    // 1e9.
    if (r.px_per_unit > 1e-3 && r.px_per_unit < 8) {
      EXPECT_GE(platform::step_scale(r.step), r.px_per_unit - 1e-9);
    }
  }
}

// Two frames of 32 x 16: the first a bar across its middle, the second empty.
const char* kStrip = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="16" data-frames="2">)"
                     R"(<rect x="8" y="4" width="16" height="8" fill="#fff"/></svg>)";
const SpriteRef sBar{"sTestCacheBar"};

// A software renderer needs no window. Each test declares this before its atlas and cache, so the
// renderer is destroyed after both of them.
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
  // The bar covers 8 to 24 of the frame's 32 across and 4 to 12 of its 16 down. The edges are
  // fractions of the whole frame, so they hold at any size.
  EXPECT_FLOAT_EQ(bar->x1, 0.25f);
  EXPECT_FLOAT_EQ(bar->x2, 0.75f);
  EXPECT_FLOAT_EQ(bar->y1, 0.25f);
  EXPECT_FLOAT_EQ(bar->y2, 0.75f);
  const platform::SpriteFrame* empty = cache.frame(sBar, 1, 1.0);
  ASSERT_NE(empty, nullptr) << "an empty frame is no missing picture";
  EXPECT_FALSE(empty->region);
  // With two frames, 2 wraps to 0 and -1 to 1. The same pointer shows that nothing was made twice.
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
  // The wait ends as soon as the new size arrives, or after about five seconds of sleep. The frame
  // is asked for anew each time, since collect() may have changed what the cache returns.
  for (int i = 0; i < 500 && w != 64; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    cache.collect();
    w = cache.frame(sBar, 0, 4.0)->region.w;
  }
  EXPECT_EQ(w, 64);
}

TEST(SpriteCache, ASpriteFirstSeenAfterARoomsFirstFrameIsMadeInTheBackground) {
  Pages pages;
  platform::Atlas atlas(pages.r);
  SpriteCache cache(atlas);
  cache.set_source([](std::string_view name) {
    return name == "sTestCacheNoSvg" ? std::string_view() : std::string_view(kStrip);
  });
  cache.set_background(true);
  cache.set_first_sizes_at_once(false);
  // There is no other size to stand in here, so the result is a frame with an empty region. A null
  // pointer is kept for sprites without a picture.
  const platform::SpriteFrame* waiting = cache.frame(sBar, 0, 2.0);
  ASSERT_NE(waiting, nullptr) << "not drawn as a missing sprite";
  EXPECT_FALSE(waiting->region) << "nothing drawn while it is made";
  EXPECT_EQ(cache.stand_ins(), 1u) << "pictures drawn meanwhile are drawn again";
  EXPECT_EQ(cache.frame(SpriteRef{"sTestCacheNoSvg"}, 0, 2.0), nullptr) << "no SVG is still a missing sprite";
  int w = 0;
  for (int i = 0; i < 500 && w != 32; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    cache.collect();
    w = cache.frame(sBar, 0, 2.0)->region.w;
  }
  EXPECT_EQ(w, 32);
  cache.set_first_sizes_at_once(true);
  EXPECT_EQ(cache.frame(SpriteRef{"sTestCacheAtOnce"}, 0, 1.0)->region.w, 16) << "a room's first frame waits";
}

// Pages of 256 pixels: the bar at eight times (128 x 64 inked) takes a page of its own.
TEST(SpritePages, APageOutOfUseIsDroppedAloneAndItsSpriteMadeAgainWhenNextSeen) {
  Pages pages;
  platform::Atlas atlas(pages.r, 256);
  SpriteCache cache(atlas);
  cache.set_source([](std::string_view) { return std::string_view(kStrip); });
  cache.set_background(true);
  const SpriteRef drawn{"sTestPagesDrawn"}, asked{"sTestPagesAsked"}, left{"sTestPagesLeft"};
  SDL_Texture* drawn_page = cache.frame(drawn, 0, 1.0)->region.texture;
  SDL_Texture* asked_page = cache.frame(asked, 0, 8.0)->region.texture;
  SDL_Texture* left_page = cache.frame(left, 0, 8.0)->region.texture;
  ASSERT_EQ(atlas.pages(), 3);
  // Each frame one is drawn and one only asked for (the view the next zoom shows);
  // the third is not seen again.
  constexpr std::uint64_t kIdle = 10;
  // Twelve passes, so the third sprite goes unseen for longer than kIdle while the other two are
  // used in each pass.
  for (std::uint64_t i = 0; i <= kIdle + 1; ++i) {
    cache.collect();
    cache.frame(drawn, 0, 1.0);
    cache.warm(asked, 8.0);
  }
  // Three pages of 256 x 256 come to 196608 pixels, far below this allowance. An allowance of 0
  // leaves idleness alone to decide.
  EXPECT_EQ(cache.drop_idle_pages(kIdle, 1ll << 30), 0) << "under the pixels kept, nothing goes";
  EXPECT_EQ(cache.drop_idle_pages(kIdle, 0), 1);
  EXPECT_EQ(atlas.pages(), 2);
  EXPECT_GT(atlas.pixels_of(drawn_page), 0);
  EXPECT_GT(atlas.pixels_of(asked_page), 0);
  EXPECT_EQ(atlas.pixels_of(left_page), 0);
  // Those kept are the same pictures on the same pages; the one dropped is made again.
  EXPECT_EQ(cache.frame(drawn, 0, 1.0)->region.texture, drawn_page);
  EXPECT_EQ(cache.frame(asked, 0, 8.0)->region.texture, asked_page);
  const platform::SpriteFrame* again = cache.frame(left, 0, 8.0);
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(again->region);
  // A new texture may get the address of the dropped one, so comparing pointers would prove
  // nothing. The atlas is asked whether it still holds the page.
  EXPECT_GT(atlas.pixels_of(again->region.texture), 0) << "drawn from a page that went";
  EXPECT_EQ(again->region.w, 128);
  EXPECT_EQ(cache.drop_idle_pages(kIdle, 0), 0) << "every page is in use again";
}

TEST(SpritePages, APageHoldingAKeptPictureIsNeverDropped) {
  Pages pages;
  platform::Atlas atlas(pages.r, 256);
  SDL_Surface* glyph = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(glyph, nullptr);
  SDL_FillRect(glyph, nullptr, 0xFFFFFFFFu);
  const platform::AtlasRegion kept = atlas.add(glyph, nullptr, true);
  // An ordinary picture shares the page, which shows that a single kept one is enough to hold all
  // of it.
  const platform::AtlasRegion other = atlas.add(glyph);
  SDL_FreeSurface(glyph);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept.texture, other.texture) << "both on the first page";
  EXPECT_TRUE(atlas.droppable().empty());
  // Asking for the page directly is refused too, not only left off the droppable list.
  EXPECT_FALSE(atlas.drop(kept.texture));
  EXPECT_EQ(atlas.pages(), 1);
}

}  // namespace
