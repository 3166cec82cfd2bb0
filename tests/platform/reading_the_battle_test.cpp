// SPDX-License-Identifier: GPL-3.0-or-later
// The battle reads at every zoom: every ship and aircraft wears its side's badge at x2
// and x1 (and not up close); infantry and flags in a grove reach the picture through
// the palms; the player's plane under a cloud keeps most of its contrast; a running
// torpedo's track shows at x1. The pictures are drawn by SDL's software renderer with
// the game's own sprites, each with the thing looked at and without it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle_control/battle_control.h"
#include "common/battle_marks.h"
#include "common/fields.h"
#include "common/look.h"
#include "common/names.h"
#include "game/game_fixture.h"
#include "platform/sdl_renderer.h"

namespace {

using namespace mv;

constexpr int kW = 1280, kH = 720;

// An open sea drawn into a 1280 x 720 picture, view 0 put where a test looks.
struct Sea {
  mvtest::Battle b{1, "rTestSea"};
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<platform::SdlRenderer> r;
  World& w = *b.w;

  Sea() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) return;
    r = std::make_unique<platform::SdlRenderer>(sdl);
    r->set_background_sprites(false);
    r->set_presents(false);
    w.layout() = ScreenLayout{kW, kH};
    w.set_renderer(r.get());
    // The carrier out of the way of what is looked at.
    Instance& cv = b.carrier();
    cv.x = 300, cv.y = 300, cv.speed = 0;
  }
  ~Sea() {
    w.set_renderer(nullptr);
    r.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
  }
  // View 0, `width` units wide, centred on (x, y).
  void look_at(double x, double y, double width) {
    View& v = w.view(0);
    v.follow = kNoInstance;
    v.w = width, v.h = width * 9 / 16;
    v.x = x - v.w / 2, v.y = y - v.h / 2;
  }
  Point pixel(double x, double y) const {
    const View& v = w.view(0);
    return {(x - v.x) * kW / v.w, (y - v.y) * kW / v.w};
  }
  std::vector<Uint32> picture() {
    r->capture_next_frame();
    w.redraw();
    std::vector<Uint32> px;
    const SDL_Surface* s = r->captured();
    if (!s) return px;
    for (int y = 0; y < s->h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
      px.insert(px.end(), row, row + s->w);
    }
    return px;
  }
  // The picture with `p` drawn and without it.
  std::pair<std::vector<Uint32>, std::vector<Uint32>> with_and_without(Instance& p) {
    auto with = picture();
    p.visible = false;
    auto without = picture();
    p.visible = true;
    return {with, without};
  }
};

int channel_gap(Uint32 a, Uint32 b) {
  int d = 0;
  for (int shift : {0, 8, 16})
    d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
  return d;
}

// Over the pixels within `half` of `at`: how many differ by more than `levels`, and the
// sum of their differences.
struct Gap {
  int pixels = 0;
  long sum = 0;
};
Gap gap(const std::vector<Uint32>& a, const std::vector<Uint32>& b, Point at, double half, int levels) {
  Gap g;
  if (a.size() != size_t{kW} * kH || b.size() != a.size()) return g;
  for (int y = std::max(0, static_cast<int>(at.y - half)); y < std::min(kH, static_cast<int>(at.y + half));
       ++y)
    for (int x = std::max(0, static_cast<int>(at.x - half)); x < std::min(kW, static_cast<int>(at.x + half));
         ++x) {
      const int d = channel_gap(a[size_t(y) * kW + x], b[size_t(y) * kW + x]);
      g.sum += d;
      g.pixels += d > levels;
    }
  return g;
}

#define SKIP_WITHOUT_RENDERER(s) \
  if (!(s).r) GTEST_SKIP() << "no software renderer"

// Keeps the badges a frame draws: where, and which side's.
class Badges final : public Renderer {
 public:
  struct Badge {
    int frame;
    double x, y;
  };
  std::vector<Badge> drawn;
  int yellow_lines = 0;
  double scale = 1;
  void begin_frame(Color) override {
    drawn.clear();
    yellow_lines = 0;
  }
  void begin_view(const Rect& world, const Rect& port) override { scale = kW * port.w() / world.w(); }
  Point view_scale() const override { return {scale, scale}; }
  void begin_gui() override {}
  void end_frame() override {}
  void sprite(SpriteRef s, int frame, double x, double y, double, double, double, Color, double) override {
    if (s == look::sSideMark) drawn.push_back({frame, x, y});
  }
  void rect(const Rect&, Color, double, bool) override {}
  void round_rect(const Rect&, double, Color, double, bool) override {}
  void line(double, double, double, double, double, Color c, double) override {
    yellow_lines += c.r == look::kYellow.r && c.g == look::kYellow.g && c.b == look::kYellow.b;
  }
  void circle(double, double, double, Color, double, bool) override {}
  void text(Font, double, double, std::string_view, Color, double, Align, double) override {}
};

}  // namespace

