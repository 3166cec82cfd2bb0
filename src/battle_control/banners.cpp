// SPDX-License-Identifier: GPL-3.0-or-later
// The banners of a battle: the start banner that states the goals and places the
// carrier, the win and lose banners, the six alerts that show one at a time, the
// sortie-returned notice and the outside-theatre notice.
#include <string>

#include "battle_control/battle_control.h"
#include "battle_control/results.h"
#include "battle_map/battle_map.h"
#include "common/look.h"
#include "common/names.h"
#include "runtime/world.h"

namespace mv {
namespace {

const Field close{"close"};

// Every banner and alert has one timer: when it may be closed, or when it goes.
enum BannerTimer : int { kBannerTimer = 0 };

// Frames before a press closes the start banner (and places the carrier) or the win
// banner (and restarts), and before the lose banner restarts the game by itself.
constexpr int kStartBannerDelay = 60;
constexpr int kWinBannerDelay = 120;
constexpr int kLoseBannerDelay = 150;
// How long the alerts show.
constexpr int kAlertFrames = 240;
constexpr int kSortieReturnedFrames = 90;
constexpr int kOutsideTheaterFrames = 210;  // then the unit outside is lost
// The carrier comes into the battle this far in from the left or the right edge.
constexpr double kCarrierStartIn = 160;

// Banners are placed on the 800 x 450 layer and shown about the screen's centre.
void place(Instance& self, double x, double y) {
  self.x = x;
  self.y = y;
}
Point shown_at(const World& w, const Instance& self) {
  return w.layout().place(Point{self.x, self.y}, kBannerAnchor);
}

// Under a banner that waits for the player, once it will take the press: a small line
// saying how to go on.
constexpr char kContinueHint[] = "Tap or press Space to continue";

void draw_continue_hint(World& w, double x, double y) {
  w.gfx().text(Font::Font2, x, y, kContinueHint, look::kLightGrey, 0.75, Align::Center);
}

// ---- the start banner ----

void start_create(World& w, Instance& self) {
  place(self, 400, 225);
  self[close] = 0;
  w.set_timer(self, kBannerTimer, kStartBannerDelay);
}

void start_draw(World& w, Instance& self) {
  if (w.exists(oScenarioGoal)) return;  // a scenario's goal keeper shows its own briefing
  struct Line {
    const char* text;
    Color c;
  };
  std::vector<Line> lines{{"VICTORY GOALS:", look::kOrange},
                          {"Capture all flag points and destroy all primary targets.", look::kYellow}};
  if (w.global_number("mission") == 1)
    lines.push_back({"Primary Targets: \nArmy Camps, Bunkers, Towers, Coast Guns, Cargo Ships, Fuel Tanks",
                     look::kGreen});
  lines.push_back({"Protect your carrier at all costs! Good luck captain!", look::kCyan});
  double width = 0, height = 0;
  for (const Line& l : lines) {
    width = std::max(width, w.gfx().text_width(Font::Font2, l.text));
    height += w.gfx().text_height(Font::Font2, l.text) + 6;
  }
  const Point c = shown_at(w, self);
  const double left = c.x - width / 2, top = c.y - height / 2;
  look::panel(w, Rect{left - 20, top - 16, left + width + 20, top + height + 10}, 0.6);
  double y = top;
  for (const Line& l : lines) {
    w.gfx().text(Font::Font2, left, y, l.text, l.c, 1.0);
    y += w.gfx().text_height(Font::Font2, l.text) + 6;
  }
  if (self.flag(close)) draw_continue_hint(w, c.x, top + height + 22);
}

void place_carrier(World& w, Instance& self) {
  const double x = w.random().pick({kCarrierStartIn, w.room_width() - kCarrierStartIn});
  Instance* cv = w.spawn(oCarrier, x, w.room_height() / 2, 0);
  if (cv && x != kCarrierStartIn) cv->angle = 180;
  if (cv) clear_land_under(w, *cv);
  note_carrier_arrived(w);
  w.remove(self);
}

void start_pressed(World& w, Instance& self, Point, Point) {
  if (!self.flag(close)) return;
  place_carrier(w, self);
}

// Space (the gamepad's A) goes on as a press does, for a player without a pointer.
void start_key(World& w, Instance& self, Key k) {
  if (k == Key::Space && self.flag(close)) place_carrier(w, self);
}

// ---- win and lose ----

void win_create(World& w, Instance& self) {
  place(self, 400, 150);
  self[close] = 0;
  w.set_timer(self, kBannerTimer, kWinBannerDelay);
  freeze_results(w, self, true);
}

void lose_create(World& w, Instance& self) {
  place(self, 400, 150);
  w.set_timer(self, kBannerTimer, kLoseBannerDelay);
  freeze_results(w, self, false);
  silence_radio(w);
}

// ---- the timed alerts ----

template <int Frames>
void alert_create(World& w, Instance& self) {
  place(self, 400, 166);
  w.set_timer(self, kBannerTimer, Frames);
}

template <const char* Text, const Color* C>
void alert_draw(World& w, Instance& self) {
  const Point c = shown_at(w, self);
  look::text_panel(w, c.x, c.y, Text, Font::Font1, *C);
}

constexpr char kCvlSighted[] = "Scouts report enemy carrier in area!";
constexpr char kAirstrike[] = "Man battlestations! Enemy zeros incoming!";
constexpr char kBombers[] = "Man battlestations! Enemy bombers incoming!";
constexpr char kEscort[] = "US escort carrier has arrived in area!";
constexpr char kLst[] = "Scouts report enemy landing ship in area!";
constexpr char kRecapture[] = "The enemy has recaptured a flag!";
constexpr char kSortie[] = "SORTIE RETURNED";
constexpr char kWin[] = "GREAT JOB! YOU'VE WON THE BATTLE!";
constexpr char kLose[] = "YOUR CARRIER HAS BEEN DESTROYED!\nGAME OVER";
constexpr Color kRed = look::kRed;
constexpr Color kYellow = look::kYellow;
constexpr Color kGreen = look::kGreen;
constexpr Color kGrey = look::kLightGrey;

void win_draw(World& w, Instance& self) {
  if (w.exists(oScenarioGoal)) return;  // the scenario's result shows instead
  draw_end_banner(w, self, kWin, kGreen, self.flag(close));
}

// ---- the outside-theatre notice ----

void outside_draw(World& w, Instance& self) {
  std::string text;
  if (w.exists(oPlane)) {
    text = "ATTENTION: Your plane is outside\nthe theater and has been lost!";
  } else if (w.exists(oLCP)) {
    text = "ATTENTION: Your LCP is outside\nthe theater and has been lost!";
  }
  const Point c = shown_at(w, self);
  if (text.empty()) {
    look::panel(w, Rect{c.x - 150, c.y - 24, c.x + 150, c.y + 24}, 0.6);
  } else {
    look::text_panel(w, c.x, c.y, text, Font::Font1, look::kRed);
  }
}

void outside_timeout(World& w, Instance& self) {
  if (w.exists(oCarrier)) {
    if (Instance* plane = w.first(oPlane)) {
      return_camera_to_carrier(w);
      tally(w, Tally::PlanesLost);
      w.remove(*plane);
    }
    if (Instance* lcp = w.first(oLCP)) {
      return_camera_to_carrier(w);
      tally(w, Tally::CraftLost);
      w.stop(sndLCP);
      w.remove(*lcp);
    }
  }
  w.remove(self);
}

}  // namespace

Instance* raise_alert(World& w, KindRef alert) {
  if (w.exists(oMessageBoxes)) return nullptr;
  return w.spawn(alert, 400, 166, -100);
}

void register_banners(Registry& reg) {
  reg.group(oMessageBoxes);
  reg.kind(oMissionStart)
      .on_create(start_create)
      .on_timer(kBannerTimer, [](World&, Instance& self) { self[close] = 1; })
      .on_screen_pressed(start_pressed)
      .on_key_pressed(start_key)
      .on_gui_overlay(start_draw);
  reg.kind(oMissionWin)
      .on_create(win_create)
      .on_timer(kBannerTimer, [](World&, Instance& self) { self[close] = 1; })
      .on_screen_pressed([](World& w, Instance& self, Point, Point) {
        if (self.flag(close)) w.restart_game();
      })
      .on_key_pressed([](World& w, Instance& self, Key k) {
        if (k == Key::Space && self.flag(close)) w.restart_game();
      })
      .on_gui_overlay(win_draw);
  reg.kind(oMissionLose)
      .on_create(lose_create)
      .on_timer(kBannerTimer, [](World& w, Instance&) { w.restart_game(); })
      .on_gui_overlay([](World& w, Instance& self) {
        if (!w.exists(oScenarioGoal)) draw_end_banner(w, self, kLose, kRed, false);
      });

  reg.kind(oCvl_sighted)
      .groups({oMessageBoxes})
      .on_create(alert_create<kAlertFrames>)
      .on_timer(kBannerTimer, remove_self)
      .on_gui_overlay(alert_draw<kCvlSighted, &kRed>);
  reg.kind(oAirstrikeIncoming)
      .groups({oMessageBoxes})
      .on_create(alert_create<kAlertFrames>)
      .on_timer(kBannerTimer, remove_self)
      .on_gui_overlay(alert_draw<kAirstrike, &kRed>);
  reg.kind(oG4M_airstrike)
      .groups({oMessageBoxes})
      .on_create(alert_create<kAlertFrames>)
      .on_timer(kBannerTimer, remove_self)
      .on_gui_overlay(alert_draw<kBombers, &kRed>);
  reg.kind(oUS_cvl_arrives)
      .groups({oMessageBoxes})
      .on_create(alert_create<kAlertFrames>)
      .on_timer(kBannerTimer, remove_self)
      .on_gui_overlay(alert_draw<kEscort, &kYellow>);
  reg.kind(oLST_enters)
      .groups({oMessageBoxes})
      .on_create(alert_create<kAlertFrames>)
      .on_timer(kBannerTimer, remove_self)
      .on_gui_overlay(alert_draw<kLst, &kRed>);
  reg.kind(oRecaptureFlag)
      .groups({oMessageBoxes})
      .on_create(alert_create<kAlertFrames>)
      .on_timer(kBannerTimer, remove_self)
      .on_gui_overlay(alert_draw<kRecapture, &kRed>);
  reg.kind(oSortieReturned)
      .on_create(alert_create<kSortieReturnedFrames>)
      .on_timer(kBannerTimer, remove_self)
      .on_gui_overlay(alert_draw<kSortie, &kGrey>);
  reg.kind(oOutsideTheater)
      .on_create([](World& w, Instance& self) {
        place(self, 400, 150);
        w.set_timer(self, kBannerTimer, kOutsideTheaterFrames);
      })
      .on_timer(kBannerTimer, outside_timeout)
      .on_gui_overlay(outside_draw);
}

void register_battle_control(Registry& reg) {
  register_controller(reg);
  register_hud(reg);
  register_banners(reg);
  register_captions(reg);
  register_pause(reg);
}

}  // namespace mv
