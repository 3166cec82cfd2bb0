// SPDX-License-Identifier: GPL-3.0-or-later
// The sea from kept pictures: each stretch in sight made once, with every tile that
// reaches into it, then shown as it is; another zoom makes its own and gives the old
// back; with no room for a picture the tile is laid directly.
#include "runtime/sea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace mv;

const SpriteRef sTile{"sTestSeaTile"};
const SpriteInfo kTile{1, 256, 256, 128, 128, true};

class SeaLog final : public Renderer {
 public:
  std::vector<std::string> calls;
  int fail_after = -1;  // begin_picture fails once this many pictures were made
  int made = 0, next_id = 1;
  double k = 1;
  bool keeps_pictures() const override { return true; }
  Point view_scale() const override { return {k, k}; }
  void begin_frame(Color) override {}
  void begin_view(const Rect&, const Rect&) override {}
  void begin_gui() override {}
  void end_frame() override {}
  int begin_picture(int, const Rect& world) override {
    if (fail_after >= 0 && made >= fail_after) return 0;
    ++made;
    calls.push_back("pic+ " + std::to_string(static_cast<int>(world.x1)) + "," +
                    std::to_string(static_cast<int>(world.y1)));
    return next_id++;
  }
  void end_picture() override { calls.push_back("pic-"); }
  void picture(int id, const Rect&, std::uint64_t) override { calls.push_back("show " + std::to_string(id)); }
  void opaque_picture(int id, const Rect&) override { calls.push_back("opaque " + std::to_string(id)); }
  void forget_picture(int id) override { calls.push_back("forget " + std::to_string(id)); }
  void sprite(SpriteRef, int, double x, double y, double, double, double, Color, double) override {
    calls.push_back("tile " + std::to_string(static_cast<int>(x)) + "," +
                    std::to_string(static_cast<int>(y)));
  }
  void rect(const Rect&, Color, double, bool) override {}
  void round_rect(const Rect&, double, Color, double, bool) override {}
  void line(double, double, double, double, double, Color, double) override {}
  void circle(double, double, double, Color, double, bool) override {}
  void text(Font, double, double, std::string_view, Color, double, Align, double) override {}

  int count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }
};

TEST(SeaPictures, EachStretchIsMadeOnceWithTheTilesReachingIntoIt) {
  SeaLog g;
  SeaPictures sea;
  // 590 x 300 pixels from (10, 10): stretches 0..2 across, 0..1 down.
  const Rect shown{10, 10, 600, 310};
  // A zoom's first frame leaves them to the next.
  ASSERT_FALSE(sea.draw(g, shown, sTile, kTile));
  EXPECT_EQ(g.count("pic+"), 0);
  ASSERT_TRUE(sea.draw(g, shown, sTile, kTile));
  EXPECT_EQ(g.count("pic+"), 6);
  EXPECT_EQ(g.count("opaque"), 6);
  // The first stretch: the tiles at 0 and, for their hair, those just before it.
  const std::vector<std::string> first{"pic+ 0,0",      "tile -128,-128", "tile 128,-128",
                                       "tile -128,128", "tile 128,128",   "pic-"};
  EXPECT_TRUE(std::equal(first.begin(), first.end(), g.calls.begin()));
  g.calls.clear();
  // The next frame shows them as they are.
  ASSERT_TRUE(sea.draw(g, shown, sTile, kTile));
  EXPECT_EQ(g.count("pic+"), 0);
  EXPECT_EQ(g.count("tile"), 0);
  EXPECT_EQ(g.count("opaque"), 6);
  // Scrolled a stretch right: one new column made, the rest kept.
  g.calls.clear();
  ASSERT_TRUE(sea.draw(g, {266, 10, 856, 310}, sTile, kTile));
  EXPECT_EQ(g.count("pic+"), 2);
  // Another zoom gives every picture back and makes its own, a few a frame from the
  // next, the tile laid directly until all are made.
  g.calls.clear();
  g.k = 0.5;
  const Rect wide{20, 20, 5100, 1500};  // 10 by 3 stretches
  EXPECT_FALSE(sea.draw(g, wide, sTile, kTile));
  EXPECT_EQ(g.count("forget"), 8);
  EXPECT_EQ(g.count("pic+"), 0);
  for (const int made : {8, 8, 8}) {
    g.calls.clear();
    EXPECT_FALSE(sea.draw(g, wide, sTile, kTile));
    EXPECT_EQ(g.count("pic+"), made);
    EXPECT_EQ(g.count("opaque"), 0);
  }
  g.calls.clear();
  EXPECT_TRUE(sea.draw(g, wide, sTile, kTile));
  EXPECT_EQ(g.count("pic+"), 6);
  EXPECT_EQ(g.count("opaque"), 30);
  EXPECT_EQ(sea.pictures(), 30);
}

TEST(SeaPictures, WithNoRoomForAPictureTheTileIsLaidDirectly) {
  SeaLog g;
  g.fail_after = 3;
  SeaPictures sea;
  EXPECT_FALSE(sea.draw(g, {10, 10, 600, 310}, sTile, kTile));  // the first frame at a zoom
  EXPECT_FALSE(sea.draw(g, {10, 10, 600, 310}, sTile, kTile));
  // Shows none of them: the caller lays the whole view's tiles.
  EXPECT_EQ(g.count("opaque"), 0);
  g.calls.clear();
  SeaPictures::lay(g, {10, 10, 600, 310}, sTile, kTile);
  EXPECT_EQ(g.count("tile"), 6);
}

}  // namespace
