// SPDX-License-Identifier: GPL-3.0-or-later
// The screens outside a battle on a phone lying down and standing up, a tablet, a 16:9
// monitor and a wide one, measured with the game's own fonts as the window draws them:
// every button lies inside the window, a finger wide and clear of the others, its label
// on it; every text lies inside the window and is drawn large enough to read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../game/game_fixture.h"
#include "common/names.h"
#include "front_end/options_extras.h"
#include "front_end/screen_layout.h"
#include "platform/platform.h"
#include "platform/sdl_renderer.h"

namespace {

using namespace mv;

struct Shape {
  int w, h;
};
constexpr Shape kShapes[] = {{844, 390}, {390, 844}, {1024, 768}, {1280, 720}, {2560, 1080}};

// Draws nothing; keeps every text with its box (room units, as the screen shows them)
// measured by the window's own renderer.
class Measurer final : public Renderer {
 public:
  struct Text {
    std::string s;
    Rect box;
    bool gui = false;  // drawn on the GUI layer
  };
  explicit Measurer(const Renderer& fonts) : fonts_(fonts) {}
  std::vector<Text> texts;
  std::vector<Rect> gui_sprites;  // the boxes of the frames drawn on the GUI layer, in its units
  Point gui_origin;               // where the GUI layer's corner lies in the room
  void begin_frame(Color) override {
    texts.clear();
    gui_sprites.clear();
    gui_ = false;
  }
  void begin_view(const Rect&, const Rect&) override { gui_ = false; }
  void begin_gui() override { gui_ = true; }
  void end_frame() override {}
  void sprite(SpriteRef s, int, double x, double y, double xs, double ys, double, Color, double) override {
    const SpriteInfo& i = SpriteBook::game().get(s);
    if (!gui_ || !i.known) return;
    gui_sprites.push_back({x - i.origin_x * xs, y - i.origin_y * ys, x + (i.width - i.origin_x) * xs,
                           y + (i.height - i.origin_y) * ys});
  }
  void rect(const Rect&, Color, double, bool) override {}
  void round_rect(const Rect&, double, Color, double, bool) override {}
  void line(double, double, double, double, double, Color, double) override {}
  void circle(double, double, double, Color, double, bool) override {}
  void text(Font f, double x, double y, std::string_view s, Color, double, Align a, double scale) override {
    if (s.empty()) return;
    const double tw = text_width(f, s, scale), th = text_height(f, s, scale);
    const double left = a == Align::Left ? x : a == Align::Center ? x - tw / 2 : x - tw;
    const Point o = gui_ ? gui_origin : Point{0, 0};
    texts.push_back({std::string(s), {left + o.x, y + o.y, left + tw + o.x, y + th + o.y}, gui_});
  }
  double text_width(Font f, std::string_view s, double scale) const override {
    return fonts_.text_width(f, s, scale);
  }
  double text_height(Font f, std::string_view s, double scale) const override {
    return fonts_.text_height(f, s, scale);
  }

 private:
  const Renderer& fonts_;
  bool gui_ = false;
};

bool inside(const Rect& in, const Rect& r, double slack = 0.5) {
  return r.x1 >= in.x1 - slack && r.y1 >= in.y1 - slack && r.x2 <= in.x2 + slack && r.y2 <= in.y2 + slack;
}

std::string name(const Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x1)) + "," + std::to_string(static_cast<int>(r.y1)) + ")-(" +
         std::to_string(static_cast<int>(r.x2)) + "," + std::to_string(static_cast<int>(r.y2)) + ")";
}

