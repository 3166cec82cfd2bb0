// SPDX-License-Identifier: GPL-3.0-or-later
// The still ground drawn from kept pictures: what goes into each picture, the depth
// order around them, and what makes a stretch be drawn again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

namespace {

using namespace mv;
using mvtest::sBox;

const KindRef oStill{"oGroundStill"}, oStillShadowed{"oGroundShadowed"}, oMover{"oGroundMover"},
    oPulsing{"oGroundPulsing"};

// Logs drawing as text: "pic+N" while drawing picture N (with the sprites drawn into
// it until "pic-"), "show N" for a picture shown, "sprite x,y" for a sprite drawn.
class PictureLog final : public Renderer {
 public:
  std::vector<std::string> calls;
  bool keep = true;
  int fail_after = -1;  // begin_picture fails once this many pictures were made
  int made = 0, next_id = 1;
  double sx = 1, sy = 1;

  bool keeps_pictures() const override { return keep; }
  int picture_size() const override { return 256; }
  int budget = 1000;
  int picture_budget() const override { return budget; }
  Point view_scale() const override { return {sx, sy}; }
  void begin_frame(Color) override {}
  void begin_view(const Rect& world, const Rect& port) override {
    sx = port.w() * 1000 / world.w();
    sy = port.h() * 1000 / world.h();
  }
  void begin_gui() override {}
  void end_frame() override {}
  int begin_picture(int id, const Rect& world) override {
    if (fail_after >= 0 && made >= fail_after) return 0;
    if (id == 0) {
      id = next_id++;
      ++made;
    }
    calls.push_back("pic+" + std::to_string(id) + " " + std::to_string(static_cast<int>(world.x1)) + "," +
                    std::to_string(static_cast<int>(world.y1)));
    return id;
  }
  void clip_picture(int x1, int y1, int x2, int y2) override {
    calls.push_back("clip " + std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," +
                    std::to_string(y2));
  }
  void end_picture() override { calls.push_back("pic-"); }
  void picture(int id, const Rect&, std::uint64_t) override { calls.push_back("show " + std::to_string(id)); }
  void forget_picture(int id) override { calls.push_back("forget " + std::to_string(id)); }
  // Pictures drawn with a sprite standing in at a near size, and the sprites made.
  bool whole = true;
  std::uint64_t sprites = 0;
  bool last_picture_whole() const override { return whole; }
  std::uint64_t sprites_made() const override { return sprites; }
  void sprite(SpriteRef, int, double x, double y, double, double, double, Color c, double) override {
    calls.push_back(std::string(c == kBlack ? "shadow " : "sprite ") + std::to_string(static_cast<int>(x)) +
                    "," + std::to_string(static_cast<int>(y)));
  }
  void rect(const Rect&, Color, double, bool) override {}
  void round_rect(const Rect&, double, Color, double, bool) override {}
  void line(double, double, double, double, double, Color, double) override {}
  void circle(double, double, double, Color, double, bool) override {}
  void text(Font, double, double, std::string_view, Color, double, Align, double) override {}

