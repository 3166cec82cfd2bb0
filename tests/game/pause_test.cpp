// SPDX-License-Identifier: GPL-3.0-or-later
// The pause menu over a stopped battle, R and Backspace asking before they end one,
// and the keys that work every screen's buttons.
#include "battle_control/pause.h"

#include <functional>
#include <string>

#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"
#include "harness/pilots.h"
#include "harness/report.h"
#include "runtime/ini.h"

using namespace mv;
using mvtest::Battle;
using mvtest::Game;

namespace {

// A key pressed for one step and let go for the next, paused or not.
void press(Game& g, Key k) { g.key(k); }

// What a battle holds, its instances' fields and timers and its counts, without the
// timings.
std::string state_of(World& w) {
  const std::string r = make_report(w, {"oCarrier", "oController", "oZero", "oDD"}, {});
  return r.substr(0, r.find("\"timing\""));
}

// Tells whether the sound was paused.
class PausingAudio final : public AudioOut {
 public:
  bool paused = false;
  void play(SoundRef, bool) override {}
  void stop(SoundRef) override {}
  void stop_all() override {}
  void pause(bool p) override { paused = p; }
};

TEST(Pause, NoFrameRunsWhilePausedAndTheBattleGoesOnAsIfItNeverStopped) {
  const auto play = [](bool paused) {
    Battle b(7);
    PausingAudio audio;
    b.w->set_audio(&audio);
    World& w = *b.w;
    w.input().set_key(Key::W, true);  // steaming ahead through the pause
    w.input().set_key(Key::D, true);
    b.steps(150);
    if (paused) {
      w.input().set_key(Key::Escape, true);
      b.steps(1);  // this frame runs; the pause opens in it
      w.input().set_key(Key::Escape, false);
      EXPECT_TRUE(w.held());
      EXPECT_TRUE(audio.paused);
      const std::uint64_t frame = w.frame();
      const std::string before = state_of(w);
      b.steps(200);
      // Keys that steer and fire in the battle only walk the menu.
      for (Key k : {Key::S, Key::A, Key::F1, Key::Z, Key::W}) press(b, k);
      EXPECT_EQ(w.frame(), frame);
      EXPECT_EQ(state_of(w), before);
      w.input().set_key(Key::Escape, true);
      b.steps(1);
      w.input().set_key(Key::Escape, false);
      EXPECT_FALSE(w.held());
      EXPECT_FALSE(audio.paused);
      EXPECT_EQ(w.frame(), frame);
    } else {
      b.steps(1);
    }
    b.steps(400);
    return state_of(w);
  };
  EXPECT_EQ(play(true), play(false));
}

// The key that chose Resume, still held, does not act in the battle until pressed
// again; a key held from before the pause holds on.
TEST(Pause, TheKeyThatResumesIsHeldBackUntilLetGo) {
  Battle b(3);
  World& w = *b.w;
  w.input().set_key(Key::W, true);
  b.steps(1);
  ASSERT_TRUE(open_pause(w));
  w.input().set_key(Key::Space, true);  // Resume, highlighted
  b.steps(2);
  EXPECT_FALSE(w.held());
  EXPECT_FALSE(w.input().down(Key::Space));
  EXPECT_TRUE(w.input().down(Key::W));
  w.input().set_key(Key::Space, false);
  b.steps(1);
  w.input().set_key(Key::Space, true);
  b.steps(1);
  EXPECT_TRUE(w.input().pressed(Key::Space));
}

// The menu, worked by the keys from Resume, the first item.
TEST(Pause, EachItemOfTheMenuDoesWhatItSays) {
  struct Row {
    const char* what;
    std::vector<Key> keys;
    std::function<void(Battle&)> check;
  };
  const Row rows[] = {
      {"Escape resumes", {Key::Escape}, [](Battle& b) { EXPECT_FALSE(b.w->held()); }},
      {"Resume, highlighted first", {Key::Space}, [](Battle& b) { EXPECT_FALSE(b.w->held()); }},
      {"Restart begins the battle anew",
       {Key::D, Key::Enter},
       [](Battle& b) {
         EXPECT_FALSE(b.w->held());
         EXPECT_EQ(b.w->room().name, "rMapSmall");
         EXPECT_EQ(b.w->count(oMissionStart), 1);
         EXPECT_EQ(b.w->count(oCarrier), 0);
       }},
      {"Sound off, kept in the file with the rest",
       {Key::S, Key::Space},
       [](Battle& b) {
         EXPECT_TRUE(b.w->held());
         EXPECT_EQ(b.text("sound"), "OFF");
         const Ini file = Ini::parse(b.read_settings());
         EXPECT_EQ(file.get("save1", "sound"), "OFF");
         EXPECT_EQ(file.get_real("save1", "press1", 0), 2);
         EXPECT_EQ(file.get("save1", "difficulty"), "Hard");
         EXPECT_EQ(file.get("save1", "islands"), "Random") << "resolved in the battle, kept in the file";
         EXPECT_EQ(file.get("keys", "fire"), "Space");
       }},
      {"Captions off",
       {Key::S, Key::D, Key::E},
       [](Battle& b) {
         EXPECT_EQ(b.text("captions"), "OFF");
         EXPECT_EQ(Ini::parse(b.read_settings()).get("extras", "captions"), "OFF");
       }},
      {"Quit to title",
       {Key::S, Key::S, Key::Space},
       [](Battle& b) {
         EXPECT_FALSE(b.w->held());
         EXPECT_EQ(b.w->room().name, "rTitle");
       }},
      {"Quit game", {Key::S, Key::S, Key::D, Key::Space}, [](Battle& b) { EXPECT_TRUE(b.w->quitting()); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Battle b(3);
    b.write_settings("[save1]\ndifficulty=Hard\nislands=Random\n[keys]\nfire=Space\n");
    ASSERT_TRUE(open_pause(*b.w));
    for (Key k : r.keys) press(b, k);
    r.check(b);
  }
}

TEST(Pause, TouchOpensItFromItsButtonAndChoosesAnItem) {
  Battle b(3);
  World& w = *b.w;
  w.layout().window_w = 844;  // a phone on its side
  w.layout().window_h = 390;
  const Rect button = w.layout().place(kPauseButton, kPauseButtonAnchor);
  b.tap((button.x1 + button.x2) / 2, (button.y1 + button.y2) / 2);
  ASSERT_TRUE(w.held());
  const Rect sound = pause_button(w, PauseItem::Sound);
  b.tap(sound.x1 + 4, sound.y2 - 4);
  EXPECT_EQ(b.text("sound"), "OFF");
  EXPECT_TRUE(w.held());
  const Rect resume = pause_button(w, PauseItem::Resume);
  b.tap((resume.x1 + resume.x2) / 2, (resume.y1 + resume.y2) / 2);
  EXPECT_FALSE(w.held());
}

// The monkey that found the pause button with a finger it leaves there walks the menu
// and resumes before long, its finger lifted (held on the button, Escape would stay down
// and never be pressed again).
TEST(Pause, TheMonkeyResumesAPauseItsFingerOpened) {
  Battle b(3);
  World& w = *b.w;
  Monkey monkey(11, w.room().name);
  const Rect button = w.layout().place(kPauseButton, kPauseButtonAnchor);
  press_pointer(w, 77, (button.x1 + button.x2) / 2, (button.y1 + button.y2) / 2);
  b.steps(1);
  ASSERT_TRUE(w.held());
  const std::uint64_t frame = w.frame();
  for (int i = 0; i < 400 && w.held(); ++i) {
    monkey.drive(w, frame + 1);
    b.steps(1);
  }
  EXPECT_FALSE(w.held());
  EXPECT_FALSE(w.quitting());
  EXPECT_EQ(w.room().name, "rMapSmall");
}

TEST(Pause, OnlyABattleCanBePaused) {
  Game g;
  World& w = g.launch();
  EXPECT_FALSE(open_pause(w));
  press(g, Key::Escape);
  EXPECT_FALSE(w.held());
  EXPECT_EQ(w.room().name, "rTitle");
  EXPECT_FALSE(w.quitting());
  w.go_to_room("rTutorial");
  g.steps(1);
  press(g, Key::Escape);
  EXPECT_TRUE(w.held());
}

// R and Backspace: the first press in a battle asks, the second within 120 frames acts.
TEST(SafeKeys, TheSecondPressInTimeActsAndElsewhereTheFirstDoes) {
  struct Row {
    const char* what;
    const char* room;
    const char* settings;
    std::vector<std::pair<Key, int>> presses;  // a key, then frames waited
    bool restarted, quit;
  };
  const Row rows[] = {
      {"R once asks", "rMapSmall", "", {{Key::R, 0}}, false, false},
      {"R twice restarts", "rMapSmall", "", {{Key::R, 100}, {Key::R, 0}}, true, false},
      {"R too late asks again", "rMapSmall", "", {{Key::R, 120}, {Key::R, 0}}, false, false},
      {"Backspace twice quits", "rMapLarge", "", {{Key::Backspace, 50}, {Key::Backspace, 0}}, false, true},
      {"the other key's question gives way",
       "rMapSmall",
       "",
       {{Key::R, 10}, {Key::Backspace, 10}, {Key::R, 0}},
       false,
       false},
      {"the tutorial asks", "rTutorial", "", {{Key::R, 0}}, false, false},
      {"turned off, R acts at once", "rMapSmall", "[extras]\nconfirm_keys=off\n", {{Key::R, 0}}, true, false},
      {"turned off, Backspace too",
       "rMapMedium",
       "[extras]\nconfirm_keys=OFF\n",
       {{Key::Backspace, 0}},
       false,
       true},
      {"a word the game doesn't know keeps it on",
       "rMapSmall",
       "[extras]\nconfirm_keys=maybe\n",
       {{Key::R, 0}},
       false,
       false},
      {"a developer room acts at once", "rRange", "", {{Key::R, 0}}, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Game g;
    g.write_settings(r.settings);
    World& w = g.launch();
    w.go_to_room(r.room);
    w.apply_pending();
    g.steps(1);
    for (auto [k, wait] : r.presses) {
      press(g, k);
      g.steps(wait);
    }
    EXPECT_EQ(w.room().name == "rTitle", r.restarted);
    EXPECT_EQ(w.quitting(), r.quit);
    if (!r.restarted && !r.quit) {
      EXPECT_EQ(w.count(oKeyConfirm), 1);
    }
  }
}

// Enter and Space press the button highlighted as the screen opens; Escape is BACK.
TEST(Screens, EnterSpaceAndEscapeOnEveryScreen) {
  struct Row {
    const char* room;
    Key key;
    std::function<void(Game&)> check;
  };
  const auto back_on_title = [](Game& g) { EXPECT_EQ(g.w->room().name, "rTitle"); };
  const Row rows[] = {
      {"rTitle", Key::Enter, [](Game& g) { EXPECT_EQ(g.w->count(oLoading), 1); }},
      {"rTitle", Key::Space, [](Game& g) { EXPECT_EQ(g.w->count(oLoading), 1); }},
      {"rTitle", Key::Escape,
       [](Game& g) {
         EXPECT_EQ(g.w->room().name, "rTitle");
         EXPECT_FALSE(g.w->quitting());
         EXPECT_EQ(g.w->count(oLoading), 0);
       }},
      {"rOptions", Key::Enter, [](Game& g) { EXPECT_EQ(g.text("difficulty"), "Hard"); }},
      {"rOptions", Key::Space, [](Game& g) { EXPECT_EQ(g.text("difficulty"), "Hard"); }},
      {"rOptions", Key::Escape,
       [](Game& g) {
         EXPECT_EQ(g.w->room().name, "rTitle");
         EXPECT_NE(g.read_settings().find("press11"), std::string::npos) << "BACK saves";
       }},
      {"rAbout", Key::Enter, back_on_title},
      {"rAbout", Key::Space, back_on_title},
      {"rAbout", Key::Escape, back_on_title},
      {"rScenarios", Key::Escape, back_on_title},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.room) + " " + std::string(key_name(r.key)));
    Game g;
    World& w = g.launch();
    w.go_to_room(r.room);
    w.apply_pending();
    g.steps(1);
    press(g, r.key);
    g.steps(1);
    r.check(g);
  }
}

// On the scenarios screen the first row is highlighted: Enter chooses it, and Enter on
// PLAY, below the list, plays it.
TEST(Screens, EnterChoosesTheFirstScenarioAndPlaysIt) {
  Game g;
  World& w = g.launch();
  w.go_to_room("rScenarios");
  w.apply_pending();
  g.steps(1);
  press(g, Key::Enter);
  for (int i = 0; i < 8; ++i) press(g, Key::S);  // down past the rows to PLAY
  press(g, Key::Enter);
  g.steps(1);
  EXPECT_NE(w.room().name, "rScenarios");
  EXPECT_FALSE(g.text("scenario").empty());
}

}  // namespace
