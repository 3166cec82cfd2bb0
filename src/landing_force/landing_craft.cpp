// SPDX-License-Identifier: GPL-3.0-or-later
// The landing craft oLCP that carries the marines from the carrier to an island and
// back, its wake oLCP_wake, and the light anti-aircraft machine gun oUS_aamg that it
// and the garrisons fire.
#include <algorithm>
#include <cmath>

#include "carrier/carrier.h"
#include "common/battle_look.h"
#include "common/fields.h"
#include "common/game_sound.h"
#include "common/names.h"
#include "landing_force/landing_force.h"
#include "runtime/world.h"

namespace mv {
namespace {

const SpriteRef sLCP{"sLCP"};
const SpriteRef sLCP_wake{"sLCP_wake"};
const SpriteRef sUS_aamg{"sUS_aamg"};
// 1 once the craft has drawn off from the carrier: until then it does not dock.
const Field clear{"clear"};

// oLCP's timers.
enum LandingCraftTimer : int {
  kLandingCheckTimer = 0,  // is the bow over an island yet?
  kWakeTimer = 1,          // a wake mark
  kAaTimer = 2,            // the machine gun
};
// oUS_aamg's: the burst is spent.
enum AaBulletTimer : int { kBurstLifeTimer = 0 };

constexpr double kStartHp = 100;
// The helm: it turns only under way, and the throttle takes 100 frames from rest to
// full ahead or full astern. There is no all stop.
constexpr double kTurnRate = 0.6;  // degrees a frame
constexpr double kThrottleStep = 0.01;
constexpr double kFullAhead = 1, kFullAstern = -1;
constexpr int kLandingCheckPeriod = 10;
// Docking: the craft has drawn off once it stands farther from the carrier's centre than
// the launch point off the bow (by more than the rounding dust of the point reckoned
// again: a craft lying where it was put in the water has not).
constexpr double kDrawnOff = kLcpLaunchAhead + 1e-9;

// The wake: a mark every 3 frames at 0.3 or more ahead or astern, fading over 100 frames.
constexpr int kWakePeriod = 3;
constexpr double kWakeSpeed = 0.3;
constexpr double kWakeDepth = 0;
constexpr double kWakeFade = 0.01;

// The light machine gun reaches 128 (a burst flies 4 a frame for 30 frames: 120).
constexpr int kAaPeriod = 30;
constexpr double kAaRange = 128;
constexpr double kAaBulletSpeed = 4;
constexpr int kAaBulletLife = 30;

void craft_create(World& w, Instance& self) {
  if (sound_on(w)) w.loop(sndLCP);
  w.follow_in_shown_views(self.id);
  self.sprite = sLCP;
  self.frame = 0;
  self.frame_speed = 0;
  self[hp] = kStartHp;
  w.set_timer(self, kLandingCheckTimer, kLandingCheckPeriod);
  w.set_timer(self, kWakeTimer, kWakePeriod);
  w.set_timer(self, kAaTimer, kAaPeriod);
  self.speed = 0;
  // Put in the water off the bow, the craft has yet to draw off; marines boarding it
  // again have been ashore, out, and keep what they had.
  if (!self.has(clear)) self[clear] = 0;
}

// Launched with the carrier under way, the craft lies in its path: the carrier runs
// over it, and takes it back aboard only once it has been out and comes back.
void craft_frame(World& w, Instance& self) {
  if (self.flag(clear)) return;
  const Instance* cv = w.first(oCarrier);
  if (cv && point_distance(cv->x, cv->y, self.x, self.y) > kDrawnOff) self[clear] = 1;
}

void craft_key_held(World& w, Instance& self, Key k) {
  if (k != Key::A && k != Key::D && k != Key::W && k != Key::S) return;
  if (landing_force_steers(w)) {
    switch (k) {
      case Key::A:
        if (self.speed != 0) self.angle += kTurnRate;
        break;
      case Key::D:
        if (self.speed != 0) self.angle -= kTurnRate;
        break;
      case Key::W:
        if (self.speed < kFullAhead) self.speed = std::min(kFullAhead, self.speed + kThrottleStep);
        break;
      default:
        if (self.speed > kFullAstern) self.speed = std::max(kFullAstern, self.speed - kThrottleStep);
        break;
    }
    // Hundredths added and taken away leave rounding dust: a speed this small is at rest,
    // and a craft at rest does not turn.
    if (std::fabs(self.speed) < 1e-9) self.speed = 0;
  }
  self.direction = self.angle;
}

// The landing check: over island terrain the craft runs up the beach and its marines
// go ashore, keeping its way, astern included.
void landing_check(World& w, Instance& self) {
  if (w.point_test(oIslandTerrain, self.x, self.y)) {
    self[clear] = 1;
    w.convert(self, oMarines);
    w.stop(sndLCP);
  }
  // After a landing this is the marines' first check for the water, 10 frames on.
  w.set_timer(self, kLandingCheckTimer, kLandingCheckPeriod);
}

void craft_wake(World& w, Instance& self) {
  if (self.speed >= kWakeSpeed || self.speed <= -kWakeSpeed)
    if (Instance* mark = w.spawn(oLCP_wake, self.x, self.y, kWakeDepth)) mark->angle = self.angle;
  w.set_timer(self, kWakeTimer, kWakePeriod);
}

void craft_aa(World& w, Instance& self) {
  fire_light_aa(w, self);
  w.set_timer(self, kAaTimer, kAaPeriod);
}

// Steered into the carrier once it has been out, the craft goes back into its stock.
void dock(World& w, Instance& self, Instance& carrier) {
  if (!self.flag(clear)) return;
  w.follow_in_shown_views(carrier.id);
  w.stop(sndLCP);
  carrier[lcp] += 1;
  w.remove(self);
}

void craft_left_room(World& w, Instance&) {
  if (!w.exists(oOutsideTheater)) w.spawn(oOutsideTheater, 0, 0, 0);
}

void wake_create(World&, Instance& self) {
  self.alpha = 1;
  self.frame_speed = 0;
}

void wake_frame(World& w, Instance& self) {
  if (self.alpha > 0) self.alpha -= kWakeFade;
  if (self.alpha <= 1e-9) w.remove(self);
}

void aa_bullet_create(World& w, Instance& self) {
  if (sound_on(w) && heard_by_player(w, self)) w.play(sndLandMg);
  w.set_timer(self, kBurstLifeTimer, kAaBulletLife);
}

}  // namespace

bool landing_force_steers(World& w) {
  const Instance* gun = w.first(oDeckGun);
  return !w.exists(oPlane) && gun && !gun->flag(active);
}

void fire_light_aa(World& w, Instance& self) {
  if (!w.exists(oAiPlanes) || w.edge_distance(self, oAiPlanes) >= kAaRange) return;
  const Instance* target = w.nearest(oAiPlanes, self.x, self.y);
  if (!target) return;
  const double toward = point_direction(self.x, self.y, target->x, target->y);
  if (Instance* b = w.spawn(oUS_aamg, self.x, self.y, self.depth)) {
    b->angle = toward;
    b->speed = kAaBulletSpeed;
    b->direction = toward;
  }
}

void register_landing_craft(Registry& reg) {
  reg.kind(oLCP)
      .sprite(sLCP)
      .on_create(craft_create)
      .on_frame(craft_frame)
      .on_key_held(craft_key_held)
      .on_timer(kLandingCheckTimer, landing_check)
      .on_timer(kWakeTimer, craft_wake)
      .on_timer(kAaTimer, craft_aa)
      .on_contact(oCarrier, dock)
      .on_left_room(craft_left_room)
      .on_draw([](World& w, Instance& self) {
        w.draw_self(self);
        look::draw_player_mark(w, self, kWhite);
      });
  reg.kind(oLCP_wake).sprite(sLCP_wake).on_create(wake_create).on_frame(wake_frame);
  reg.kind(oUS_aamg)
      .sprite(sUS_aamg)
      .on_create(look::with_muzzle_flash<aa_bullet_create>)
      .on_timer(kBurstLifeTimer, remove_self)
      .on_draw(look::draw_tracer);
}

}  // namespace mv