  int count(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
  std::vector<std::string> take() {
    std::vector<std::string> c;
    c.swap(calls);
    return c;
  }
};

struct Ground : mvtest::TestWorld {
  PictureLog gfx;
  Ground() {
    reg.kind(oStill).sprite(sBox).still();
    reg.kind(oStillShadowed).sprite(sBox).still().on_draw(draw_with_shadow<2, -2>);
    reg.kind(oMover).sprite(sBox);
    // From pictures at one unit a pixel, each made again before it is eight frames old.
    reg.kind(oPulsing).sprite(sBox).pulsing(Pulse{0.5, 4, 0});
  }
  World& begin() {
    World& world = start();
    world.set_renderer(&gfx);
    // 1000 x 1000 units on a 1000 x 1000 window: one unit a pixel, stretches of 256.
    world.view(0) = View{true, 0, 0, 1000, 1000};
    world.layout() = ScreenLayout{1000, 1000};
    return world;
  }
};

TEST(StillGround, DrawsEachStillThingOnceThenShowsItsPictures) {
  Ground g;
  World& w = g.begin();
  w.spawn(oStill, 100, 100, 1);
  w.spawn(oStill, 600, 600, 1);
  w.spawn(oMover, 300, 300, 0);
  w.step();
  auto first = g.gfx.take();
  EXPECT_EQ(g.gfx.count("sprite"), 0);
  int still_drawn = 0, mover_drawn = 0;
  bool in_picture = false;
  for (const auto& c : first) {
    if (c.rfind("pic+", 0) == 0) in_picture = true;
    if (c == "pic-") in_picture = false;
    if (c == "sprite 300,300") mover_drawn += !in_picture;
    if (c == "sprite 100,100" || c == "sprite 600,600") still_drawn += in_picture;
  }
  EXPECT_EQ(still_drawn, 2);
  EXPECT_EQ(mover_drawn, 1);

  w.step();
  const auto second = g.gfx.take();
  EXPECT_EQ(std::count(second.begin(), second.end(), "sprite 300,300"), 1);
  for (const auto& c : second)
    EXPECT_NE(c.rfind("pic+", 0), 0u) << "nothing changed, yet a picture was drawn again";
  EXPECT_EQ(std::count_if(second.begin(), second.end(),
                          [](const std::string& c) { return c.rfind("show", 0) == 0; }),
            2);
}

TEST(StillGround, PicturesTakeTheirPlaceInTheDepthOrder) {
  Ground g;
  World& w = g.begin();
  w.spawn(oStill, 100, 100, 1);   // below the mover
  w.spawn(oStill, 120, 120, -1);  // above it
  Instance* mover = w.spawn(oMover, 110, 110, 0);
  w.spawn(oMover, 130, 130, -1);  // same depth as the second, made later: above it
  w.step();
  g.gfx.take();
  w.step();
  // Something between the stretch's depths: it shows them one by one, pictures 1
  // (depth 1) and 2 (depth -1).
  std::vector<std::string> want{"show 1", "sprite 110,110", "show 2", "sprite 130,130"};
  EXPECT_EQ(g.gfx.take(), want);
  // Nothing between: the cut is held a few seconds (shots and riflemen pass through
  // and come back), then one picture of both, drawn once and shown at the first depth.
  mover->x = 900;
  w.step();
  want = {"show 1", "sprite 900,110", "show 2", "sprite 130,130"};
  EXPECT_EQ(g.gfx.take(), want);
  std::vector<std::string> merged;
  for (int i = 0; i < 600 && merged.empty(); ++i) {
    w.step();
    auto frame = g.gfx.take();
    if (std::count(frame.begin(), frame.end(), "pic-")) merged = frame;
  }
  // The pictures of each depth are given back.
  want = {"pic+3 0,0", "sprite 100,100", "sprite 120,120", "pic-",          "forget 1",
          "forget 2",  "show 3",         "sprite 900,110", "sprite 130,130"};
  EXPECT_EQ(merged, want);
  // Back between: a picture of each depth again, the one of both given back.
  mover->x = 110;
  w.step();
  want = {"pic+4 0,0", "sprite 100,100", "pic-",           "pic+5 0,0", "sprite 120,120", "pic-",
          "forget 3",  "show 4",         "sprite 110,110", "show 5",    "sprite 130,130"};
  EXPECT_EQ(g.gfx.take(), want);
  w.step();
  want = {"show 4", "sprite 110,110", "show 5", "sprite 130,130"};
  EXPECT_EQ(g.gfx.take(), want) << "held, nothing is drawn again";
}

TEST(StillGround, AThingAcrossAStretchEdgeIsInBothPictures) {
  Ground g;
  World& w = g.begin();
  w.spawn(oStill, 256, 100, 1);  // its box spans x 240..272, across the edge at 256
  w.step();
  EXPECT_EQ(g.gfx.count("pic+"), 2);
  EXPECT_EQ(g.gfx.count("sprite 256,100"), 2);
}

TEST(StillGround, ChangesDrawTheirStretchAgain) {
  struct Case {
    const char* what;
    void (*change)(World&, Instance&);
    int pictures_drawn;
  };
  const Case cases[] = {
      {"nothing", [](World&, Instance&) {}, 0},
      {"removed", [](World& w, Instance& p) { w.remove(p); }, 1},
      {"another frame", [](World&, Instance& p) { p.frame = 1; }, 1},
      {"turned", [](World&, Instance& p) { p.angle = 90; }, 1},
      {"faded", [](World&, Instance& p) { p.alpha = 0.5; }, 1},
      {"hidden", [](World&, Instance& p) { p.visible = false; }, 1},
      // Switching off does not hide a still thing: the battle only switches off what is out of sight.
      {"switched off", [](World& w, Instance& p) { w.switch_off(p); }, 0},
  };
  for (const Case& k : cases) {
    Ground g;
    World& w = g.begin();
    Instance* a = w.spawn(oStill, 100, 100, 1);
    w.spawn(oStill, 150, 150, 1);  // the same stretch and depth
    w.spawn(oStill, 700, 700, 1);  // another stretch, left alone
    w.step();
    g.gfx.take();
    k.change(w, *a);
    w.step();
    EXPECT_EQ(g.gfx.count("pic+"), k.pictures_drawn) << k.what;
  }
}

TEST(StillGround, ANewStillThingAndAShadowAreDrawnIn) {
  Ground g;
  World& w = g.begin();
  w.spawn(oStill, 100, 100, 1);
  w.step();
  g.gfx.take();
  w.spawn(oStillShadowed, 130, 100, 1);
  w.step();
  const auto c = g.gfx.take();
  // The stretch is drawn again, oldest first, with the new one's shadow beneath it.
  const std::vector<std::string> want{"pic+1 0,0",      "sprite 100,100", "shadow 132,98",
                                      "sprite 130,100", "pic-",           "show 1"};
  EXPECT_EQ(c, want);
}

TEST(StillGround, ANewZoomMakesNewPicturesAndKeepsTheOld) {
  Ground g;
  World& w = g.begin();
  w.spawn(oStill, 100, 100, 1);
  w.step();
  EXPECT_EQ(g.gfx.count("pic+"), 1);
  g.gfx.take();
  w.view(0) = View{true, 0, 0, 500, 500};  // twice as close: another scale
  w.step();
  EXPECT_EQ(g.gfx.count("pic+"), 1);
  g.gfx.take();
  w.view(0) = View{true, 0, 0, 1000, 1000};  // back: the first picture still holds
  w.step();
  EXPECT_EQ(g.gfx.count("pic+"), 0);
  EXPECT_EQ(g.gfx.count("show 1"), 1);
}

TEST(StillGround, WithoutPicturesEverythingIsDrawnDirectly) {
  for (const bool keeps : {false, true}) {
    Ground g;
    g.gfx.keep = keeps;
    g.gfx.fail_after = 0;  // a renderer that keeps them fails to make any
    World& w = g.begin();
    w.spawn(oStill, 100, 100, 1);
    w.spawn(oMover, 110, 110, 0);
    w.step();
    const auto c = g.gfx.take();
    const std::vector<std::string> want{"sprite 100,100", "sprite 110,110"};
    EXPECT_EQ(c, want) << (keeps ? "failing renderer" : "renderer without pictures");
  }
}

TEST(StillGround, OldStretchesMakeRoomForNewOnes) {
  Ground g;
  g.gfx.budget = 1;
  World& w = g.begin();
  w.view(0) = View{true, 0, 0, 200, 200};  // 5 pixels a unit: one stretch is 51 units
  w.spawn(oStill, 25.6, 25.6, 1);          // in the middle of the first stretch
  w.spawn(oStill, 1510.4, 1510.4, 1);      // and of one far off
  w.step();
  EXPECT_EQ(g.gfx.count("pic+"), 1);
  g.gfx.take();
  w.view(0) = View{true, 1400, 1400, 200, 200};
  w.step();
  // The picture out of sight is given back before the new one is made.
  EXPECT_EQ(g.gfx.count("forget 1"), 1);
  EXPECT_EQ(g.gfx.count("pic+"), 1);
  EXPECT_EQ(w.ground().pictures(), 1);
}

TEST(StillGround, APictureWithAStandInIsDrawnAgainOnceTheSpriteIsMade) {
  Ground g;
  World& w = g.begin();
  w.spawn(oStill, 100, 100, 1);
  g.gfx.whole = false;  // the sprite's own size is still being made
  w.step();
  EXPECT_EQ(g.gfx.count("pic+1"), 1);
  g.gfx.take();
  w.step();  // nothing made since: shown as it is
  EXPECT_EQ(g.gfx.count("pic+"), 0);
  EXPECT_EQ(g.gfx.count("show 1"), 1);
  g.gfx.take();
  g.gfx.whole = true;
  ++g.gfx.sprites;
  w.step();
  EXPECT_EQ(g.gfx.count("pic+1"), 1) << "the picture kept its stand-in";
  g.gfx.take();
  ++g.gfx.sprites;  // drawn whole: more sprites made change nothing
  w.step();
  EXPECT_EQ(g.gfx.count("pic+"), 0);
}

TEST(StillGround, TheNextZoomFindsItsPicturesMadeAhead) {
  Ground g;
  World& w = g.begin();
  // All inside the next view, so that none is left for the ring round it.
  for (int i = 0; i < 5; ++i) w.spawn(oStill, 300.0 + 100 * i, 500, 1);
  View& next = w.view(1);
  next = View{false, 250, 250, 500, 500};  // twice as close: another scale
  next.ahead = true;
  w.step();
  g.gfx.take();
  // A view just shown is left to make its own pictures for a while first.
  for (int i = 0; i < 10; ++i) w.step();
  EXPECT_EQ(g.gfx.count("pic+"), 0);
  for (int i = 0; i < 40; ++i) w.step();
  EXPECT_GT(g.gfx.count("pic+"), 0);
  g.gfx.take();
  w.view(0).shown = false;
  next.shown = true;
  next.ahead = false;
  w.step();
  EXPECT_EQ(g.gfx.count("pic+"), 0) << "the zoom made pictures the frame it was shown";
  EXPECT_GT(g.gfx.count("show"), 0);
}

}  // namespace

namespace {

// A kind that pulses is drawn into its pictures only where the view shows and a margin
// past it: a stretch over the window's edge is drawn in part, and made again at once
// when the view moves past that part.
TEST(StillGround, APulsingPictureIsDrawnOnlyWhereInSight) {
  const auto starting = [](const std::vector<std::string>& calls, const std::string& prefix) {
    return std::count_if(calls.begin(), calls.end(),
                         [&](const std::string& x) { return x.rfind(prefix, 0) == 0; });
  };
  Ground g;
  World& w = g.begin();
  w.spawn(oPulsing, 200, 100, 0);   // stretch 0, its left 100 pixels out of sight
  w.spawn(oPulsing, 1050, 100, 0);  // stretch 4, in sight to 1100 only
  w.spawn(oPulsing, 600, 100, 0);   // stretch 2, in the middle
  w.view(0) = View{true, 100, 0, 1000, 1000};
  w.step();
  auto c = g.gfx.take();
  // The part in sight and 32 pixels more; the middle whole.
  EXPECT_EQ(std::count(c.begin(), c.end(), "clip 68,0,256,256"), 1);
  EXPECT_EQ(std::count(c.begin(), c.end(), "clip 0,0,109,256"), 1);
  EXPECT_EQ(starting(c, "clip"), 2);
  EXPECT_EQ(starting(c, "pic+"), 3);
  // Within the margin no more than the frame's share is made again.
  w.view(0).x = 120;
  w.step();
  EXPECT_LE(g.gfx.count("pic+"), 1);
  g.gfx.take();
  // Past it, the stretch at the edge is made again in that frame, with its new part.
  w.view(0).x = 150;
  w.step();
  c = g.gfx.take();
  EXPECT_EQ(
      std::count_if(c.begin(), c.end(),
                    [](const std::string& x) { return x.rfind("pic+", 0) == 0 && x.ends_with(" 1024,0"); }),
      1);
  EXPECT_EQ(std::count(c.begin(), c.end(), "clip 0,0,159,256"), 1);
  EXPECT_EQ(std::count_if(c.begin(), c.end(), [](const std::string& x) { return x.rfind("show", 0) == 0; }),
            3);
}

}  // namespace
