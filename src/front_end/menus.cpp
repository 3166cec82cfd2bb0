// SPDX-License-Identifier: GPL-3.0-or-later
// The screens outside a battle: the title with its art, buttons and logo, the options
// pages, the about and scenarios panels, the loading overlay, and the highlight that
// lets a gamepad or the keyboard walk the buttons (on the first as a screen opens; Enter
// and Space press it, Escape is BACK).
#include <cmath>
#include <string>

#include "common/look.h"
#include "common/names.h"
#include "front_end/front_end.h"
#include "front_end/options_extras.h"
#include "front_end/screen_layout.h"
#include "front_end/settings.h"
#include "scenarios/scenarios.h"

namespace mv {
namespace {

const SpriteRef sButton128x64{"sButton128x64"};
const SpriteRef sTitle{"sTitle"};
const SpriteRef sLogo{"sLogo"};
const SpriteRef sOptionsDots{"sOptionsDots"};
const SpriteRef sControlButtons{"sControlButtons"};
const SpriteRef s64x64_select{"s64x64_select"};
const Field page{"page"};
const Field focus{"focus"};
const KindRef oMenuFocus{"oMenuFocus"};

constexpr const char* kMakerPage = "https://marovant.game/";

// A menu button's timer: NEW GAME shows the loading overlay this long before the battle.
enum MenuButtonTimer : int { kLoadingTimer = 0 };
constexpr int kLoadingFrames = 90;
// The highlight a pressed button shows, and for how long.
enum HighlightTimer : int { kHighlightTimer = 0 };
constexpr int kHighlightFrames = 30;

// The options screen's press slots live with its panel for as long as the screen shows.
std::array<int, 12>& press_slots() {
  // One array for the whole program, so it outlasts the room; oOptions' create handler refills it
  // on each visit, and nothing relies on what an earlier visit left.
  static std::array<int, 12> slots{};
  return slots;
}

// A button's role is its spot on the 800 x 450 layout, wherever the window has moved it.
bool at(const Instance& b, double x, double y) { return at_home(b, x, y); }

// Page 1 stands in while no options panel exists, so the lookups below still have a valid row.
int options_page(World& w) {
  const Instance* o = w.first(oOptions);
  return o ? static_cast<int>(o->get(page)) : 1;
}

// Which of the four setting spots of the options screen a button stands at, or -1.
int spot_of(const Instance& b) {
  const double xs[4] = {320, 320, 592, 592}, ys[4] = {208, 288, 208, 288};
  for (int i = 0; i < 4; ++i)
    if (at(b, xs[i], ys[i])) return i;
  return -1;
}

// The setting a button of the options screen stands for on the page shown (none on
// the pages of extras).
const SettingDef* setting_at(World& w, const Instance& b) {
  static const char* const pages[3][4] = {{"difficulty", "sound", "warships", "islands"},
                                          {"mapsize", "islandsize", "flagpoints", "amount_primary"},
                                          {"planechatter", "guiAlpha", "airstrikes", "usships"}};
  const int p = options_page(w), i = spot_of(b);
  if (p < 1 || p > 3 || i < 0) return nullptr;
  return find_setting(pages[p - 1][i]);
}

std::string setting_label(World& w, const Instance& b) {
  static const char* const labels[3][4] = {{"Difficulty:", "Sound:", "Warships:", "Islands:"},
                                           {"Map Size:", "Island Size:", "Flag Points:", "Targets:"},
                                           {"Voice Chatter:", "GUI Alpha:", "Airstrikes:", "US Ships:"}};
  const int p = options_page(w), i = spot_of(b);
  if (i < 0) return "";
  if (p >= kFirstExtrasPage) return extras_label(p, i);
  return labels[std::clamp(p, 1, 3) - 1][i];
}

std::string button_label(World& w, const Instance& b) {
  const std::string& room = w.room().name;
  if (room == "rTitle") {
    if (at(b, 160, 192)) return "NEW GAME";
    if (at(b, 320, 192)) return "TUTORIAL";
    if (at(b, 480, 192)) return "SCENARIOS";
    if (at(b, 640, 192)) return "OPTIONS";
    if (at(b, 544, 384)) return "ABOUT";
    if (at(b, 704, 384)) return "EXIT";
    return "";
  }
  if (room == "rOptions") {
    if (std::fabs(home_of(b).x - 704) < 0.5) return "BACK";
    if (const SettingDef* s = setting_at(w, b)) return setting_text(w, *s);
    if (options_page(w) >= kFirstExtrasPage) return extras_value(w, options_page(w), spot_of(b));
    return "";
  }
  if (room == "rScenarios" && at(b, kPlayButtonX, kPlayButtonY)) return "PLAY";
  return "BACK";
}

// Runs when the timer started by NEW GAME ends, and reads the map size only then. There is no
// default branch, so a further MapSize needs its own case or the player stays on the loading
// overlay.
void go_battle(World& w, Instance&) {
  switch (mapsize(w)) {
    case MapSize::Small:
      w.go_to_room("rMapSmall");
      break;
    case MapSize::Large:
      w.go_to_room("rMapLarge");
      break;
    case MapSize::Medium:
      w.go_to_room("rMapMedium");
      break;
  }
}

}  // namespace

void press_menu_button(World& w, Instance& b) {
  w.play(sndButton);
  if (w.count(oSelect96x96) == 0) w.spawn(oSelect96x96, b.x, b.y, -1);
  const std::string room = w.room().name;
  if (std::fabs(home_of(b).y - 192) < 0.5) {
    if (at(b, 160, 192)) {
      if (!w.exists(oLoading)) w.spawn(oLoading, 400, 225, -5);
      w.stop(sndMusic);
      w.set_timer(b, kLoadingTimer, kLoadingFrames);
    } else if (at(b, 320, 192)) {
      w.stop(sndMusic);
      w.go_to_room("rTutorial");
    } else if (at(b, 480, 192)) {
      w.go_to_room("rScenarios");
    } else if (at(b, 640, 192)) {
      w.go_to_room("rOptions");
    }
    return;
  }
  if (at(b, 544, 384)) {
    w.go_to_room("rAbout");
    return;
  }
  if (room == "rTitle" && at(b, 704, 384)) {
    w.quit();
    return;
  }
  if (room == "rScenarios" && at(b, kPlayButtonX, kPlayButtonY)) {
    play_chosen_scenario(w);
    return;
  }
  if (room == "rAbout" || room == "rScenarios") {
    w.go_to_room("rTitle");
    return;
  }
  if (room == "rOptions") {
    if (std::fabs(home_of(b).x - 704) < 0.5) {
      stop_waiting_for_key(w);
      save_settings(w, press_slots());
      w.go_to_room("rTitle");
    } else if (const SettingDef* s = setting_at(w, b)) {
      cycle_setting(w, press_slots(), *s);
    } else if (options_page(w) >= kFirstExtrasPage && spot_of(b) >= 0) {
      press_extras(w, options_page(w), spot_of(b));
    }
  }
}

void next_options_page(World& w) {
  w.play(sndButton);
  stop_waiting_for_key(w);
  if (Instance* o = w.first(oOptions)) (*o)[page] = static_cast<int>(o->get(page)) % kOptionsPages + 1;
}

namespace {

void draw_button(World& w, Instance& self) {
  w.draw_self(self);
  const std::string label = button_label(w, self);
  w.gfx().text(Font::Font1, self.x, self.y - 4 - w.gfx().text_height(Font::Font1, label) / 2, label,
               look::kLightGrey, 1.0, Align::Center);
  if (w.room().name == "rOptions" && std::fabs(home_of(self).x - 704) >= 0.5) {
    const Point l = setting_label_spot(w, self);
    const std::string text = setting_label(w, self);
    w.gfx().text(Font::Font1, l.x, l.y - w.gfx().text_height(Font::Font1, text) / 2, text, look::kLightGrey,
                 1.0, Align::Center);
  }
}

void draw_options(World& w, Instance& self) {
  const Rect r = options_panel(w);
  look::panel(w, r, 0.7);
  w.gfx().text(Font::Font1, r.x1 + 16, r.y1 + 10, "OPTIONS:", look::kCyan, 1.0);
  const int p = static_cast<int>(self.get(page));
  // Down the right side; across the heading's row on a window held upright, where the
  // buttons stand at the right.
  const bool up = w.layout().portrait();
  // Down the right side above the page arrow.
  constexpr double kDotStep = 20, kFirstDot = 44;
  for (int i = 1; i <= kOptionsPages; ++i)
    w.gfx().sprite(sOptionsDots, i == p ? 1 : 0, up ? r.x2 - 26 - (kOptionsPages - i) * 24 : r.x2 - 26,
                   up ? r.y1 + 20 : r.y1 + kFirstDot + (i - 1) * kDotStep, 1, 1, 0, kWhite, 1);
}

// The about panel stands on the GUI layer where the screen shows its room, over the
// room's BACK button beneath it.
void draw_about(World& w, Instance&) {
  const Rect a = screen_area(w), p = about_panel(w);
  const Rect r{p.x1 - a.x1, p.y1 - a.y1, p.x2 - a.x1, p.y2 - a.y1};
  look::panel(w, r, 0.7);
  w.gfx().text(Font::Font2, r.x1 + 16, r.y1 + 16, wrap_text(w.gfx(), Font::Font2, about_text(), r.w() - 32),
               look::kLightGrey, 1.0);
}

void draw_loading(World& w, Instance&) {
  const double gw = w.layout().gui_width(), gh = w.layout().gui_height();
  w.gfx().rect(Rect{0, 0, gw, gh}, kBlack, 1.0);
  const char* text =
      "CREATING LUSH TROPICAL ISLAND MAP, please stand by...\n\nNOTE:  Larger maps and island sizes will "
      "take "
      "longer "
      "to\ncreate and may affect performance on lower end devices.";
  const std::string lines = wrap_text(w.gfx(), Font::Font2, text, gw - 32);
  w.gfx().text(Font::Font2, gw / 2, gh / 2 - w.gfx().text_height(Font::Font2, lines) / 2, lines,
               look::kLightGrey, 1.0, Align::Center);
}

// ---- the highlight that walks the buttons ----

bool pressable(const Instance& p) {
  // A new kind of button has to be added here, to the list focus_key collects from and to its
  // Space and E branches; if missing here, it is passed over when the highlight moves.
  return p.kind == o128x64 || p.kind == oArrowDown || p.kind == obj_QFN || p.kind == oScenarioRow;
}

void focus_key(World& w, Instance& self, Key k) {
  std::vector<Instance*> all;
  for (KindRef kind : {oScenarioRow, o128x64, oArrowDown, obj_QFN})
    for (Instance* p : w.all_of(kind)) all.push_back(p);
  if (all.empty()) return;
  // A keys page waiting for the key to bind takes the press itself (Escape cancels it).
  if (waiting_for_key(w)) return;
  // Escape is the screen's BACK; the title has none, and asks nothing.
  if (k == Key::Escape) {
    if (w.room().name == "rTitle") return;
    for (Instance* b : w.all_of(o128x64))
      if (std::fabs(b->x - 704) < 0.5 && button_label(w, *b) == "BACK") {
        press_menu_button(w, *b);
        return;
      }
    return;
  }
  // The first button is highlighted as the screen opens.
  Instance* cur = w.find(self.ref(focus));
  if (!cur) {
    cur = all.front();
    self.set_ref(focus, cur->id);
  }
  if (k == Key::Space || k == Key::E || k == Key::Enter) {
    if (cur) {
      if (cur->kind == oArrowDown) {
        next_options_page(w);
      } else if (cur->kind == oScenarioRow) {
        press_scenario_row(w, *cur);
      } else if (cur->kind == obj_QFN) {
        if (w.host().open_url) w.host().open_url(kMakerPage);
      } else {
        press_menu_button(w, *cur);
      }
    }
    return;
  }
  double dx = 0, dy = 0;
  if (k == Key::A) dx = -1;
  if (k == Key::D) dx = 1;
  if (k == Key::W) dy = -1;
  if (k == Key::S) dy = 1;
  if (dx == 0 && dy == 0) return;
  // The nearest button that lies in the direction pressed, favouring ones in line.
  Instance* best = nullptr;
  double best_score = 1e18;
  for (Instance* p : all) {
    if (p == cur || !pressable(*p)) continue;
    const double ex = p->x - cur->x, ey = p->y - cur->y;
    const double along = ex * dx + ey * dy;
    if (along <= 1) continue;
    const double across = std::fabs(ex * dy - ey * dx);
    const double score = along + 2.5 * across;
    if (score < best_score) best_score = score, best = p;
  }
  if (best) self.set_ref(focus, best->id);
}

void draw_focus(World& w, Instance& self) {
  const Instance* cur = w.find(self.ref(focus));
  if (!cur) {
    for (KindRef kind : {oScenarioRow, o128x64})
      if (!cur) cur = w.first(kind);
  }
  if (!cur) return;
  const Rect b = w.bbox(*cur);
  w.gfx().round_rect(Rect{b.x1 - 4, b.y1 - 4, b.x2 + 4, b.y2 + 4}, 10, look::kYellow, 0.9, true);
  w.gfx().round_rect(Rect{b.x1 - 5, b.y1 - 5, b.x2 + 5, b.y2 + 5}, 11, look::kYellow, 0.5, true);
}

void place_title(World& w) {
  w.spawn(oTitle, 400, 225, 100);
  for (auto [x, y] : {std::pair{160.0, 192.0},
                      {320.0, 192.0},
                      {480.0, 192.0},
                      {640.0, 192.0},
                      {544.0, 384.0},
                      {704.0, 384.0}})
    w.spawn(o128x64, x, y, 0);
  w.spawn(obj_QFN, 88, 400, 0);
  w.spawn(oMenuFocus, 0, 0, -10);
  lay_out_screen(w);
}

constexpr double kPageArrowX = 679, kPageArrowY = 322;

void place_options(World& w) {
  w.spawn(oOptions, 400, 225, 50);
  for (auto [x, y] :
       {std::pair{320.0, 208.0}, {320.0, 288.0}, {592.0, 208.0}, {592.0, 288.0}, {704.0, 384.0}})
    w.spawn(o128x64, x, y, 0);
  // Right of the lower setting button and above BACK, clear of both, so one tap never
  // both turns the page and changes a setting.
  w.spawn(oArrowDown, kPageArrowX, kPageArrowY, 0);
  w.spawn(oMenuFocus, 0, 0, -10);
  lay_out_screen(w);
}

void place_panel_room(World& w, KindRef panel_kind) {
  w.spawn(panel_kind, 400, 225, 50);
  w.spawn(o128x64, 704, 384, 0);
  w.spawn(oMenuFocus, 0, 0, -10);
}

}  // namespace

void register_front_end(Registry& reg) {
  const Color screen{10, 34, 52};
  // The screens lay their own sea over the whole window (register_screen_layout).
  const SpriteRef sea{};
  register_screen_layout(reg);
  reg.room({"rTitle", 800, 450, screen, place_title, sea});
  reg.room({"rOptions", 800, 450, screen, place_options, sea});
  reg.room({"rAbout", 800, 450, screen,
            [](World& w) {
              place_panel_room(w, oAbout);
              lay_out_screen(w);
            },
            sea});
  reg.room({"rScenarios", 800, 450, screen,
            [](World& w) {
              place_panel_room(w, oScenarios);
              place_scenario_screen(w);
              lay_out_screen(w);
            },
            sea});

  // The title art; its create and game start handlers are the game's start-up.
  reg.kind(oTitle)
      .sprite(sTitle)
      .on_create([](World& w, Instance&) { title_start_up(w); })
      .on_game_start([](World& w, Instance&) {
        load_settings(w);
        w.loop(sndMusic);
      });
  // The menu button; it knows its role from its room and position.
  reg.kind(o128x64)
      .sprite(sButton128x64)
      .on_draw(draw_button)
      .on_clicked([](World& w, Instance& self, Point, Point) { press_menu_button(w, self); })
      .on_timer(kLoadingTimer, go_battle);
  reg.kind(obj_QFN).sprite(sLogo).on_clicked([](World& w, Instance&, Point, Point) {
    if (w.host().open_url) w.host().open_url(kMakerPage);
  });
  reg.kind(oOptions)
      .on_create([](World& w, Instance& self) {
        self.x = 400;
        self.y = 225;
        self[page] = 1;
        press_slots() = load_press_slots(w);
        stop_waiting_for_key(w);
      })
      .on_frame([](World& w, Instance&) { extras_frame(w); })
      .on_draw(draw_options);  // beneath its buttons
  reg.kind(oArrowDown)
      .sprite(sControlButtons)
      .on_create([](World&, Instance& self) {
        self.frame = 0;
        self.angle = 270;
        self.xscale = self.yscale = 0.6;
      })
      .on_clicked([](World& w, Instance&, Point, Point) { next_options_page(w); });
  reg.kind(oAbout)
      .on_create([](World&, Instance& self) { self.x = 400, self.y = 225; })
      .on_gui_overlay(draw_about);
  reg.kind(oScenarios)
      .on_create([](World&, Instance& self) { self.x = 400, self.y = 225; })
      .on_draw(draw_scenario_screen);  // beneath its rows and buttons
  reg.kind(oLoading)
      .on_create([](World&, Instance& self) { self.x = 400, self.y = 225; })
      .on_gui_overlay(draw_loading);
  reg.kind(oSelect96x96)
      .sprite(s64x64_select)
      .on_create([](World& w, Instance& self) {
        self.xscale = self.yscale = 1.5;
        self.alpha = 0.8;
        w.set_timer(self, kHighlightTimer, kHighlightFrames);
      })
      .on_timer(kHighlightTimer, [](World& w, Instance& self) { w.remove(self); });
  // The highlight's kind is on every screen: it lays the screen out for the window.
  reg.kind(oMenuFocus).on_key_pressed(focus_key).on_draw(draw_focus).on_frame([](World& w, Instance&) {
    lay_out_screen(w);
  });
}

}  // namespace mv
