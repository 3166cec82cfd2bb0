// SPDX-License-Identifier: GPL-3.0-or-later
// Object kinds: a table of handlers and declarations per kind, not a class
// hierarchy. Groups are kinds that only gather others for queries and contacts.
//
//   reg.kind(oCarrier)
//       .sprite(sCarrier).groups({oUS_ships})
//       .on_create(carrier_create).on_frame(carrier_frame)
//       .on_timer(0, carrier_aa).on_contact(oTorpedo, carrier_hit_by_torpedo);
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "runtime/instance.h"
#include "runtime/names.h"
#include "runtime/types.h"

namespace mv {

class World;

using Handler = void (*)(World&, Instance& self);
using ContactHandler = void (*)(World&, Instance& self, Instance& other);
using KeyHandler = void (*)(World&, Instance& self, Key key);
// A left press: `gui` in GUI units, `world` in the room under the press.
using PressHandler = void (*)(World&, Instance& self, Point gui, Point world);

struct ContactRule {
  KindRef other;
  ContactHandler fn = nullptr;
};

// A stationary kind whose look changes slowly and steadily with the frame (the surf's
// pulse): at views this far out or further, the world draws it into kept pictures,
// each made again before it is `most_frames_old` frames old, a few a frame.
struct Pulse {
  double units_per_pixel = 0;  // the nearest view it is drawn from pictures in
  int most_frames_old = 0;     // 0: never drawn from pictures; in views further out, more
                               // in proportion, up to twice as many
  double reach = 0;            // room units its drawing may reach past its box as it changes
};

struct Kind {
  KindRef ref;
  bool defined = false;
  bool is_group = false;
  std::vector<KindRef> groups;   // groups this kind belongs to
  std::vector<KindRef> members;  // for a group: its member kinds
  SpriteRef sprite;              // drawn sprite and default bounding box
  SpriteRef mask;                // bounding-box sprite when it differs from the drawn one
  bool solid = false;            // counted by free tests and steering
  bool stationary = false;       // never moves once placed: bucketed once, not every frame
  bool still = false;            // stationary and never animated: drawn from kept pictures
  double frame_speed = 0;        // default animation speed
  Pulse pulse;                   // kept in pictures at the wide views, made again as it pulses
  // Drawing only, never the instance's own depth (which its shots and wreck take): drawn
  // in the frame's order no deeper than `drawn_no_deeper` (infantry over the palms'
  // canopy), and drawn again by each of `draws_over` at its depth (over the clouds).
  struct DrawOver {
    double depth = 0;
    Handler fn = nullptr;
  };
  double drawn_no_deeper = std::numeric_limits<double>::infinity();
  std::vector<DrawOver> draws_over;