// Checks the screen shown now; `where` names it in failures. Under the loading screen's
// overlay the buttons' labels are not looked for.
void check_screen(World& w, Measurer& m, const std::string& where, bool overlay = false) {
  m.gui_origin = {screen_area(w).x1, screen_area(w).y1};
  w.redraw();
  const Rect area = screen_area(w);
  const double finger = finger_units(w);
  std::vector<Instance*> buttons;
  for (KindRef k : {o128x64, oArrowDown, obj_QFN, oScenarioRow})
    for (Instance* b : w.all_of(k)) buttons.push_back(b);
  ASSERT_FALSE(buttons.empty()) << where;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const Rect b = w.bbox(*buttons[i]);
    EXPECT_TRUE(inside(area, b)) << where << ": a button at " << name(b) << " is off the window "
                                 << name(area);
    EXPECT_GE(std::min(b.w(), b.h()) + 1e-6, finger)
        << where << ": the button at " << name(b) << " is under a finger";
    for (size_t j = i + 1; j < buttons.size(); ++j)
      EXPECT_FALSE(b.overlaps(w.bbox(*buttons[j])))
          << where << ": buttons at " << name(b) << " and " << name(w.bbox(*buttons[j])) << " overlap";
  }
  // The scenario rows and the setting buttons stand on their panels.
  for (Instance* b : buttons) {
    const Rect r = w.bbox(*b);
    if (b->kind == oScenarioRow) {
      EXPECT_TRUE(inside(scenarios_panel(w), r))
          << where << ": a scenario row at " << name(r) << " is off its panel";
    }
    if (w.room().name == "rOptions" && b->kind == o128x64 && std::fabs(home_of(*b).x - 704) > 0.5) {
      EXPECT_TRUE(inside(options_panel(w), r))
          << where << ": a setting at " << name(r) << " is off its panel";
    }
  }
  ASSERT_FALSE(m.texts.empty()) << where;
  for (const Measurer::Text& t : m.texts) {
    EXPECT_TRUE(inside(area, t.box)) << where << ": \"" << t.s << "\" at " << name(t.box)
                                     << " is off the window";
    // A label drawn on a button stays on it.
    for (Instance* b : buttons) {
      const Rect r = w.bbox(*b);
      const double cx = (t.box.x1 + t.box.x2) / 2, cy = (t.box.y1 + t.box.y2) / 2;
      if (!overlay && r.contains(cx, cy) && b->kind != obj_QFN) {
        EXPECT_TRUE(inside(r, t.box, 1)) << where << ": \"" << t.s << "\" runs off its button " << name(r);
      }
    }
  }
}

TEST(ScreenShapes, EveryScreenFitsEveryWindowWithButtonsAFingerWideAndTextOnThem) {
  for (const Shape s : kShapes) {
    PlatformOptions o;
    o.width = s.w;
    o.height = s.h;
    o.screenshot_frames = {1};
    auto platform = make_headless_platform(o);
    auto* fonts = dynamic_cast<platform::SdlRenderer*>(&platform->renderer());
    ASSERT_NE(fonts, nullptr) << "the headless platform measures text with SDL";
    Measurer m(*fonts);
    mvtest::Game g;
    World& w = *g.w;
    w.layout() = ScreenLayout{s.w, s.h};
    w.set_renderer(&m);
    g.launch();
    g.steps(1);
    const std::string shape = std::to_string(s.w) + "x" + std::to_string(s.h);
    auto open = [&](const char* room) {
      w.go_to_room(room);
      w.apply_pending();
      g.steps(1);
    };
    check_screen(w, m, "rTitle at " + shape);
    open("rOptions");
    for (int p = 1; p <= kOptionsPages; ++p) {
      (*w.first(oOptions))[Field{"page"}] = p;
      g.steps(1);
      check_screen(w, m, "options page " + std::to_string(p) + " at " + shape);
    }
    open("rAbout");
    check_screen(w, m, "rAbout at " + shape);
    open("rScenarios");
    check_screen(w, m, "rScenarios at " + shape);
    open("rTitle");
    w.spawn(oLoading, 400, 225, -5);
    check_screen(w, m, "the loading screen at " + shape, true);
  }
}

