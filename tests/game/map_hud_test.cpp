// SPDX-License-Identifier: GPL-3.0-or-later
// The island map and the heads-up display.
#include <cmath>

#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::Game;

namespace {

// A battle room of the given settings, entered straight from the title.
World& enter(Game& g, const std::string& settings, const char* room) {
  g.write_settings("[save1]\n" + settings);
  World& w = g.launch();
  w.go_to_room(room);
  w.apply_pending();
  return w;
}

TEST(Map, IslandCountsByMapSizeAndAmount) {
  const char* rooms[3] = {"rMapSmall", "rMapMedium", "rMapLarge"};
  const char* sizes[3] = {"Small", "Medium", "Large"};
  const char* amounts[3] = {"Few", "Some", "Lots"};
  const int expect[3][3] = {{10, 15, 20}, {15, 20, 25}, {20, 25, 30}};
  for (int s = 0; s < 3; ++s)
    for (int a = 0; a < 3; ++a) {
      Game g;
      World& w = enter(
          g,
          std::string("mapsize=\"") + sizes[s] + "\"\nislands=\"" + amounts[a] + "\"\nislandsize=\"Small\"\n",
          rooms[s]);
      EXPECT_EQ(w.count_all(oIsland), expect[s][a]) << sizes[s] << " " << amounts[a];
      for (Instance* i : w.all_of(oIsland)) {
        EXPECT_GE(i->x, 400);
        EXPECT_LT(i->x, w.room_width() - 400);
      }
    }
}

TEST(Map, PiecesPerIslandAndTheirSpread) {
  struct Case {
    const char* size;
    int pieces;
    double radius;
  };
  for (const Case& c :
       {Case{"Small", 10, 80}, Case{"Medium", 20, 160}, Case{"Large", 30, 240}, Case{"Huge", 40, 320}}) {
    Game g;
    World& w = enter(g, std::string("islands=\"Few\"\nislandsize=\"") + c.size + "\"\n", "rMapMedium");
    EXPECT_EQ(w.count_all(oIslandTerrain), 15 * c.pieces) << c.size;
    // Every piece lies within the radius of some island's centre.
    for (Instance* p : w.all_instances()) {
      if (p->kind != oIslandTerrain) continue;
      double nearest = 1e18;
      for (Instance* i : w.all_of(oIsland))
        nearest = std::min(nearest, point_distance(p->x, p->y, i->x, i->y));
      ASSERT_LT(nearest, c.radius) << c.size;
    }
  }
}

TEST(Map, FlagSpawnsCargoShipsCloudsAndTheOneInThreeSplit) {
  Game g(5);
  World& w = enter(g,
                   "mapsize=\"Large\"\nflagpoints=\"Lots\"\nislands=\"Lots\"\nislandsize=\"Huge\"\n"
                   "amount_primary=\"Lots\"\n",
                   "rMapLarge");
  EXPECT_EQ(w.count_all(oAiMarineSpawn), 40);
  EXPECT_EQ(w.count_all(oCloud), 500);
  // Two cargo ships every battle; one that falls on land leaves again at once.
  EXPECT_EQ(w.count_all(oCargoShip), w.count_all(oDD_aa));
  EXPECT_LE(w.count_all(oCargoShip), 2);
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    Game h(seed);
    World& v = enter(h, "mapsize=\"Small\"\nislands=\"Few\"\nislandsize=\"Small\"\n", "rMapSmall");
    EXPECT_EQ(v.count_all(oCargoShip), 2) << seed;  // open sea nearly everywhere
  }
  const int pieces = w.count_all(oIslandTerrain);
  ASSERT_EQ(pieces, 1200);
  // Land targets stand on 1 piece in 9 with "Lots": a third of pieces draw, 1 in 3 of those.
  int targets = 0;
  for (KindRef k : {oAA_gun, oAA_dualgun, oAA_triplegun, oArmyCamp, oBunker, oTower, oHedgehog, oBarbedWire,
                    oCoastGun, oFuelTank, oArmor})
    targets += w.count_all(k);
  targets +=
      w.count_all(oSandbags) - w.count_all(oAA_gun) - w.count_all(oAA_dualgun) - w.count_all(oAA_triplegun);
  EXPECT_NEAR(static_cast<double>(targets) / pieces, 1.0 / 9, 0.03);
}

// Whatever the views show: a palm over a primary target goes in the first frame, in
// sight or out of it, and one clear of every target stays.
TEST(Map, APalmOverAPrimaryTargetGoesInSightOrNot) {
  for (const double view_x : {0.0, 2000.0}) {
    Game g;
    World& w = enter(g, "", "rMapSmall");
    w.spawn(oArmyCamp, 2400, 1600, -2);
    Instance* palm = w.spawn(oPalm, 2400, 1600, -3);
    Instance* clear = w.spawn(oPalm, 2400, 1900, -3);
    w.view(0).x = view_x;
    w.view(0).y = 1400;
    w.step();
    EXPECT_TRUE(palm->removed()) << view_x;
    EXPECT_FALSE(clear->removed()) << view_x;
  }
}