  Handler create = nullptr, frame = nullptr, draw = nullptr, gui_draw = nullptr, gui_overlay = nullptr,
          left_room = nullptr, room_edge = nullptr, game_start = nullptr;
  std::array<Handler, kTimerCount> timer{};
  std::vector<ContactRule> contacts;
  KeyHandler key_held = nullptr, key_pressed = nullptr, key_released = nullptr;
  PressHandler clicked = nullptr, screen_pressed = nullptr;
};

// Builder returned by Registry::kind().
class KindDef {
 public:
  explicit KindDef(Kind& k) : k_(k) {}
  KindDef& sprite(SpriteRef s) {
    k_.sprite = s;
    return *this;
  }
  KindDef& mask(SpriteRef s) {
    k_.mask = s;
    return *this;
  }
  KindDef& groups(std::initializer_list<KindRef> g) {
    k_.groups.insert(k_.groups.end(), g);
    return *this;
  }
  KindDef& solid(bool s = true) {
    k_.solid = s;
    return *this;
  }
  KindDef& stationary(bool s = true) {
    k_.stationary = s;
    return *this;
  }
  // Never moves and never animates, and its draw handler (if any) draws from its own
  // fields alone: the world draws its instances into kept pictures of the ground.
  KindDef& still() {
    k_.still = k_.stationary = true;
    return *this;
  }
  // Never moves, and its look changes only slowly with the frame: drawn from kept
  // pictures at the wide views (see Pulse).
  KindDef& pulsing(Pulse p) {
    k_.pulse = p;
    k_.stationary = true;
    return *this;
  }
  KindDef& animate(double speed) {
    k_.frame_speed = speed;
    return *this;
  }
  KindDef& on_create(Handler h) {
    k_.create = h;
    return *this;
  }
  KindDef& on_frame(Handler h) {
    k_.frame = h;
    return *this;
  }
  KindDef& on_timer(int n, Handler h) {
    k_.timer.at(static_cast<size_t>(n)) = h;
    return *this;
  }
  KindDef& on_contact(KindRef other, ContactHandler h) {
    k_.contacts.push_back({other, h});
    return *this;
  }
  KindDef& on_draw(Handler h) {
    k_.draw = h;
    return *this;
  }
  // Drawn in the frame's order at `depth` where its own depth lies deeper.
  KindDef& drawn_no_deeper_than(double depth) {
    k_.drawn_no_deeper = depth;
    return *this;
  }
  // A further drawing of each instance, at `depth` in the frame's order.
  KindDef& on_draw_over(double depth, Handler h) {
    k_.draws_over.push_back({depth, h});
    return *this;
  }
  KindDef& on_gui_draw(Handler h) {
    k_.gui_draw = h;
    return *this;
  }
  KindDef& on_gui_overlay(Handler h) {
    k_.gui_overlay = h;
    return *this;
  }
  KindDef& on_key_held(KeyHandler h) {
    k_.key_held = h;
    return *this;
  }
  KindDef& on_key_pressed(KeyHandler h) {
    k_.key_pressed = h;
    return *this;
  }
  KindDef& on_key_released(KeyHandler h) {
    k_.key_released = h;
    return *this;
  }
  KindDef& on_clicked(PressHandler h) {
    k_.clicked = h;
    return *this;
  }
  KindDef& on_screen_pressed(PressHandler h) {
    k_.screen_pressed = h;
    return *this;
  }
  KindDef& on_left_room(Handler h) {
    k_.left_room = h;
    return *this;
  }
  KindDef& on_room_edge(Handler h) {
    k_.room_edge = h;
    return *this;
  }
  KindDef& on_game_start(Handler h) {
    k_.game_start = h;
    return *this;
  }

 private:
  Kind& k_;
};

// A room: its size, its colour, and what it places when it starts.
struct RoomDef {
  std::string name;
  double width = 800, height = 450;
  Color background{16, 64, 96};
  void (*setup)(World&) = nullptr;
  SpriteRef tile;  // a sprite laid over the whole room beneath everything (the sea)
};

// Every kind, group and room of the game. Filled once, then handed to Worlds.
class Registry {
 public:
  // Defines (or extends) a kind. Kinds run their handlers in the order they are
  // first defined here.
  KindDef kind(KindRef k);
  // Declares a group; members join it through KindDef::groups(). A group's
  // contact handlers are shared by its members.
  KindDef group(KindRef g);
  void room(RoomDef r);

  // Resolves group membership and group contact rules. Called by World.
  void finalize();

  const Kind& get(KindRef k) const;  // an empty kind for an unknown name
  bool defined(KindRef k) const { return get(k).defined; }
  Kind& get_mut(KindRef k);
  const std::vector<KindRef>& order() const { return order_; }
  const RoomDef* find_room(std::string_view name) const;
  const std::vector<RoomDef>& rooms() const { return rooms_; }
  // True when an instance of kind `k` counts as an instance of `target`.
  bool is_a(KindRef k, KindRef target) const;
  std::size_t size() const { return kinds_.size(); }
  // Whether a sound started now reaches the world's speakers (the game's own sound
  // switch). A sound started while it does not still plays for the world, for its
  // length, unheard.
  void set_audible(std::function<bool(const World&, SoundRef)> audible) { audible_ = std::move(audible); }
  bool audible(const World& w, SoundRef s) const { return !audible_ || audible_(w, s); }

 private:
  void ensure(KindRef k);
  std::function<bool(const World&, SoundRef)> audible_;
  std::vector<Kind> kinds_;  // indexed by KindRef::id
  std::vector<KindRef> order_;
  std::vector<RoomDef> rooms_;
  std::vector<std::vector<bool>> is_a_;  // [kind][target]
  bool finalized_ = false;
};

}  // namespace mv
