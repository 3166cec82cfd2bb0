// SPDX-License-Identifier: GPL-3.0-or-later
// Headless screenshots of a small made-up scene: a ship sprite in the world view, a
// line of text and a strip on the GUI layer, and sprites without a usable picture.
// The picture is checked by the colour of its regions, at two window shapes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "platform/sdl_renderer.h"
#include "runtime/world.h"

namespace {

using namespace mv;

const SpriteRef sShip{"sShotShip"};              // a red hull, 64 x 32
const SpriteRef sNoPicture{"sShotNoPicture"};    // listed, with no SVG at all
const SpriteRef sBadPicture{"sShotBadPicture"};  // its SVG is not a picture
const KindRef oShip{"oShotShip"}, oNoPicture{"oShotNoPicture"}, oBadPicture{"oShotBadPicture"};
const KindRef oHud{"oShotHud"};

constexpr Color kSea{10, 20, 120};
constexpr Color kStrip{0, 200, 0};

const char* kShipSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32" viewBox="0 0 64 32">)"
    R"(<rect x="0" y="0" width="64" height="32" fill="#ff0000"/></svg>)";

SpriteBook& book() {
  static SpriteBook b = [] {
    SpriteBook s;
    s.add(sShip, {1, 64, 32, 32, 16, true});
    s.add(sNoPicture, {1, 40, 40, 20, 20, true});
    return s;
  }();
  return b;
}

std::string_view source(std::string_view name) {
  if (name == sShip.name()) return kShipSvg;
  if (name == sBadPicture.name()) return "<svg width='oops'>";
  return {};
}

// A strip along the whole top edge, and a line of text held by the bottom-left corner.
void hud(World& w, Instance&) {
  w.gfx().rect(Rect{0, 0, w.layout().gui_width(), 40}, kStrip, 1.0);
  const Point at = w.layout().place(Point{20, 380}, Anchor::BottomLeft);
  w.gfx().text(Font::Font1, at.x, at.y, "MAROVANT", kWhite, 1.0, Align::Left, 2.0);
}

void setup(World& w) {
  View& v = w.view(0);
  v.shown = true;
  v.x = 0, v.y = 0, v.w = 800, v.h = 450;
  v.port = {0, 0, 1, 1};
  w.spawn(oShip, 400, 225);
  w.spawn(oNoPicture, 150, 225);
  w.spawn(oBadPicture, 650, 225);
  w.spawn(oHud, 0, 0);
}

// The scene drawn once by the headless platform at the given window size; the PNG as
// an ARGB8888 surface.
struct Shot {
  SDL_Surface* s = nullptr;
  ~Shot() {
    if (s) SDL_FreeSurface(s);
  }
  Color at(double x, double y) const {
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    const Uint32 v = static_cast<const Uint32*>(s->pixels)[py * (s->pitch / 4) + px];
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
  }
  // Pixels in a box that are nearly white.
  int white_in(double x1, double y1, double x2, double y2) const {
    int n = 0;
    for (int y = static_cast<int>(y1); y < static_cast<int>(y2); ++y)
      for (int x = static_cast<int>(x1); x < static_cast<int>(x2); ++x) {
        const Color c = at(x, y);
        n += c.r > 220 && c.g > 220 && c.b > 220;
      }
    return n;
  }
};

void draw_scene(int w, int h, Shot& shot) {
  static Registry reg = [] {
    Registry r;
    r.kind(oShip).sprite(sShip);
    r.kind(oNoPicture).sprite(sNoPicture);
    r.kind(oBadPicture).sprite(sBadPicture);
    r.kind(oHud).on_gui_draw(hud);
    r.room({.name = "rShot", .width = 1600, .height = 900, .background = kSea, .setup = setup, .tile = {}});
    return r;
  }();
  const std::string file =
      (std::filesystem::temp_directory_path() / ("marovant-shot-" + std::to_string(getpid()) + "-" +
                                                 std::to_string(w) + "x" + std::to_string(h) + ".png"))
          .string();
  PlatformOptions o;
  o.width = w;
  o.height = h;
  o.screenshot_frames = {1};
  auto platform = make_headless_platform(o);
  auto* r = dynamic_cast<platform::SdlRenderer*>(&platform->renderer());
  ASSERT_NE(r, nullptr) << "the headless platform draws screenshots with SDL";
  r->set_sprite_book(&book());
  r->set_sprite_source(source);

  WorldOptions wo;
  wo.seed_fixed = true;
  wo.sprites = &book();
  World world(reg, wo);
  world.set_renderer(&platform->renderer());
  world.layout() = ScreenLayout{w, h};
  ASSERT_TRUE(world.start("rShot"));
  ASSERT_TRUE(platform->poll(world));
  world.set_drawing(platform->wants_drawing(world.frame() + 1));
  world.step();
  std::string error;
  ASSERT_TRUE(platform->screenshot(file, error)) << error;

  SDL_Surface* png = IMG_Load(file.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  shot.s = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(png);
  std::filesystem::remove(file);
  ASSERT_NE(shot.s, nullptr);
}

bool near(Color c, Color want, int tolerance = 40) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}

struct WindowShape {
  int w, h;
  double scale;        // of the GUI layer, which fills the window
  double world_scale;  // pixels per room unit in the view
};

class SceneShot : public ::testing::TestWithParam<WindowShape> {};

TEST_P(SceneShot, SpriteTextAndStripWhereTheyBelong) {
  const WindowShape ws = GetParam();
  Shot shot;
  ASSERT_NO_FATAL_FAILURE(draw_scene(ws.w, ws.h, shot));
  ASSERT_EQ(shot.s->w, ws.w);
  ASSERT_EQ(shot.s->h, ws.h);
  const double cx = ws.w / 2.0, cy = ws.h / 2.0;
  const double gui_h = ws.h / ws.scale;
  const auto gui = [&](double gx, double gy) { return std::pair{gx * ws.scale, gy * ws.scale}; };

  // The ship at the view's centre, 64 x 32 room units wide.
  EXPECT_TRUE(near(shot.at(cx, cy), {255, 0, 0}));
  EXPECT_TRUE(near(shot.at(cx + 28 * ws.world_scale, cy + 12 * ws.world_scale), {255, 0, 0}));
  EXPECT_TRUE(near(shot.at(cx + 40 * ws.world_scale, cy), kSea)) << "the hull ends at 32 units";
  EXPECT_TRUE(near(shot.at(cx, cy + 24 * ws.world_scale), kSea));

  // The strip along the window's top edge, from side to side, and no lower.
  EXPECT_TRUE(near(shot.at(2, 2), kStrip));
  EXPECT_TRUE(near(shot.at(ws.w - 2, 35 * ws.scale), kStrip));
  EXPECT_TRUE(near(shot.at(cx, 20 * ws.scale), kStrip));
  EXPECT_FALSE(near(shot.at(cx, 50 * ws.scale), kStrip));

  // The text, twice the size of the bold font, 70 units above the bottom-left corner.
  auto [tx1, ty1] = gui(20, gui_h - 70);
  auto [tx2, ty2] = gui(200, gui_h - 35);
  EXPECT_GT(shot.white_in(tx1, ty1, tx2, ty2), 200);
  auto [ex1, ey1] = gui(20, gui_h - 120);
  auto [ex2, ey2] = gui(200, gui_h - 75);
  EXPECT_EQ(shot.white_in(ex1, ey1, ex2, ey2), 0) << "nothing above the text";
}

INSTANTIATE_TEST_SUITE_P(Windows, SceneShot,
                         // The largest size the command line takes, drawn in cells.
                         ::testing::Values(WindowShape{1280, 720, 1.6, 1.6},
                                           WindowShape{1000, 1000, 1.25, 1.25},
                                           WindowShape{844, 390, 390.0 / 450, 390.0 / 450},
                                           WindowShape{16384, 16384, 20.48, 20.48}),
                         [](const auto& p) {
                           return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
                         });

TEST(SceneShot, SpriteWithoutPictureIsAMagentaBox) {
  Shot shot;
  ASSERT_NO_FATAL_FAILURE(draw_scene(1280, 720, shot));
  // No SVG at all: the box has the book's size (40 x 40 units round (150, 225)).
  const Color no_svg = shot.at(150 * 1.6 - 14 * 1.6, 225 * 1.6 - 14 * 1.6);
  EXPECT_GT(no_svg.r, 120);
  EXPECT_LT(no_svg.g, 60);
  EXPECT_GT(no_svg.b, 150);
  EXPECT_TRUE(near(shot.at(150 * 1.6 - 30 * 1.6, 225 * 1.6), kSea)) << "no wider than the sprite";
  // An SVG that is no picture: a box of the default 32 x 32 round (650, 225).
  const Color bad = shot.at(650 * 1.6 - 12 * 1.6, 225 * 1.6 - 12 * 1.6);
  EXPECT_GT(bad.r, 120);
  EXPECT_LT(bad.g, 60);
  EXPECT_GT(bad.b, 150);
}

}  // namespace
