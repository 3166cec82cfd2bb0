// SPDX-License-Identifier: GPL-3.0-or-later
// The pause menu laid over a stopped battle, the pause button that opens it, and the
// question R and Backspace ask before they end a battle.
#include "battle_control/pause.h"

#include <array>
#include <memory>
#include <string>

#include "common/game_sound.h"
#include "common/look.h"
#include "common/names.h"
#include "front_end/extras.h"
#include "front_end/settings.h"
#include "runtime/world.h"
#include "scenarios/scenarios.h"

namespace mv {
namespace {

const Field asked_key{"key"};
// The question's timer: it stands this long, then the next press asks again.
enum KeyConfirmTimer : int { kConfirmTimer = 0 };

#ifdef __EMSCRIPTEN__
constexpr bool kCanQuitGame = false;  // a page cannot close itself
#else
constexpr bool kCanQuitGame = true;
#endif

constexpr std::array kItems{PauseItem::Resume,   PauseItem::Restart,     PauseItem::Sound,
                            PauseItem::Captions, PauseItem::QuitToTitle, PauseItem::QuitGame};
constexpr int kItemCount = kCanQuitGame ? 6 : 5;

// The menu on the 800 x 450 layer, about its centre: two columns of three buttons,
// clear of every touch region of the battle (the loadout row ends at 128, the steering
// pad begins at 226 across and the firing buttons at 354 down).
constexpr double kButtonW = 168, kButtonH = 52, kGap = 12, kTop = 130;
constexpr Rect kPanel{206, 84, 594, 348};
constexpr double kDim = 0.45;  // the battle beneath, darkened

int index_of(PauseItem item) { return static_cast<int>(item); }

Rect design_rect(int i) {
  const int row = i / 2, col = i % 2;
  const double y = kTop + row * (kButtonH + kGap);
  // An item alone on its row stands in the middle.
  if (col == 0 && i + 1 >= kItemCount) return Rect::xywh(400 - kButtonW / 2, y, kButtonW, kButtonH);
  const double x = col == 0 ? 400 - kGap / 2 - kButtonW : 400 + kGap / 2;
  return Rect::xywh(x, y, kButtonW, kButtonH);
}

// What the hold's two handlers share while the menu shows.
struct PauseMenu {
  int highlight = 0;
  Input::KeySet pressed;  // the keys pressed while the menu showed
};

std::string label(const World& w, PauseItem item) {
  switch (item) {
    case PauseItem::Resume:
      return "RESUME";
    case PauseItem::Restart:
      return "RESTART";
    case PauseItem::Sound:
      return sound_setting(w) == OnOff::On ? "SOUND: ON" : "SOUND: OFF";
    case PauseItem::Captions:
      return captions_on(w) ? "CAPTIONS: ON" : "CAPTIONS: OFF";
    case PauseItem::QuitToTitle:
      return "QUIT TO TITLE";
    case PauseItem::QuitGame:
      return "QUIT GAME";
  }
  return "";
}

// The battle begun again as it was begun: the same room (or the same scenario, or the
// tutorial), from the settings file as it stands, on a fresh sea.
void restart_battle(World& w) {
  const std::string room = w.room().name;
  const Scenario* scenario = current_scenario(w);
  w.restart_game();
  w.apply_pending();
  if (scenario) {
    start_scenario(w, *scenario);
  } else {
    w.go_to_room(room);
  }
  w.apply_pending();
}

void toggle_sound(World& w) {
  const bool was_on = sound_setting(w) == OnOff::On;
  w.set_global("sound", std::string(was_on ? "OFF" : "ON"));
  // The options screen's slot for the sound goes with it: 1 is ON, 2 OFF.
  store_settings_keys(w, {{kSettingsSection, "sound", was_on ? "OFF" : "ON"},
                          {kSettingsSection, "press1", was_on ? "2" : "1"}});
  if (was_on) {
    w.stop_all_sounds();
  } else {
    w.loop(sndSea);  // the sea under the battle; the rest sounds as it next happens
  }
}

void toggle_captions(World& w) {
  const bool was_on = captions_on(w);
  w.set_global("captions", std::string(was_on ? "OFF" : "ON"));
  store_settings_keys(w, {{kExtrasSection, "captions", was_on ? "OFF" : "ON"}});
}

void choose(World& w, PauseMenu& m, PauseItem item) {
  w.play(sndButton);
  switch (item) {
    case PauseItem::Resume:
      // What was pressed in the menu and is still held acts in the battle only once let
      // go and pressed again; what was held from before the pause holds on.
      w.input().hold_back_until_released(m.pressed);
      w.release_hold();
      return;
    case PauseItem::Restart:
      restart_battle(w);
      return;
    case PauseItem::Sound:
      toggle_sound(w);
      return;
    case PauseItem::Captions:
      toggle_captions(w);
      return;
    case PauseItem::QuitToTitle:
      w.restart_game();
      return;
    case PauseItem::QuitGame:
      if (kCanQuitGame) w.quit();
      return;
  }
}

// The highlight moves over the two columns: up and down by rows, left and right within one.
int moved(int i, Key k) {
  int to = i;
  if (k == Key::W) to = i - 2;
  if (k == Key::S) to = i + 2;
  if (k == Key::A && i % 2 == 1) to = i - 1;
  if (k == Key::D && i % 2 == 0) to = i + 1;
  if (to >= kItemCount && k == Key::S && i % 2 == 1) to = kItemCount - 1;  // down onto a row of one
  return to >= 0 && to < kItemCount ? to : i;
}

void pause_step(World& w, PauseMenu& m) {
  Input& in = w.input();
  m.pressed |= in.keyboard_pressed();
  // The touches first: a tap on a button chooses it.
  for (const Pointer& p : in.presses())
    for (int i = 0; i < kItemCount; ++i)
      if (pause_button(w, kItems[static_cast<size_t>(i)]).contains(p.gui.x, p.gui.y)) {
        m.highlight = i;
        choose(w, m, kItems[static_cast<size_t>(i)]);
        return;
      }
  // Escape (or Start, or the pause button again) resumes.
  if (in.pressed(Key::Escape)) {
    choose(w, m, PauseItem::Resume);
    return;
  }
  // The keys from the keyboard and the gamepad alone: a finger resting on a touch
  // region beneath the menu moves nothing.
  const Input::KeySet& keys = in.keyboard_pressed();
  for (Key k : {Key::W, Key::S, Key::A, Key::D})
    if (keys[static_cast<size_t>(k)]) m.highlight = moved(m.highlight, k);
  for (Key k : {Key::Space, Key::Enter, Key::E})
    if (keys[static_cast<size_t>(k)]) {
      choose(w, m, kItems[static_cast<size_t>(m.highlight)]);
      return;
    }
}

void draw_pause(World& w, const PauseMenu& m) {
  Renderer& g = w.gfx();
  const ScreenLayout& l = w.layout();
  g.rect(Rect{0, 0, l.gui_width(), l.gui_height()}, kBlack, kDim);
  const Rect panel = l.place(kPanel, Anchor::Centre);
  look::panel(w, panel, 0.85);
  const double cx = (panel.x1 + panel.x2) / 2;
  g.text(Font::Font1, cx, panel.y1 + 14, "PAUSED", look::kCyan, 1.0, Align::Center);
  for (int i = 0; i < kItemCount; ++i) {
    const PauseItem item = kItems[static_cast<size_t>(i)];
    const Rect b = pause_button(w, item);
    const bool lit = i == m.highlight;
    g.round_rect(b, 8, lit ? Color{40, 70, 90} : Color{22, 36, 48}, 0.95);
    g.round_rect(b, 8, lit ? look::kYellow : Color{120, 140, 150}, lit ? 0.95 : 0.6, true);
    if (lit) g.round_rect(Rect{b.x1 - 2, b.y1 - 2, b.x2 + 2, b.y2 + 2}, 10, look::kYellow, 0.5, true);
    const std::string text = label(w, item);
    g.text(Font::Font1, (b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2 - g.text_height(Font::Font1, text) / 2, text,
           lit ? look::kYellow : look::kLightGrey, 1.0, Align::Center);
  }
  const char* hint = "Escape, Start or the pause button: resume";
  g.text(Font::Font2, cx, panel.y2 - 16 - g.text_height(Font::Font2, hint), hint, look::kLightGrey, 0.9,
         Align::Center);
}

void draw_confirm(World& w, Instance& self) {
  const Key k = static_cast<Key>(static_cast<int>(self.get(asked_key)));
  const char* text = k == Key::R ? "Press R again to restart" : "Press Backspace again to quit";
  const Point at = w.layout().place(Point{400, 292}, Anchor::Centre);
  look::text_panel(w, at.x, at.y, text, Font::Font1, look::kYellow, 0.75);
}

}  // namespace

bool pause_can_quit_game() { return kCanQuitGame; }

bool open_pause(World& w) {
  if (w.held()) return true;
  if (!w.exists(oController)) return false;
  auto m = std::make_shared<PauseMenu>();
  w.hold({[m](World& world) { pause_step(world, *m); }, [m](World& world) { draw_pause(world, *m); }});
  return true;
}

Rect pause_button(const World& w, PauseItem item) {
  return w.layout().place(design_rect(index_of(item)), Anchor::Centre);
}

void add_pause_button(World& w) { w.input().add_virtual_key(kPauseButton, Key::Escape, kPauseButtonAnchor); }

// Two upright bars on a rounded button, as faint as the other controls.
void draw_pause_button(World& w, double alpha) {
  const Rect b = w.layout().place(kPauseButton, kPauseButtonAnchor);
  Renderer& g = w.gfx();
  g.round_rect(b, 8, look::kPanel, alpha);
  g.round_rect(b, 8, kWhite, alpha, true);
  const double cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
  g.rect(Rect{cx - 8, cy - 10, cx - 3, cy + 10}, kWhite, std::min(1.0, alpha + 0.3));
  g.rect(Rect{cx + 3, cy - 10, cx + 8, cy + 10}, kWhite, std::min(1.0, alpha + 0.3));
}

bool keys_ask_here(const World& w) {
  const std::string& room = w.room().name;
  return room == "rMapSmall" || room == "rMapMedium" || room == "rMapLarge" || room == "rTutorial";
}

bool ask_before(World& w, Key k) {
  if (!keys_ask_here(w) || !confirm_keys_on(w)) return false;
  for (Instance* q : w.all_of(oKeyConfirm)) {
    if (static_cast<Key>(static_cast<int>(q->get(asked_key))) == k) {
      w.remove(*q);
      return false;  // the second press, in time
    }
    w.remove(*q);  // the other key's question gives way
  }
  if (Instance* q = w.spawn(oKeyConfirm, 400, 292, -100)) {
    (*q)[asked_key] = static_cast<int>(k);
    w.set_timer(*q, kConfirmTimer, kConfirmFrames);
  }
  return true;
}

void register_pause(Registry& reg) {
  // The question a first press of R or Backspace asks, standing for two seconds.
  reg.kind(oKeyConfirm).on_gui_overlay(draw_confirm).on_timer(kConfirmTimer, remove_self);
}

}  // namespace mv
