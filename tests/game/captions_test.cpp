// SPDX-License-Identifier: GPL-3.0-or-later
// Captions of the radio calls: what shows, for how long, where on the screen, and the
// settings file's extras that turn them off and that a save of the options keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_control/battle_control.h"
#include "common/game_sound.h"
#include "front_end/extras.h"
#include "game_fixture.h"
#include "runtime/ini.h"

using namespace mv;
using namespace mvtest;

namespace {

// The GUI layer's texts and panels, as drawn.
class GuiRecorder final : public Renderer {
 public:
  struct Text {
    std::string s;
    double x, y;
  };
  std::vector<Text> texts;
  std::vector<Rect> panels;
  void begin_frame(Color) override {
    texts.clear();
    panels.clear();
    in_gui_ = false;
  }
  void begin_view(const Rect&, const Rect&) override {}
  void begin_gui() override { in_gui_ = true; }
  void end_frame() override {}
  void sprite(SpriteRef, int, double, double, double, double, double, Color, double) override {}
  void rect(const Rect&, Color, double, bool) override {}
  void round_rect(const Rect& r, double, Color, double, bool outline) override {
    if (in_gui_ && !outline) panels.push_back(r);
  }
  void line(double, double, double, double, double, Color, double) override {}
  void circle(double, double, double, Color, double, bool) override {}
  void text(Font, double x, double y, std::string_view s, Color, double, Align, double) override {
    if (in_gui_) texts.push_back({std::string(s), x, y});
  }
  const Text* find(std::string_view s) const {
    for (const Text& t : texts)
      if (t.s == s) return &t;
    return nullptr;
  }

 private:
  bool in_gui_ = false;
};

struct Sea : Game {
  explicit Sea(const std::string& settings_text = "") {
    if (!settings_text.empty()) write_settings(settings_text);
    launch();
    w->go_to_room("rTestSea");
    w->apply_pending();
  }
};

std::string shown(World& w) {
  const auto c = caption_now(w);
  return c ? std::string(c->speaker) + ": " + std::string(c->words) : std::string();
}

}  // namespace

TEST(Captions, ACallShowsItsWordsForItsLengthAndTheNewestCallShowsFirst) {
  Sea g;
  World& w = *g.w;
  EXPECT_EQ(shown(w), "");
  ASSERT_TRUE(play_call(w, sndBattlestations));  // 174 frames
  EXPECT_EQ(shown(w), "BRIDGE: Battle stations! Battle stations!");
  EXPECT_EQ(caption_now(w)->frames_left, 174u);
  g.steps(10);
  ASSERT_TRUE(play_call(w, sndBombsAway));  // 72 frames, over the bridge's call
  EXPECT_EQ(shown(w), "PILOT: Bombs away!");
  g.steps(71);
  EXPECT_EQ(shown(w), "PILOT: Bombs away!");
  g.steps(1);  // the pilot's call is over: the bridge's still plays
  EXPECT_EQ(shown(w), "BRIDGE: Battle stations! Battle stations!");
  EXPECT_EQ(caption_now(w)->frames_left, 174u - 82u);
  g.steps(92);
  EXPECT_EQ(shown(w), "");
  // A call that does not play (voice chatter off) shows nothing either.
  w.set_global("planechatter", std::string("OFF"));
  EXPECT_FALSE(play_call(w, sndBombsAway));
  EXPECT_EQ(shown(w), "");
}