// A cloud drifts west whether or not a view shows it, and one gone past the west edge
// comes in again at the east edge, at its height.
TEST(Map, CloudsDriftOutOfSightAndComeInAgainAtTheEastEdge) {
  Game g;
  World& w = enter(g, "", "rMapSmall");
  Instance* c = w.spawn(oCloud, 40, 900, -6);
  w.view(0).follow = kNoInstance;
  w.view(0).x = 3000;
  w.step();
  EXPECT_DOUBLE_EQ(c->x, 40 - 0.1);
  const double half = (w.bbox(*c).x2 - w.bbox(*c).x1) / 2;
  int frames = 1;
  while (c->x < w.room_width() / 2 && frames < 100000) {
    w.step();
    ++frames;
  }
  EXPECT_NEAR(frames, (40 + half) / 0.1, 2);
  EXPECT_NEAR(w.bbox(*c).x1, w.room_width(), 0.2);
  EXPECT_EQ(c->y, 900);
  EXPECT_FALSE(c->removed());
}

// The surf as drawn: its scale and opacity, whether or not a view showed it before.
class SurfDrawn final : public Renderer {
 public:
  double xscale = 0, alpha = 0;
  void begin_frame(Color) override {}
  void begin_view(const Rect&, const Rect&) override {}
  void begin_gui() override {}
  void end_frame() override {}
  void sprite(SpriteRef s, int, double, double, double xs, double, double, Color, double a) override {
    if (s.name().starts_with("sShoreWaves")) xscale = xs, alpha = a;
  }
  void rect(const Rect&, Color, double, bool) override {}
  void round_rect(const Rect&, double, Color, double, bool) override {}
  void line(double, double, double, double, double, Color, double) override {}
  void circle(double, double, double, Color, double, bool) override {}
  void text(Font, double, double, std::string_view, Color, double, Align, double) override {}
};

TEST(Map, ShoreWavesSwellFor150FramesThenPulseEvery120InSightOrNot) {
  for (const bool in_sight : {true, false}) {
    Game g;
    World& w = enter(g, "", "rMapSmall");
    SurfDrawn r;
    w.set_renderer(&r);
    Instance* s = w.spawn(oShoreWaves, 100, 100, 2);
    const double scale = s->xscale, alpha = s->alpha;
    auto look_at = [&](bool at) {
      w.view(0).follow = kNoInstance;
      w.view(0).x = at ? 0 : 3000;
      w.view(0).y = 0;
    };
    look_at(in_sight);
    for (int i = 0; i < 149; ++i) w.step();
    look_at(true);
    w.step();
    // It turns at the start of the 150th frame: 149 frames of growth, one back.
    EXPECT_NEAR(r.xscale, scale + 0.148, 1e-6) << in_sight;
    EXPECT_NEAR(r.alpha, alpha - 0.296, 1e-6) << in_sight;
    look_at(in_sight);
    for (int i = 0; i < 119; ++i) w.step();
    look_at(true);
    w.step();
    EXPECT_NEAR(r.xscale, scale + 0.148 - 0.119 + 0.001, 1e-6) << in_sight;
    EXPECT_NEAR(r.alpha, alpha - 2 * (0.148 - 0.119 + 0.001), 1e-6) << in_sight;
    EXPECT_EQ(s->xscale, scale) << "the surf's own scale stays as it was made";
  }
}

// Records what the HUD draws.
class Recorder final : public Renderer {
 public:
  struct Sprite {
    std::string name;
    int frame;
    double x, y, angle;
    Color blend;
    double alpha;
  };
  struct Text {
    std::string text;
    double x, y;
  };
  std::vector<Sprite> sprites;
  std::vector<Text> texts;
  bool gui = false;
  void begin_frame(Color) override {
    sprites.clear();
    texts.clear();
    gui = false;
  }
  void begin_view(const Rect&, const Rect&) override { gui = false; }
  void begin_gui() override { gui = true; }
  void end_frame() override {}
  void sprite(SpriteRef s, int f, double x, double y, double, double, double a, Color b, double al) override {
    if (gui) sprites.push_back({s.name(), f, x, y, a, b, al});
  }
  void rect(const Rect&, Color, double, bool) override {}
  void round_rect(const Rect&, double, Color, double, bool) override {}
  void line(double, double, double, double, double, Color, double) override {}
  void circle(double, double, double, Color, double, bool) override {}
  void text(Font, double x, double y, std::string_view s, Color, double, Align, double) override {
    if (gui) texts.push_back({std::string(s), x, y});
  }
  // The sprite itself, not its black shadow.
  const Sprite* find(const std::string& name, int frame = -1) const {
    for (const auto& s : sprites)
      if (s.name == name && (frame < 0 || s.frame == frame) && !(s.blend == kBlack)) return &s;
    return nullptr;
  }
  const Text* text_at(double x) const {
    for (const auto& t : texts)
      if (std::fabs(t.x - x) < 0.5) return &t;
    return nullptr;
  }
};

