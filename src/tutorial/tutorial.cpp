// SPDX-License-Identifier: GPL-3.0-or-later
// The tutorial controller oTutorial: it raises two flag points and the clouds over the
// practice ground, holds the enemy back until message 46, and steps through the
// messages with T (next) and Y (previous), each wait of a message kept: the sortie menu
// open for 13 to 18, closed from 19 on, the loadout panel open from 48 on. F12 hides and
// shows the box. After the last message T restarts the game.
#include "tutorial/tutorial.h"

#include <algorithm>
#include <array>

#include "common/fields.h"
#include "common/names.h"
#include "runtime/world.h"

namespace mv {
namespace {

const SpriteRef sRedPlay{"sRedPlay"};

// oTutorial's timer: the box comes, and the enemy is switched off, this long after the
// room starts.
enum TutorialTimer : int { kBoxTimer = 0 };
constexpr int kBoxDelay = 15;

constexpr int kClouds = 250;
constexpr double kCloudDepth = -4;
// Each flag point is held by a guard of enemy marines, this far about it.
constexpr double kGuardDepth = -2;
constexpr Point kGuardPlaces[] = {{-22, 14}, {20, -16}};

// What the tutorial holds back until message 46: the six kinds the player practises on.
const std::array<KindRef, 6> kHeldBack{oPrimaryTargets, oAiMarines, oCaptureFlag,
                                       oCargoShip,      oAA_gun,    oCoastGun};

// A cargo ship's AA gun is the ship's own: it is held back and let loose with it.
void hold_back(World& w) {
  for (Instance* ship : w.all_of(oCargoShip))
    if (Instance* gun = w.find(ship->ref(gun1))) w.switch_off(*gun);
  for (KindRef k : kHeldBack) w.switch_off(k);
}

void let_loose(World& w, Instance& self) {
  for (KindRef k : kHeldBack) w.switch_on(k);
  self[enemy_on] = 1;
  std::vector<InstanceId> guns;
  for (Instance* ship : w.all_of(oCargoShip)) guns.push_back(ship->ref(gun1));
  if (guns.empty()) return;
  for (Instance* p : w.all_instances())
    if (p->switched_off() && std::find(guns.begin(), guns.end(), p->id) != guns.end()) w.switch_on(*p);
}

void tutorial_create(World& w, Instance& self) {
  const Rect red_play = Rect::xywh(kRedPlayRegion.x, kRedPlayRegion.y, kRegionSide, kRegionSide);
  self[tutorialbox] = w.input().add_virtual_key(red_play, Key::F12, kRedPlayAnchor);
  for (Point p : {kTutorialNextRegion, kTutorialPreviousRegion})
    w.input().add_virtual_key(Rect::xywh(p.x, p.y, kRegionSide, kRegionSide),
                              p.x == kTutorialNextRegion.x ? Key::T : Key::Y, kTutorialAnchor);
  self[msg] = 1;
  self[enemy_on] = 0;
  self.set_ref(box, kNoInstance);
  std::vector<Instance*> pieces = practice_flag_pieces(w);
  std::vector<std::pair<Point, double>> flags;
  for (const Instance* piece : pieces) flags.push_back({{piece->x, piece->y}, piece->depth - 1});
  for (const auto& [at, depth] : flags) {
    w.spawn(oCaptureFlag, at.x, at.y, depth);
    for (Point g : kGuardPlaces) w.spawn(oAiMarines, at.x + g.x, at.y + g.y, kGuardDepth);
  }
  for (int i = 0; i < kClouds; ++i) {
    const double x = w.random().real(0, w.room_width());
    const double y = w.random().real(0, w.room_height());
    w.spawn(oCloud, x, y, kCloudDepth);
  }
  w.set_timer(self, kBoxTimer, kBoxDelay);
}

void box_arrives(World& w, Instance& self) {
  if (Instance* b = w.spawn(oTutorialBox, kBoxFirstPlace.x, kBoxFirstPlace.y, 0)) self.set_ref(box, b->id);
  hold_back(w);
}

void move_box(World& w, Point to) {
  Instance* b = tutorial_box(w);
  if (!b || b->switched_off()) return;
  b->x = to.x;
  b->y = to.y;
}

bool sortie_menu_open(World& w) {
  const Instance* cv = w.first(oCarrier);
  return cv && cv->flag(sortie);
}

bool loadout_panel_open(World& w) {
  const Instance* c = w.first(oController);
  return c && c->flag(loadout_open);
}

void next_message(World& w, Instance& self) {
  int m = static_cast<int>(self.get(msg));
  if (m < 13) ++m;
  // Without a carrier (sunk) the sortie menu counts as closed.
  const bool menu = sortie_menu_open(w);
  if (m >= 19 && !menu) ++m;
  if (m >= 13 && m <= 18 && menu) ++m;
  if (m == kEnemyMessage) let_loose(w, self);
  if (m > kLoadoutMessage && !loadout_panel_open(w)) m = kLoadoutMessage;
  if (m >= kLoadoutMessage) move_box(w, kBoxSecondPlace);
  self[msg] = m;
  if (m > kMessageCount) w.restart_game();
}

void previous_message(World& w, Instance& self) {
  int m = static_cast<int>(self.get(msg)) - 1;
  if (m < 1) m = kMessageCount;
  self[msg] = m;
  if (m < kLoadoutMessage) move_box(w, kBoxFirstPlace);
}

void show_or_hide_box(World& w) {
  Instance* b = tutorial_box(w);
  if (!b) return;
  if (b->switched_off())
    w.switch_on(*b);
  else
    w.switch_off(*b);
}

void tutorial_key(World& w, Instance& self, Key k) {
  if (k == Key::T) next_message(w, self);
  if (k == Key::Y) previous_message(w, self);
  if (k == Key::F12) show_or_hide_box(w);
}

void tutorial_gui_draw(World& w, Instance&) {
  const Point at = w.layout().place(Point{kRedPlayRegion.x + 32, kRedPlayRegion.y + 32}, kRedPlayAnchor);
  w.gfx().sprite(sRedPlay, 0, at.x, at.y, 1, 1, 0, kWhite, 1);
}

}  // namespace

Instance* tutorial_box(World& w) {
  const Instance* t = w.first(oTutorial);
  if (!t) return nullptr;
  const InstanceId id = t->ref(box);
  if (Instance* b = w.find(id)) return b;
  // A switched-off box is found by nothing but its id among every instance.
  for (Instance* p : w.all_instances())
    if (p->id == id && p->kind == oTutorialBox && !p->removed()) return p;
  return nullptr;
}

void register_tutorial_controller(Registry& reg) {
  reg.kind(oTutorial)
      .on_create(tutorial_create)
      .on_timer(kBoxTimer, box_arrives)
      .on_key_pressed(tutorial_key)
      .on_gui_draw(tutorial_gui_draw);
}

void register_tutorial(Registry& reg) {
  register_tutorial_controller(reg);
  register_tutorial_box(reg);
  register_practice_ground(reg);
}

}  // namespace mv