// Every ship and aircraft that carries a badge, and the enemy's riflemen, wear their
// own side's, once, by themselves, at x2 and x1, and none at x4 and x3, whichever way
// they are turned.
TEST(ReadingTheBattle, EveryShipAndAircraftWearsItsSidesBadgeAtTheWideZoomsOnly) {
  std::vector<look::SideMarked> rows(look::side_marked().begin(), look::side_marked().end());
  ASSERT_FALSE(rows.empty());
  for (KindRef k : look::badged_riflemen()) rows.push_back({k, look::Side::Enemy, false, false});
  for (const look::SideMarked& row : rows) {
    mvtest::Battle b(1, "rTestSea");
    Badges badges;
    b.w->set_renderer(&badges);
    Instance& cv = b.carrier();
    cv.x = 300, cv.y = 300;
    Instance* p = row.kind == oCarrier ? &cv : b.w->spawn(row.kind, 2400, 1600, row.aircraft ? -5 : 0);
    ASSERT_NE(p, nullptr) << row.kind.name();
    p->xscale = p->yscale = 1;
    p->angle = 30;
    for (int zoom = 0; zoom < 4; ++zoom) {
      View& v = b.w->view(0);
      v.follow = kNoInstance;
      v.w = kViewWidths[zoom], v.h = v.w * 9 / 16;
      v.x = p->x - v.w / 2, v.y = p->y - v.h / 2;
      b.w->redraw();
      int own = 0, wrong = 0;
      for (const Badges::Badge& d : badges.drawn) {
        if (std::hypot(d.x - p->x, d.y - p->y) > 200) continue;
        (d.frame == (row.side == look::Side::Ours ? 0 : 1) ? own : wrong) += 1;
      }
      const bool wide = zoom >= 2;
      EXPECT_EQ(own, wide ? 1 : 0) << row.kind.name() << " at view " << zoom;
      EXPECT_EQ(wrong, 0) << row.kind.name() << " at view " << zoom;
    }
  }
}

// Marines, an enemy rifleman and an enemy flag each stand under a palm in a grove: at x2
// and x1 each changes the picture where it stands, and the marines' ring shows round them.
TEST(ReadingTheBattle, InfantryAndFlagsShowThroughAGrove) {
  Sea s;
  SKIP_WITHOUT_RENDERER(s);
  World& w = s.w;
  const Point at{2400, 1600};
  for (int i = -3; i <= 3; ++i)
    for (int j = -2; j <= 2; ++j) w.spawn(oIslandTerrain, at.x + i * 60, at.y + j * 60, 1);
  Instance* marines = w.spawn(oMarines, at.x - 60, at.y, -2);
  Instance* rifleman = w.spawn(oAiMarines, at.x + 60, at.y, -2);
  Instance* flag = w.spawn(oCaptureFlag, at.x, at.y + 50, -4);
  ASSERT_TRUE(marines && rifleman && flag);
  s.look_at(at.x, at.y, kViewWidths[0]);
  // A palm over each of them, and a grove all round.
  for (const Instance* p : {marines, rifleman, flag}) {
    for (int k = 0; k < 3; ++k) {
      Instance* palm = w.spawn(oPalm, p->x + (k - 1) * 4, p->y + (k - 1) * 3, -3);
      palm->xscale = palm->yscale = 1;
    }
  }
  for (int i = 0; i < 40; ++i)
    if (Instance* palm = w.spawn(oPalm, at.x - 180 + (i % 8) * 50, at.y - 110 + (i / 8) * 55, -3))
      palm->xscale = palm->yscale = 1;
  for (Instance* p : {marines, rifleman, flag}) {
    p->speed = 0;
    for (int n = 0; n < kTimerCount; ++n) w.set_timer(*p, n, 0);
  }
  s.b.steps(1);  // the decorations in sight switched on
  for (const int zoom : {2, 3}) {
    s.look_at(at.x, at.y, kViewWidths[zoom]);
    s.picture();  // the palms' pictures made at this size
    for (Instance* p : {marines, rifleman, flag}) {
      const auto [with, without] = s.with_and_without(*p);
      const Gap g = gap(with, without, s.pixel(p->x, p->y), 6, 40);
      EXPECT_GE(g.pixels, 6) << p->kind.name() << " hidden in the grove at view " << zoom;
    }
  }
}