TEST(Hud, NothingUnderTheStartBannerYetItsRegionsAct) {
  mvtest::Battle b(1, "rTestSea");
  Recorder r;
  b.w->set_renderer(&r);
  b.w->restart_game();
  b.steps(1);
  b.w->go_to_room("rMapSmall");
  b.w->apply_pending();
  b.steps(1);
  EXPECT_EQ(r.find("sControlButtons"), nullptr);
  b.tap(32, 96);  // the Page Up region
  EXPECT_EQ(b.w->first(oController)->get(zoom), 2);
}

TEST(Hud, ReadoutsFollowTheUnitInPlay) {
  mvtest::Battle b(1, "rTestSea");
  Recorder r;
  b.w->set_renderer(&r);
  b.steps(1);
  Instance& cv = b.carrier();
  EXPECT_EQ(r.text_at(64)->text, "600");
  EXPECT_EQ(r.text_at(192)->text, "80");
  EXPECT_EQ(r.text_at(320)->text, "8");
  EXPECT_EQ(r.text_at(448)->text, "20");
  ASSERT_NE(r.find("sShipWheel", 8), nullptr);
  EXPECT_EQ(r.find("sControlButtons", 15)->x, 128);  // the elevator while nothing is out
  // The throttle handle at 128, then at the top and bottom of its travel.
  struct Case {
    double handle, y;
  };
  for (const Case& c : {Case{128, 322}, Case{200, 250}, Case{50, 400}}) {
    b.controller()[throttle_handle] = c.handle;
    b.steps(1);
    EXPECT_EQ(r.find("sShipThrottleHandle")->y, c.y) << c.handle;
  }
  // The plane raised: its readouts, the warning and the homing arrow.
  b.press(Key::Z);
  b.steps(1);
  EXPECT_EQ(r.text_at(64)->text, "100");
  EXPECT_EQ(r.text_at(192)->text, "40");
  EXPECT_EQ(r.find("sShipWheel"), nullptr);
  EXPECT_EQ(r.find("sControlButtons", 1)->x, 128);
  ASSERT_NE(r.find("sArrow"), nullptr);
  // The warning: red with a fighter at 255 from the carrier, white at 257.
  Instance* zero = b.w->spawn(oZero, cv.x, cv.y - 500);
  for (double gap : {255.0, 257.0}) {
    zero->y += b.w->edge_distance(*zero, oCarrier) - gap;
    b.steps(1);
    const auto* warn = r.find("sGuiElements", 0);
    ASSERT_NE(warn, nullptr);
    EXPECT_EQ(warn->blend == kWhite, gap > 256) << gap;
  }
  // The radar toward the nearest primary target.
  Instance* plane = b.w->first(oPlane);
  b.w->spawn(oArmyCamp, plane->x + 300, plane->y, -2);
  b.steps(1);
  ASSERT_NE(r.find("sRadar"), nullptr);
  EXPECT_NEAR(r.find("sRadar")->angle, 0, 1);
}

// The carrier's panel counts the flags the enemy holds, and its radar points at the
// nearest of them; a flag the player holds counts for nothing and draws no pointer.
TEST(Hud, TheFlagCounterAndTheRadarFollowTheEnemysFlags) {
  mvtest::Battle b(1, "rTestSea");
  Recorder r;
  b.w->set_renderer(&r);
  Instance& cv = b.carrier();
  Instance* near_flag = b.w->spawn(oCaptureFlag, cv.x + 400, cv.y - 400, -4);  // up and to the right
  b.w->spawn(oCaptureFlag, cv.x + 3000, cv.y + 200, -4);
  b.w->spawn(oCaptureFlagUS, cv.x + 200, cv.y, -4);
  b.steps(1);
  EXPECT_EQ(r.text_at(704)->text, "2");
  ASSERT_NE(r.find("sRadar"), nullptr);
  EXPECT_NEAR(r.find("sRadar")->angle, 45, 1);
  b.w->convert(*near_flag, oCaptureFlagUS);
  b.steps(1);
  EXPECT_EQ(r.text_at(704)->text, "1");
  EXPECT_NEAR(r.find("sRadar")->angle, 360 - 3.8, 1);  // now the far one, a little below
  for (Instance* f : b.w->all_of(oCaptureFlag)) b.w->convert(*f, oCaptureFlagUS);
  b.steps(1);
  EXPECT_EQ(r.text_at(704)->text, "0");
  EXPECT_EQ(r.find("sRadar"), nullptr);
}

}  // namespace
