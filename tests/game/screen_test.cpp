// SPDX-License-Identifier: GPL-3.0-or-later
// What the player sees of a battle on windows of every shape: the views that follow the
// carrier, the map view over them, and the buttons of the HUD over their touch regions.
#include <cmath>
#include <set>

#include "battle_control/battle_control.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::Battle;

namespace {

struct Shape {
  int w, h;
};
// A 16:9 monitor, a phone in landscape, a 4:3 tablet, a phone held upright.
constexpr Shape kShapes[] = {{1280, 720}, {844, 390}, {1024, 768}, {720, 1280}};

// Keeps where the views are drawn, in order, and the sprites of the GUI layer.
class Recorder final : public Renderer {
 public:
  struct Sprite {
    std::string name;
    int frame;
    double x, y, xscale, angle;
  };
  struct Mark {
    double x, y;
    Color c;
  };
  std::vector<Rect> ports;
  std::vector<Sprite> gui;
  std::vector<Mark> marks;
  void begin_frame(Color) override {
    ports.clear();
    gui.clear();
    marks.clear();
    in_gui_ = false;
  }
  void begin_view(const Rect&, const Rect& port) override { ports.push_back(port); }
  void begin_gui() override { in_gui_ = true; }
  void end_frame() override {}
  void sprite(SpriteRef s, int frame, double x, double y, double xscale, double, double angle, Color,
              double) override {
    if (in_gui_) gui.push_back({s.name(), frame, x, y, xscale, angle});
  }
  void rect(const Rect&, Color, double, bool) override {}
  void round_rect(const Rect&, double, Color, double, bool) override {}
  void line(double, double, double, double, double, Color, double) override {}
  void circle(double x, double y, double, Color c, double, bool) override {
    if (in_gui_) marks.push_back({x, y, c});
  }
  void text(Font, double, double, std::string_view, Color, double, Align, double) override {}

