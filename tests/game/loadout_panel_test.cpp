// SPDX-License-Identifier: GPL-3.0-or-later
// The loadout panel as the player sees it: each of the nine buttons shows what its load
// carries (a bomb for every bomb, a torpedo for every torpedo, gauges of rounds and
// fuel), the card under the row reads the chosen load out, and the ninth button hides
// none of the carrier's readouts while the plane is out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "air_group/air_group.h"
#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::Battle;

namespace {

// What the GUI layer draws: sprites, filled rectangles and texts, where they are.
class GuiLog final : public Renderer {
 public:
  struct Sprite {
    std::string name;
    int frame;
    double x, y;
  };
  struct Text {
    std::string s;
    double x, y;
    Align align;
  };
  std::vector<Sprite> sprites;
  std::vector<Rect> rects;
  std::vector<Color> rect_colours;
  std::vector<Text> texts;
  void begin_frame(Color) override {
    sprites.clear();
    rects.clear();
    rect_colours.clear();
    texts.clear();
    gui_ = false;
  }
  void begin_view(const Rect&, const Rect&) override {}
  void begin_gui() override { gui_ = true; }
  void end_frame() override {}
  void sprite(SpriteRef s, int f, double x, double y, double, double, double, Color, double) override {
    if (gui_) sprites.push_back({s.name(), f, x, y});
  }
  void rect(const Rect& r, Color c, double, bool outline) override {
    if (gui_ && !outline) {
      rects.push_back(r);
      rect_colours.push_back(c);
    }
  }
  void round_rect(const Rect&, double, Color, double, bool) override {}
  void line(double, double, double, double, double, Color, double) override {}
  void circle(double, double, double, Color, double, bool) override {}
  void text(Font, double x, double y, std::string_view s, Color, double, Align a, double) override {
    if (gui_) texts.push_back({std::string(s), x, y, a});
  }
  int sprites_in(const char* name, int frame, const Rect& r) const {
    int n = 0;
    for (const Sprite& s : sprites)
      if (s.name == name && s.frame == frame && r.contains(s.x, s.y)) ++n;
    return n;
  }
  // The width of the widest rectangle of colour `c` inside `r`.
  double filled(Color c, const Rect& r) const {
    double widest = 0;
    for (size_t i = 0; i < rects.size(); ++i)
      if (rect_colours[i] == c && r.contains(rects[i].x1, rects[i].y1) &&
          r.contains(rects[i].x2, rects[i].y2))
        widest = std::max(widest, rects[i].w());
    return widest;
  }
  // A text drawn with its top between y1 and y2.
  bool has_text(std::string_view s, double y1, double y2) const {
    for (const Text& t : texts)
      if (t.s == s && t.y >= y1 && t.y <= y2) return true;
    return false;
  }

 private:
  bool gui_ = false;
};

struct Deck : Battle {
  GuiLog log;
  Deck() : Battle(3, "rTestSea") {
    w->spawn(oFuelTank, 4400, 3000, 0);  // no victory on this sea
    w->set_renderer(&log);
    press(Key::O);
  }
};

Rect button(int k) { return Rect::xywh(128 + 64.0 * (k - 1), 64, 64, 64); }

TEST(LoadoutPanel, EveryButtonShowsWhatItsLoadCarriesAndTheCardReadsTheChosenOne) {
  Deck d;
  constexpr Color kRounds{242, 197, 61}, kFuel{240, 140, 42};
  // The gauges' track: the fullest load of rounds (80) and of fuel (150) fill it.
  const double rounds_track = d.log.filled(kRounds, button(4));
  const double fuel_track = d.log.filled(kFuel, button(5));
  ASSERT_GT(rounds_track, 30);
  ASSERT_GT(fuel_track, 20);
  for (int k = 1; k <= 9; ++k) {
    const Loadout& l = loadout_of(k);
    const Rect b = button(k);
    EXPECT_EQ(d.log.sprites_in("sControlButtons", 17 + k, b), 1) << k;
    EXPECT_EQ(d.log.sprites_in("sGuiElements1", 2, b), l.bombs) << "bombs on button " << k;
    EXPECT_EQ(d.log.sprites_in("sGuiElements1", 3, b), l.torpedos) << "torpedoes on button " << k;
    EXPECT_NEAR(d.log.filled(kRounds, b), rounds_track * l.mg / 80.0, 0.01) << "rounds on button " << k;
    EXPECT_NEAR(d.log.filled(kFuel, b), fuel_track * l.fuel / 150.0, 0.01) << "fuel on button " << k;
  }
  for (int k = 1; k <= 9; ++k) {
    d.press(static_cast<Key>(static_cast<int>(Key::Num0) + k));
    const Loadout& l = loadout_of(k);
    // The card, under the row of buttons.
    EXPECT_TRUE(d.log.has_text("LOADOUT " + std::to_string(k), 128, 170)) << k;
    for (int n : {l.mg, l.bombs, l.torpedos, l.fuel})
      EXPECT_TRUE(d.log.has_text(std::to_string(n), 128, 170)) << k << ": " << n;
  }
}

TEST(LoadoutPanel, TheNinthButtonHidesNoneOfTheCarriersReadoutsWhileThePlaneIsOut) {
  Deck d;
  d.press(Key::Z);
  ASSERT_TRUE(d.w->exists(oPlane));
  const std::string carrier_hp = std::to_string(static_cast<int>(d.carrier().get(hp)));
  const Rect nine = button(9);
  const auto where = [&]() -> const GuiLog::Text* {
    for (const GuiLog::Text& t : d.log.texts)
      if (t.s == carrier_hp && t.align == Align::Right) return &t;
    return nullptr;
  };
  const GuiLog::Text* t = where();
  ASSERT_NE(t, nullptr);
  EXPECT_GE(t->y, nine.y2) << "the carrier's hp under the ninth button";
  for (const GuiLog::Sprite& s : d.log.sprites) {
    if ((s.name == "sGuiElements" && s.frame == 0) || s.name == "sArrow") {
      EXPECT_GE(s.y - 24, nine.y2 - 0.01) << s.name << " under the ninth button";
    }
  }
  // With the panel closed they stand where they always have.
  d.press(Key::O);
  t = where();
  ASSERT_NE(t, nullptr);
  EXPECT_LT(t->y, nine.y2);
}

}  // namespace