TEST(ScreenShapes, TextIsDrawnAtLeastTwelvePixelsTallOnAPhoneAndAsBeforeOnALargerScreen) {
  struct Case {
    Shape s;
    double font2_px;  // a line of Font2 at scale 1, in window pixels, at least
  };
  for (const Case c : {Case{{844, 390}, 12}, Case{{390, 844}, 12}, Case{{1280, 720}, 12 * 1.6}}) {
    PlatformOptions o;
    o.width = c.s.w;
    o.height = c.s.h;
    o.screenshot_frames = {1};
    auto platform = make_headless_platform(o);
    auto* r = dynamic_cast<platform::SdlRenderer*>(&platform->renderer());
    ASSERT_NE(r, nullptr);
    const double k = ScreenLayout{c.s.w, c.s.h}.scale();
    EXPECT_GE(r->text_height(Font::Font2, "Ag") * k, c.font2_px - 0.5) << c.s.w << "x" << c.s.h;
    EXPECT_GE(r->text_height(Font::Font1, "Ag") * k, 12 - 0.5) << c.s.w << "x" << c.s.h;
  }
}

TEST(ScreenShapes, AFingerWideButtonOnAPhoneAndTheLayerAsBeforeFrom16By9Up) {
  struct Case {
    ScreenLayout l;
    double gui_w, gui_h;
  };
  const Case cases[] = {
      {{1280, 720}, 800, 450},
      {{2560, 1080}, 2560 / 2.4, 450},
      {{1024, 768}, 800, 600},
      {{844, 390}, 844 / (390 / 450.0), 450},               // a 64-unit button is 55 points: as it was
      {{390, 844}, 390 / 0.6875, 844 / 0.6875},             // standing up: 44 points, the layer narrower
      {{390 * 3, 844 * 3, 3}, 390 / 0.6875, 844 / 0.6875},  // the same phone at 3 pixels a point
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.l.gui_width(), c.gui_w, 0.01) << c.l.window_w << "x" << c.l.window_h;
    EXPECT_NEAR(c.l.gui_height(), c.gui_h, 0.01) << c.l.window_w << "x" << c.l.window_h;
    EXPECT_GE(64 * c.l.scale() / c.l.pixel_ratio, kMinButtonPoints - 1e-9);
  }
}

}  // namespace

// The battle's top panel at every shape: no value runs into another readout's icon (on a
// phone held upright the values stand under their icons), and every value lies inside
// the window.
TEST(ScreenShapes, TheTopPanelsValuesKeepClearOfTheOtherReadoutsIcons) {
  for (const Shape s : kShapes) {
    PlatformOptions o;
    o.width = s.w;
    o.height = s.h;
    o.screenshot_frames = {1};
    auto platform = make_headless_platform(o);
    auto* fonts = dynamic_cast<platform::SdlRenderer*>(&platform->renderer());
    ASSERT_NE(fonts, nullptr);
    Measurer m(*fonts);
    mvtest::Battle b;
    World& w = *b.w;
    w.layout() = ScreenLayout{s.w, s.h};
    w.set_renderer(&m);
    b.steps(2);
    const std::string shape = std::to_string(s.w) + "x" + std::to_string(s.h);
    // The top panel's values and icons: what the GUI layer draws in its top 64 units.
    std::vector<Rect> values, icons;
    for (const Measurer::Text& t : m.texts)
      if (t.gui && t.box.y1 <= 64) values.push_back(t.box);
    for (const Rect& r : m.gui_sprites)
      if ((r.y1 + r.y2) / 2 <= 64) icons.push_back(r);
    ASSERT_GE(values.size(), 5u) << shape;
    for (const Rect& t : values) {
      EXPECT_LE(t.x2, w.layout().gui_width() + 0.5) << shape << ": a value off the window at " << name(t);
      // A value's own icon stands left of it or over it: the nearest icon whose middle is
      // not right of the value's; it may share the value's box.
      const Rect* own = nullptr;
      const double mid = (t.x1 + t.x2) / 2;
      for (const Rect& i : icons) {
        const double im = (i.x1 + i.x2) / 2;
        if (im <= mid + 1 && (!own || im > (own->x1 + own->x2) / 2)) own = &i;
      }
      for (const Rect& i : icons)
        if (&i != own) {
          EXPECT_FALSE(t.overlaps(i))
              << shape << ": a value at " << name(t) << " runs into an icon at " << name(i);
        }
    }
  }
}