 private:
  bool in_gui_ = false;
};

// The shown zoom view (the main view).
int main_view(const World& w) {
  for (int n = 0; n < kViewCount; ++n)
    if (w.view(n).shown) return n;
  return -1;
}

// An instance's box on the GUI layer, as the main view shows it.
Rect on_screen(const World& w, const Rect& box) {
  const Rect r = w.shown_rect(main_view(w));
  const double kx = w.layout().gui_width() / r.w(), ky = w.layout().gui_height() / r.h();
  return {(box.x1 - r.x1) * kx, (box.y1 - r.y1) * ky, (box.x2 - r.x1) * kx, (box.y2 - r.y1) * ky};
}

void set_zoom(Battle& b, int zoom) {
  while (b.controller().get(mv::zoom) != zoom) b.key(Key::PageUp);
}

// The carrier is placed 160 units in from the left or right edge: it must start clear of
// the steering and firing buttons, the zoom buttons and the top panel, at every zoom
// and on every window shape. So must a carrier that has sailed into a corner.
TEST(Screen, CarrierAtTheRoomEdgeIsClearOfTheControlsAtEveryZoom) {
  for (const Shape s : kShapes) {
    Battle b(3, "rMapMedium");
    World& w = *b.w;
    w.layout() = ScreenLayout{s.w, s.h};
    b.steps(1);
    Instance& cv = b.carrier();
    const double rw = w.room_width(), rh = w.room_height();
    const Point spots[] = {{160, rh / 2}, {rw - 160, rh / 2}, {160, 160}, {rw - 160, rh - 160}};
    for (int zoom = 1; zoom <= 4; ++zoom) {
      set_zoom(b, zoom);
      for (const Point at : spots) {
        cv.x = at.x, cv.y = at.y, cv.speed = 0;
        cv.angle = at.x < rw / 2 ? 0 : 180;
        b.steps(1);
        const Rect box = on_screen(w, w.bbox(cv));
        const std::string where = std::to_string(s.w) + "x" + std::to_string(s.h) + " zoom " +
                                  std::to_string(zoom) + " at (" + std::to_string(at.x) + ", " +
                                  std::to_string(at.y) + ")";
        EXPECT_GE(box.y1, 64) << "under the top panel, " << where;
        EXPECT_TRUE(box.x1 >= 0 && box.y1 >= 0 && box.x2 <= w.layout().gui_width() &&
                    box.y2 <= w.layout().gui_height())
            << "off the screen, " << where;
        for (const VirtualKey& v : w.input().virtual_keys())
          EXPECT_FALSE(box.overlaps(v.area)) << "under the button of " << key_name(v.key) << ", " << where;
      }
    }
  }
}

// M shows the map at every zoom level, over a main view that stays shown; the map is
// drawn after the main view, in a frame below the top panel, shows more than the main
// view, and follows what the main view follows: the carrier, then the plane.
TEST(Screen, MapViewShowsAtEveryZoomOverTheMainViewFollowingTheUnit) {
  for (const Shape s : kShapes) {
    Battle b(3, "rMapMedium");
    World& w = *b.w;
    Recorder rec;
    w.set_renderer(&rec);
    w.layout() = ScreenLayout{s.w, s.h};
    b.key(Key::M);
    const std::string shape = std::to_string(s.w) + "x" + std::to_string(s.h);
    for (int zoom = 1; zoom <= 4; ++zoom) {
      set_zoom(b, zoom);
      const std::string where = shape + " zoom " + std::to_string(zoom);
      const View& map = w.map_view();
      ASSERT_TRUE(map.shown) << where;
      ASSERT_EQ(main_view(w), zoom - 1) << where;
      EXPECT_EQ(map.follow, b.carrier().id) << where;
      const Rect main = w.shown_rect(zoom - 1), shown = w.map_shown_rect();
      EXPECT_GT(shown.w(), main.w()) << where;
      EXPECT_GT(shown.h(), main.h()) << where;
      EXPECT_TRUE(shown.contains(b.carrier().x, b.carrier().y)) << where;
      ASSERT_EQ(rec.ports.size(), 2u) << where;
      EXPECT_EQ(rec.ports.back().x1, map.port.x1) << "the map is drawn last, " << where;
      const Rect frame = map_frame(w);
      EXPECT_GE(frame.y1, 64) << where;
      EXPECT_LE(frame.x2, w.layout().gui_width()) << where;
      EXPECT_LE(frame.y2, w.layout().gui_height()) << where;
      for (const VirtualKey& v : w.input().virtual_keys())
        EXPECT_FALSE(frame.overlaps(v.area)) << "over the button of " << key_name(v.key) << ", " << where;
    }
    // The carrier and a flag point held by the enemy are marked where they lie; the flag
    // lies toward the middle of the sea, whichever edge the carrier came in by.
    const double inward = b.carrier().x < w.room_width() / 2 ? 900 : -900;
    const Instance* flag = w.spawn(oCaptureFlag, b.carrier().x + inward, b.carrier().y - 300, 0);
    b.steps(1);
    const Rect frame = map_frame(w), shown = w.map_shown_rect();
    const auto marked = [&](const Instance& p) {
      const double x = frame.x1 + (p.x - shown.x1) / shown.w() * frame.w();
      const double y = frame.y1 + (p.y - shown.y1) / shown.h() * frame.h();
      std::set<std::uint32_t> colours;
      for (const Recorder::Mark& m : rec.marks)
        if (std::abs(m.x - x) < 1e-6 && std::abs(m.y - y) < 1e-6 && !(m.c == kBlack))
          colours.insert(m.c.r << 16 | m.c.g << 8 | m.c.b);
      return colours;
    };
    const auto flag_marks = marked(*flag), carrier_marks = marked(b.carrier());
    EXPECT_EQ(flag_marks.size(), 1u) << shape;
    EXPECT_EQ(carrier_marks.size(), 1u) << shape;
    EXPECT_NE(flag_marks, carrier_marks) << "told apart at a glance, " << shape;
    b.key(Key::Z);
    ASSERT_EQ(w.count(oPlane), 1) << shape;
    EXPECT_EQ(w.map_view().follow, w.first(oPlane)->id) << shape;
    b.key(Key::M);
    EXPECT_FALSE(w.map_view().shown) << shape;
    EXPECT_EQ(main_view(w), 3) << shape;
  }
}

// The key a control button stands for, by its frame (and, for the arrows, its turn).
Key key_of(const Recorder::Sprite& b) {
  if (b.frame == 0) {
    if (b.angle == 90) return Key::W;
    if (b.angle == 270) return Key::S;
    return b.xscale < 0 ? Key::A : Key::D;
  }
  if (b.frame >= 18 && b.frame <= 26) return digit_key(b.frame - 17);
  switch (b.frame) {
    case 1:
    case 15:
      return Key::Z;
    case 2:
      return Key::Space;
    case 3:
      return Key::F2;
    case 4:
      return Key::F1;
    case 5:
      return Key::L;
    case 6:
      return Key::G;
    case 7:
      return Key::Q;
    case 8:
      return Key::E;
    case 9:
      return Key::F3;
    case 10:
      return Key::F4;
    case 11:
      return Key::F5;
    case 12:
      return Key::F6;
    case 13:
      return Key::F7;
    case 14:
      return Key::PageUp;
    case 16:
      return Key::F8;
    case 17:
      return Key::O;
    default:
      return Key::None;
  }
}

// Every button drawn, the loadout panel and the sortie menu open, lies over the touch
// region of its key: a press at its centre sends that key and no other, on every
// window shape, and every button sits inside the screen.
TEST(Screen, APressAtADrawnButtonSendsItsKeyOnEveryWindowShape) {
  for (const Shape s : kShapes) {
    Battle b(3, "rMapMedium");
    World& w = *b.w;
    Recorder rec;
    w.set_renderer(&rec);
    w.layout() = ScreenLayout{s.w, s.h};
    b.key(Key::O);
    b.key(Key::F3);
    std::set<Key> seen;
    for (const Recorder::Sprite& button : rec.gui) {
      if (button.name != "sControlButtons") continue;
      const Key want = key_of(button);
      const std::string where =
          std::to_string(s.w) + "x" + std::to_string(s.h) + " button of " + std::string(key_name(want));
      EXPECT_TRUE(button.x > 0 && button.y > 0 && button.x < w.layout().gui_width() &&
                  button.y < w.layout().gui_height())
          << where;
      Input& in = w.input();
      press_pointer(w, 77, button.x, button.y);
      in.begin_frame();
      std::set<Key> down;
      for (int k = 1; k < kKeyCount; ++k)
        if (in.down(static_cast<Key>(k))) down.insert(static_cast<Key>(k));
      EXPECT_EQ(down, std::set<Key>{want}) << where;
      in.pointer_up(77);
      in.begin_frame();
      seen.insert(want);
    }
    EXPECT_EQ(seen.size(), 29u) << "the HUD's 24 buttons and the 5 sorties";
  }
}

}  // namespace
