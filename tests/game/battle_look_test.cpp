// SPDX-License-Identifier: GPL-3.0-or-later
// How the battle looks: fires for the hp lost, splashes and dust where shots fall,
// blasts sized to what blew up, and all of it without touching the battle itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/damage.h"
#include "common/fields.h"
#include "common/look.h"
#include "game_fixture.h"

using namespace mv;

namespace {

// Keeps what a frame draws in the world: every sprite with its frame, tint and scale.
class Sketch final : public Renderer {
 public:
  struct Drawn {
    std::string sprite;
    int frame;
    Color tint;
    double x, y, scale;
  };
  std::vector<Drawn> sprites;
  std::vector<Color> lines;
  double scale = 1;  // pixels a world unit, on a window 1280 wide
  void begin_frame(Color) override {
    sprites.clear();
    lines.clear();
  }
  void begin_view(const Rect& world, const Rect& port) override { scale = 1280 * port.w() / world.w(); }
  Point view_scale() const override { return {scale, scale}; }
  void begin_gui() override {}
  void end_frame() override {}
  void sprite(SpriteRef s, int frame, double x, double y, double xs, double, double, Color c,
              double) override {
    sprites.push_back({std::string(s.name()), frame, c, x, y, xs});
  }
  void rect(const Rect&, Color, double, bool) override {}
  void round_rect(const Rect&, double, Color, double, bool) override {}
  void line(double, double, double, double, double, Color c, double) override { lines.push_back(c); }
  void circle(double, double, double, Color, double, bool) override {}
  void text(Font, double, double, std::string_view, Color, double, Align, double) override {}
  int count(std::string_view name, int frame = -1) const {
    return static_cast<int>(std::count_if(sprites.begin(), sprites.end(), [&](const Drawn& d) {
      return d.sprite == name && (frame < 0 || d.frame == frame);
    }));
  }
  int tinted(std::string_view name, int frame, Color c) const {
    return static_cast<int>(std::count_if(sprites.begin(), sprites.end(), [&](const Drawn& d) {
      return d.sprite == name && d.frame == frame && d.tint.r == c.r && d.tint.g == c.g && d.tint.b == c.b;
    }));
  }
  // How far the fiery puffs drawn spread, edge to edge.
  double fire_spread() const {
    double x1 = 1e9, x2 = -1e9, y1 = 1e9, y2 = -1e9;
    for (const Drawn& d : sprites)
      if (d.sprite == "sSmokePuff" && d.tint.r > 200 && d.tint.g < 200 && d.tint.b < 150) {
        const double r = 16 * d.scale;
        x1 = std::min(x1, d.x - r), x2 = std::max(x2, d.x + r);
        y1 = std::min(y1, d.y - r), y2 = std::max(y2, d.y + r);
      }
    return x2 > x1 ? std::max(x2 - x1, y2 - y1) : 0;
  }
};

// The view of a battle's first view, put on a point.
void look_at(World& w, double x, double y) {
  View& v = w.view(0);
  v.follow = kNoInstance;
  v.x = x - v.w / 2;
  v.y = y - v.h / 2;
}

}  // namespace

// Drawing the battle, with all its fires, smoke and flashes, changes nothing in it: the
// same seed plays the same battle drawn and undrawn, to the battle's next random draw.
TEST(BattleLook, DrawingTheBattleLeavesItAsItWas) {
  mvtest::Battle drawn(6, "rWarships"), undrawn(6, "rWarships");
  Sketch sketch;
  drawn.w->set_renderer(&sketch);
  undrawn.w->set_drawing(false);
  for (mvtest::Battle* b : {&drawn, &undrawn}) {
    b->hold(Key::W, 200);  // under way toward the warships
    b->steps(1800);
  }
  EXPECT_GT(drawn.w->made(oBigGunBullet) + drawn.w->made(oCL_bullet) + drawn.w->made(oBB_bullet), 0u);
  for (KindRef k :
       {oBigGunBullet, oCL_bullet, oBB_bullet, oExplosion, oTorpedoExplosion, oLargeSmokeUp, oFlak})
    EXPECT_EQ(drawn.w->made(k), undrawn.w->made(k)) << k.name();
  EXPECT_EQ(drawn.carrier().get(hp), undrawn.carrier().get(hp));
  EXPECT_TRUE(mvtest::same_draws(drawn.w->random(), undrawn.w->random()));
}

// A hull shows one fire for every share of its hp lost, to the nearest, up to what its
// length holds (a scratch shows none); the allied cruiser (100, room for five) and escort
// carrier (150, room for seven) the same:
// the carrier (600 hp on "Medium", room for seven), a destroyer (100, room for four) and
// an army camp (100, room for two).
TEST(BattleLook, FiresShowForTheHpLost) {
  struct Case {
    KindRef kind;
    double hp;
    int fires;
  };
  const Case cases[] = {{oCarrier, 600, 0},  {oCarrier, 580, 0}, {oCarrier, 450, 2}, {oCarrier, 300, 4},
                        {oCarrier, 1, 7},    {oDD, 100, 0},      {oDD, 50, 2},       {oDD, 10, 4},
                        {oArmyCamp, 100, 0}, {oArmyCamp, 40, 1}, {oArmyCamp, 10, 2}, {oUS_CL, 50, 3},
                        {oUS_cvl, 75, 4}};
  for (const Case& c : cases) {
    mvtest::Battle b(1, "rTestSea");
    Sketch sketch;
    b.w->set_renderer(&sketch);
    Instance* p = c.kind == oCarrier ? &b.carrier() : b.w->spawn(c.kind, 800, 800, 0);
    p->speed = 0;
    for (int n = 0; n < kTimerCount; ++n) b.w->set_timer(*p, n, 0);
    (*p)[hp] = c.hp;
    look_at(*b.w, p->x, p->y);
    b.steps(1);
    EXPECT_EQ(sketch.count("sFlame"), c.fires) << c.kind.name() << " at " << c.hp;
  }
}