TEST(Captions, WithTheSoundOffTheCallsAreReadNotHeard) {
  struct Case {
    const char* file;
    bool shown, heard;
  };
  const Case cases[] = {
      {"[save1]\nsound=\"ON\"\n", true, true},
      {"[save1]\nsound=\"OFF\"\n", true, false},
      {"[save1]\nsound=\"OFF\"\n[extras]\ncaptions=OFF\n", false, false},
      {"[save1]\nsound=\"OFF\"\nplanechatter=\"OFF\"\n", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Sea g(c.file);
    CountingAudio audio;
    g.w->set_audio(&audio);
    World& w = *g.w;
    play_call(w, sndBombsAway);
    EXPECT_EQ(shown(w) == "PILOT: Bombs away!", c.shown);
    EXPECT_EQ(audio.count(sndBombsAway), c.heard ? 1 : 0);
    // Nor does an effect reach the speakers with the sound off.
    w.play(sndExplosion);
    EXPECT_EQ(audio.count(sndExplosion), c.heard ? 1 : 0);
  }
}

TEST(Captions, TheExtrasSectionTurnsThemOffAndOnlyAKnownWordCounts) {
  struct Case {
    const char* file;
    bool on;
    bool warned;
  };
  const Case cases[] = {
      {"", true, false},
      {"[save1]\nsound=\"ON\"\n", true, false},
      {"[extras]\ncaptions=OFF\n", false, false},
      {"[extras]\ncaptions=\"off\"\n", false, false},
      {"[extras]\ncaptions=ON\n", true, false},
      {"[extras]\ncaptions=maybe\n", true, true},
      {"[save1]\ncaptions=OFF\n", true, false},  // the options' own section is not the place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Sea g(c.file);
    World& w = *g.w;
    EXPECT_EQ(captions_on(w), c.on);
    bool warned = false;
    for (const std::string& line : g.warnings) warned |= line.find("captions") != std::string::npos;
    EXPECT_EQ(warned, c.warned);
    ASSERT_TRUE(play_call(w, sndGoGo));
    EXPECT_EQ(caption_now(w).has_value(), c.on);
  }
}

TEST(Captions, ASaveOfTheOptionsKeepsTheExtrasAndWritesTheOptionsKeysFirst) {
  Game g;
  g.write_settings("[extras]\ncaptions=OFF\n[save1]\ndifficulty=\"Hard\"\n");
  World& w = g.launch();
  g.tap(640, 192);  // OPTIONS
  g.steps(1);
  ASSERT_EQ(w.room().name, "rOptions");
  g.tap(704, 384);  // BACK saves
  g.steps(1);
  const Ini saved = Ini::parse(g.read_settings());
  EXPECT_EQ(saved.section_names(), (std::vector<std::string>{"save1", "extras"}));
  EXPECT_EQ(saved.keys("save1").size(), 24u);
  EXPECT_EQ(saved.get("save1", "difficulty"), "Hard");
  EXPECT_EQ(saved.get("extras", "captions"), "OFF");
  // Read back after a restart, the captions stay off.
  w.restart_game();
  g.steps(2);
  EXPECT_FALSE(captions_on(w));
}

TEST(Captions, TheyShowInTheStripBelowTheButtonsOnEveryShapeOfScreen) {
  struct Case {
    int w, h;
  };
  for (const Case c : {Case{1280, 720}, Case{844, 390}, Case{720, 1280}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Battle b;
    GuiRecorder rec;
    World& w = *b.w;
    w.layout().window_w = c.w;
    w.layout().window_h = c.h;
    w.set_renderer(&rec);
    ASSERT_TRUE(play_call(w, sndTorpedoAway));
    b.steps(1);
    const GuiRecorder::Text* words = rec.find("Torpedo away!");
    ASSERT_NE(words, nullptr);
    const double gh = w.layout().gui_height(), gw = w.layout().gui_width();
    bool in_strip = false;
    for (const Rect& p : rec.panels)
      if (p.x1 <= words->x && p.x2 > words->x && p.y1 <= words->y && p.y2 > words->y) {
        // Below the steering pad, the firing buttons and the sortie menu (whose lowest
        // buttons end 32 above the bottom edge), inside the screen.
        in_strip = p.y1 >= gh - 32 && p.y2 <= gh && p.x1 >= 0 && p.x2 <= gw;
      }
    EXPECT_TRUE(in_strip);
    EXPECT_NE(rec.find("PILOT:"), nullptr);
  }
}