// The player's plane in clear sky and under a cloud, at x4 and x1: under the cloud it
// keeps at least three quarters of the contrast it has against the open sea (the cloud
// alone would leave it under a third).
TEST(ReadingTheBattle, ThePlayersPlaneUnderACloudKeepsItsContrast) {
  Sea s;
  SKIP_WITHOUT_RENDERER(s);
  World& w = s.w;
  Instance* plane = w.spawn(oPlane, 2400, 1600, -5);
  ASSERT_NE(plane, nullptr);
  Instance* cloud = w.spawn(oCloud, 3400, 1600, -6);
  s.b.steps(1);
  for (const int zoom : {0, 3}) {
    long clear_sky = 0, clouded = 0;
    for (const bool under : {false, true}) {
      plane->x = 2400, plane->y = 1600, plane->speed = 0, plane->angle = 20;
      plane->xscale = plane->yscale = 1;
      (*plane)[Field{"landed"}] = 0;  // in the air
      cloud->x = under ? plane->x : 3400, cloud->y = plane->y;
      cloud->xscale = 4, cloud->yscale = 2;
      s.b.steps(1);  // the cloud switched on where it now is
      plane->x = 2400, plane->y = 1600;
      cloud->x = under ? plane->x : 3400, cloud->y = plane->y;
      s.look_at(plane->x, plane->y, kViewWidths[zoom]);
      const auto [with, without] = s.with_and_without(*plane);
      const Gap g = gap(with, without, s.pixel(plane->x, plane->y), 16 * kW / kViewWidths[zoom] + 2, 0);
      (under ? clouded : clear_sky) = g.sum;
    }
    ASSERT_GT(clear_sky, 0) << "the plane is not in the picture at view " << zoom;
    EXPECT_GE(static_cast<double>(clouded), 0.75 * static_cast<double>(clear_sky)) << "view " << zoom;
  }
}

// A torpedo running across the open sea at x1: its track behind it reaches the picture,
// well clear of the torpedo itself.
TEST(ReadingTheBattle, ARunningTorpedosTrackShowsAtTheWidestZoom) {
  Sea s;
  SKIP_WITHOUT_RENDERER(s);
  World& w = s.w;
  Instance* torpedo = w.spawn(oTorpedo, 2400, 1600, 0);
  ASSERT_NE(torpedo, nullptr);
  s.b.steps(1);
  torpedo->x = 2400, torpedo->y = 1600, torpedo->speed = 2, torpedo->direction = torpedo->angle = 0;
  s.look_at(2400, 1600, kViewWidths[3]);
  const auto [with, without] = s.with_and_without(*torpedo);
  // Behind it (to the west), from 20 to 50 units back.
  const Point behind = s.pixel(2400 - 35, 1600);
  const Gap g = gap(with, without, behind, 15 * kW / kViewWidths[3], 16);
  // Two dozen pixels or so show the foam drawn at its size on the water alone.
  EXPECT_GE(g.pixels, 40) << "no track behind the torpedo";
}

// The deck gun shows where it aims while it is manned, at every zoom, and not otherwise.
TEST(ReadingTheBattle, TheDeckGunShowsItsAimWhileManned) {
  mvtest::Battle b(1, "rTestSea");
  Badges lines;
  b.w->set_renderer(&lines);
  Instance* gun = b.w->find(static_cast<InstanceId>(b.carrier().get(deckgun)));
  ASSERT_NE(gun, nullptr);
  for (int zoom = 0; zoom < 4; ++zoom) {
    View& v = b.w->view(0);
    v.follow = kNoInstance;
    v.w = kViewWidths[zoom], v.h = v.w * 9 / 16;
    v.x = gun->x - v.w / 2, v.y = gun->y - v.h / 2;
    for (const bool manned : {false, true}) {
      (*gun)[active] = manned ? 1 : 0;
      b.w->redraw();
      EXPECT_EQ(lines.yellow_lines > 0, manned) << "view " << zoom << (manned ? ", manned" : ", unmanned");
    }
  }
}