// A shot that runs out its flight throws up spray at sea and dust ashore, and a blast
// is as big as what blew up: a destroyer's is several times an anti-aircraft gun's.
TEST(BattleLook, ShotsFallAsSprayOrDustAndBlastsFitWhatBlewUp) {
  constexpr Color kFoam{236, 246, 244}, kDust{196, 170, 120};
  for (const bool ashore : {false, true}) {
    mvtest::Battle b(1, "rTestSea");
    Sketch sketch;
    b.w->set_renderer(&sketch);
    if (ashore) b.w->spawn(oIslandTerrain, 1200, 1200, 1);
    Instance* shell = b.w->spawn(oBigGunBullet, 1200, 1200, 0);
    shell->speed = 0;
    look_at(*b.w, 1200, 1200);
    b.w->set_timer(*shell, 0, 1);
    b.steps(2);
    EXPECT_EQ(b.w->count(oBigGunBullet), 0);
    EXPECT_EQ(sketch.tinted("sSmokePuff", 0, kFoam) > 0, !ashore) << (ashore ? "ashore" : "at sea");
    EXPECT_EQ(sketch.tinted("sSmokePuff", 0, kDust) > 0, ashore) << (ashore ? "ashore" : "at sea");
  }
  double blast[2] = {0, 0};
  int k = 0;
  for (KindRef victim : {oAA_gun, oDD}) {
    mvtest::Battle b(1, "rTestSea");
    Sketch sketch;
    b.w->set_renderer(&sketch);
    Instance* p = b.w->spawn(victim, 1200, 1200, 0);
    look_at(*b.w, 1200, 1200);
    b.steps(1);
    apply_hit(*b.w, *p, {.damage = 1000, .at = {1200, 1200}, .wreck = Wreck::target_dest(0)});
    b.steps(1);
    blast[k++] = sketch.fire_spread();
  }
  // The destroyer is 120 long, the gun 16.
  EXPECT_GT(blast[1], 3 * blast[0]);
}

// The carrier wears its cyan corner marks only at the wide zooms, where a pixel holds
// more than a unit of the sea (x2 and x1), and not up close (x4 and x3).
TEST(BattleLook, TheCarrierIsMarkedAtTheWideZoomsOnly) {
  mvtest::Battle b(1, "rTestSea");
  Sketch sketch;
  b.w->set_renderer(&sketch);
  const int expected[4] = {0, 0, 8, 8};  // two strokes at each of four corners
  for (int zoom = 1; zoom <= 4; ++zoom) {
    if (zoom > 1) b.press(Key::PageUp);
    b.steps(1);
    ASSERT_EQ(b.controller().get(mv::zoom), zoom);
    const auto cyan = std::count_if(sketch.lines.begin(), sketch.lines.end(), [](Color c) {
      return c.r == look::kCyan.r && c.g == look::kCyan.g && c.b == look::kCyan.b;
    });
    EXPECT_EQ(cyan, expected[zoom - 1]) << "zoom " << zoom;
  }
}

// A flak burst's smudge thins away a few seconds after it burst, so that a long battle's
// sky is not freckled with old bursts; the burst itself stands, as dangerous to the next
// aircraft as before: only the look fades. The enemy's and the carrier's alike.
TEST(BattleLook, FlakSmudgesFadeAwayWhileTheBurstStands) {
  struct Case {
    double age;
    bool drawn;
  };
  const Case cases[] = {{1, true},
                        {look::kFlakPuffFrames + look::kFlakSettleFrames, true},
                        {look::kFlakGoneAt - 10, true},
                        {look::kFlakGoneAt + 1, false},
                        {3000, false}};
  for (KindRef kind : {oFlak, oCarrierFlak}) {
    mvtest::Battle b(1, "rTestSea");
    Sketch sketch;
    b.w->set_renderer(&sketch);
    b.w->spawn(kind, 1200, 1200, -3);
    look_at(*b.w, 1200, 1200);
    double age = 0;
    for (const Case& c : cases) {
      b.steps(static_cast<int>(c.age - age));
      age = c.age;
      EXPECT_EQ(sketch.count(kind == oFlak ? "sFlak" : "sCarrierFlak") > 0, c.drawn)
          << kind.name() << " at " << c.age;
      EXPECT_EQ(b.w->count(kind), 1) << kind.name() << " at " << c.age;
    }
  }
  EXPECT_GT(look::flak_smudge_alpha(look::kFlakPuffFrames + look::kFlakSettleFrames), 0.8);
  EXPECT_EQ(look::flak_smudge_alpha(look::kFlakGoneAt), 0);
}
