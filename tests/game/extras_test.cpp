// SPDX-License-Identifier: GPL-3.0-or-later
// The options' later pages and the [extras] they keep in the settings file: sound
// levels heard at once, keys rebound by their place on the keyboard, the touch buttons
// and the full-screen choice; saved and read back with every other section kept, and a
// bad value taking its default with one line that names it.
#include "front_end/extras.h"

#include <algorithm>

#include "common/names.h"
#include "front_end/options_extras.h"
#include "game_fixture.h"
#include "runtime/ini.h"

using namespace mv;
using mvtest::Game;

namespace {

// Keeps the levels the mixer was last told.
class LevelAudio final : public AudioOut {
 public:
  double music = -1, effects = -1, voice = -1;
  void play(SoundRef, bool) override {}
  void stop(SoundRef) override {}
  void stop_all() override {}
  void set_volumes(double m, double e, double v) override { music = m, effects = e, voice = v; }
};

// The options screen's spots: top left, bottom left, top right, bottom right; BACK.
constexpr Point kSpot[4] = {{320, 208}, {320, 288}, {592, 208}, {592, 288}};
constexpr Point kBack{704, 384}, kArrow{679, 322};

void to_page(Game& g, int page) {
  World& w = *g.w;
  while (static_cast<int>(w.first(oOptions)->get(Field{"page"})) != page) g.tap(kArrow.x, kArrow.y);
}

void open_options(Game& g) {
  g.tap(640, 192);
  g.steps(1);
  ASSERT_EQ(g.w->room().name, "rOptions");
}

// A key pressed on the keyboard at a place, as the platform tells it.
void press_place(Game& g, int scancode) {
  g.w->input().note_position(scancode);
  g.steps(1);
}

TEST(Extras, LevelsAndReboundKeysAreSavedAndReadBackAndEverythingElseIsKept) {
  Game g;
  LevelAudio audio;
  g.w->set_audio(&audio);
  g.write_settings(
      "[save1]\ndifficulty=Hard\n[extras]\ncaptions=OFF\nvoice=60\nsomething_new=kept\n[player]\nnote="
      "mine\n");
  g.launch();
  EXPECT_DOUBLE_EQ(audio.voice, 0.6);  // read at launch and told to the mixer
  EXPECT_DOUBLE_EQ(audio.music, 1.0);
  open_options(g);
  to_page(g, kFirstExtrasPage);
  g.tap(kSpot[0].x, kSpot[0].y);  // music 100 -> 0: heard at once
  EXPECT_DOUBLE_EQ(audio.music, 0.0);
  g.tap(kSpot[0].x, kSpot[0].y);  // -> 10
  g.tap(kSpot[0].x, kSpot[0].y);  // -> 20
  g.tap(kSpot[1].x, kSpot[1].y);  // effects 100 -> 0
  EXPECT_DOUBLE_EQ(audio.music, 0.2);
  EXPECT_DOUBLE_EQ(audio.effects, 0.0);
  g.tap(kSpot[3].x, kSpot[3].y);  // touch buttons AUTO -> ON

  // The first keys page: ahead to the place of I (12), then port to where ahead was
  // bound (I): port takes I, ahead port's old place (A, 4).
  to_page(g, kFirstExtrasPage + 1);
  const KeyAction& ahead = key_actions()[0];
  const KeyAction& port = key_actions()[2];
  ASSERT_EQ(ahead.key, Key::W);
  ASSERT_EQ(port.key, Key::A);
  g.tap(kSpot[0].x, kSpot[0].y);
  press_place(g, 12);
  EXPECT_EQ(g.w->input().key_at_position(12), Key::W);
  EXPECT_EQ(g.w->input().key_at_position(26), Key::None);  // W's own place holds nothing now
  g.tap(kSpot[2].x, kSpot[2].y);
  press_place(g, 12);
  EXPECT_EQ(g.w->input().key_at_position(12), Key::A);
  EXPECT_EQ(g.w->input().key_at_position(4), Key::W);
  // Escape leaves a key as it was.
  g.tap(kSpot[1].x, kSpot[1].y);
  press_place(g, kEscapePlace);
  EXPECT_EQ(g.w->input().key_at_position(22), Key::S);
  EXPECT_EQ(g.w->input().key_at_position(kEscapePlace), Key::None);
  // The Escape key itself, while a key is awaited, cancels the wait, not the screen.
  g.tap(kSpot[1].x, kSpot[1].y);
  g.w->input().note_position(kEscapePlace);
  g.key(Key::Escape);
  EXPECT_EQ(g.w->room().name, "rOptions");
  EXPECT_EQ(g.w->input().key_at_position(22), Key::S);

  g.tap(kBack.x, kBack.y);
  g.steps(1);
  const Ini file = Ini::load(g.settings);
  EXPECT_EQ(file.get_text("save1", "difficulty", ""), "Hard");
  EXPECT_EQ(file.get_text("extras", "captions", ""), "OFF");
  EXPECT_EQ(file.get_text("extras", "something_new", ""), "kept");
  EXPECT_EQ(file.get_text("player", "note", ""), "mine");
  EXPECT_EQ(file.get_text("extras", "music", ""), "20");
  EXPECT_EQ(file.get_text("extras", "effects", ""), "0");
  EXPECT_EQ(file.get_text("extras", "voice", ""), "60");
  EXPECT_EQ(file.get_text("extras", "touchbuttons", ""), "ON");
  EXPECT_EQ(file.get_text("extras", "key_ahead", ""), "4");
  EXPECT_EQ(file.get_text("extras", "key_port", ""), "12");
  EXPECT_EQ(file.get_text("extras", "key_astern", ""), "22");

  // Read back as a new launch reads them.
  Game again;
  LevelAudio heard;
  again.w->set_audio(&heard);
  again.write_settings(g.read_settings());
  again.launch();
  EXPECT_DOUBLE_EQ(heard.music, 0.2);
  EXPECT_DOUBLE_EQ(heard.effects, 0.0);
  EXPECT_EQ(again.w->input().key_at_position(12), Key::A);
  EXPECT_EQ(again.w->input().key_at_position(4), Key::W);
  EXPECT_EQ(touch_buttons(*again.w), TouchButtons::On);
  EXPECT_TRUE(again.warnings.empty()) << again.warnings.front();
}

TEST(Extras, EveryKeyStartsAtItsOwnPlaceOnTheKeyboard) {
  Game g;
  g.launch();
  // WASD where they lie on a US keyboard, whatever the keyboard's letters say.
  for (auto [place, key] : {std::pair{26, Key::W}, {4, Key::A}, {22, Key::S}, {7, Key::D}, {44, Key::Space}})
    EXPECT_EQ(g.w->input().key_at_position(place), key) << place;
  std::vector<int> places;
  for (const KeyAction& a : key_actions()) {
    EXPECT_EQ(g.w->input().key_at_position(a.scancode), a.key) << a.file_key;
    places.push_back(a.scancode);
  }
  std::sort(places.begin(), places.end());
  EXPECT_EQ(std::adjacent_find(places.begin(), places.end()), places.end()) << "two keys at one place";
}

TEST(Extras, ABadValueTakesItsDefaultWithOneLineAndTheRestIsRead) {
  struct Case {
    const char* line;
    const char* named;  // in the warning
  };
  const Case cases[] = {
      {"music=150", "music"},
      {"effects=loud", "effects"},
      {"voice=-5", "voice"},
      {"fullscreen=maybe", "fullscreen"},
      {"touchbuttons=sometimes", "touchbuttons"},
      {"key_fire=41", "key_fire"},
      {"key_bomb=0", "key_bomb"},
      {"key_map=M", "key_map"},
  };
  for (const Case& c : cases) {
    Game g;
    LevelAudio audio;
    g.w->set_audio(&audio);
    g.write_settings(std::string("[save1]\nsound=OFF\n[extras]\n") + c.line +
                     "\ncaptions=OFF\nkey_zoom=12\n");
    g.launch();
    std::vector<std::string> extras;
    for (const std::string& s : g.warnings)
      if (s.find("[extras]") != std::string::npos) extras.push_back(s);
    ASSERT_EQ(extras.size(), 1u) << c.line;
    EXPECT_NE(extras[0].find(c.named), std::string::npos) << extras[0];
    EXPECT_EQ(extras[0].find('\n'), std::string::npos);
    // The rest of the file is read as written.
    EXPECT_EQ(g.text("sound"), "OFF") << c.line;
    EXPECT_FALSE(captions_on(*g.w)) << c.line;
    EXPECT_EQ(g.w->input().key_at_position(12), Key::PageUp) << c.line;
    // And the bad one its default.
    EXPECT_DOUBLE_EQ(audio.music, 1.0) << c.line;
    EXPECT_DOUBLE_EQ(audio.effects, 1.0) << c.line;
    EXPECT_DOUBLE_EQ(audio.voice, 1.0) << c.line;
    EXPECT_EQ(touch_buttons(*g.w), TouchButtons::Auto) << c.line;
    EXPECT_FALSE(fullscreen_chosen(*g.w)) << c.line;
    EXPECT_EQ(g.w->input().key_at_position(44), Key::Space) << c.line;
    EXPECT_EQ(g.w->input().key_at_position(59), Key::F2) << c.line;
    EXPECT_EQ(g.w->input().key_at_position(16), Key::M) << c.line;
  }
}

TEST(Extras, TheTouchButtonsWaitForAFingerOnADesktopUnlessThePlayerChose) {
  struct Case {
    bool desktop;
    TouchButtons choice;
    bool shown_before, shown_after_a_finger;
  };
  const Case cases[] = {
      {true, TouchButtons::Auto, false, true},
      {false, TouchButtons::Auto, true, true},
      {true, TouchButtons::On, true, true},
      {true, TouchButtons::Off, false, false},
  };
  for (const Case& c : cases) {
    Game g;
    g.w->host().desktop = c.desktop;
    g.launch();
    set_touch_buttons(*g.w, c.choice);
    mv::press_pointer(*g.w, 0, 400, 225);  // the mouse is no finger
    g.steps(1);
    g.w->input().pointer_up(0);
    EXPECT_EQ(touch_buttons_shown(*g.w), c.shown_before) << c.desktop << " " << word(c.choice);
    g.tap(10, 10);  // a finger
    EXPECT_EQ(touch_buttons_shown(*g.w), c.shown_after_a_finger) << c.desktop << " " << word(c.choice);
  }
  // The tutorial points at the buttons, so on a desktop it shows them before any touch.
  Game g;
  g.w->host().desktop = true;
  g.launch();
  g.w->go_to_room("rTutorial");
  g.w->apply_pending();
  EXPECT_TRUE(touch_buttons_shown(*g.w));
}

TEST(Extras, TheFullScreenChoiceIsKeptAtOnceWithTheRestOfTheFile) {
  Game g;
  g.write_settings("[save1]\ndifficulty=Easy\n[extras]\nmusic=30\n");
  g.launch();
  EXPECT_FALSE(fullscreen_chosen(*g.w));
  remember_fullscreen(*g.w, true);
  const Ini file = Ini::load(g.settings);
  EXPECT_EQ(file.get_text("extras", "fullscreen", ""), "ON");
  EXPECT_EQ(file.get_text("extras", "music", ""), "30");
  EXPECT_EQ(file.get_text("save1", "difficulty", ""), "Easy");
  Game again;
  again.write_settings(g.read_settings());
  again.launch();
  EXPECT_TRUE(fullscreen_chosen(*again.w));
}

}  // namespace
