// SPDX-License-Identifier: GPL-3.0-or-later
// The player's marines ashore oMarines, the garrison oMarineGarrison they stage, their
// rifle bullet oMarinesBullet, and the fallen marines oMarinesDest.
#include <algorithm>
#include <cmath>

#include "battle_control/battle_control.h"
#include "battle_control/refusals.h"
#include "common/battle_look.h"
#include "common/battle_marks.h"
#include "common/damage.h"
#include "common/fields.h"
#include "common/game_sound.h"
#include "common/look.h"
#include "common/names.h"
#include "common/rows.h"
#include "landing_force/landing_force.h"
#include "runtime/world.h"

namespace mv {
namespace {

const SpriteRef sMarines{"sMarines"};
const SpriteRef sMarineGarrison{"sMarineGarrison"};
const SpriteRef sMarinesBullet{"sMarinesBullet"};
const SpriteRef sMarinesDest{"sMarinesDest"};
const Field can_shoot{"can_shoot"};

// oMarines' timers.
enum MarinesTimer : int {
  kReboardTimer = 0,  // are they back in the water?
  kRifleTimer = 1,    // the rifles are ready again
};
// oMarineGarrison's.
enum GarrisonTimer : int {
  kVolleyTimer = 0,       // the rifles
  kGarrisonAaTimer = 1,   // the machine gun
  kCraftReturnTimer = 2,  // the landing craft is back aboard the carrier
};
// oMarinesBullet's: it is spent.
enum RifleBulletTimer : int { kBulletLifeTimer = 0 };

constexpr double kStartHp = 100;
constexpr double kMarinesDepth = -2;  // above the island's ground
// Walking: A and D turn them, W sets them walking, S halts them.
constexpr double kTurnRate = 1.5;  // degrees a frame
constexpr double kWalkSpeed = 1;
constexpr int kReboardPeriod = 30;
// The rifles: 100 rounds a landing, one shot a press and at most one every 30 frames.
constexpr double kRounds = 100;
constexpr int kRifleCooldown = 30;
constexpr double kMuzzleAhead = 16;
constexpr double kMarinesBulletSpeed = 10;  // 350 units in its life
// Barbed wire takes 5 a frame from marines at 25 or more, so it never takes them
// below 20 and never kills.
constexpr double kWireDamage = 5, kWireFloor = 25;
constexpr double kWalkAnimation = 0.1;

// The garrison fires at enemy infantry within 128, every 30 to 60 frames, without
// running out; a landing party near it takes its aim from the garrison's own troops.
constexpr double kGarrisonRange = 128;
constexpr std::int64_t kVolleyFrom = 30, kVolleyTo = 60;
constexpr double kGarrisonBulletSpeed = 4;  // 140 units in its life
constexpr int kGarrisonAaPeriod = 30;
constexpr int kCraftReturnDelay = 90;

constexpr int kBulletLife = 35;
// Enemy infantry killed by a rifle fall in threes within 24 of where they stood.
constexpr double kFallenSpread = 24;
// Fallen marines fade over 200 frames.
constexpr double kFallenFade = 0.005;

// What a rifle bullet takes from each kind it hits. Infantry fall; everything else is
// wrecked, a fuel tank keeping its own look.
struct RifleHit {
  KindRef target;
  double damage;
  bool infantry;
};
const RifleHit kRifleHits[] = {
    {oAiMarines, 25, true}, {oAiLcpMarines, 25, true}, {oArmyCamp, 25, false},     {oFuelTank, 25, false},
    {oAA_gun, 20, false},   {oAA_dualgun, 20, false},  {oAA_triplegun, 20, false}, {oTower, 20, false},
    {oBunker, 10, false},   {oCoastGun, 10, false},    {oArmor, 10, false},
};

// ---- the marines ----

void marines_create(World& w, Instance& self) {
  self.depth = kMarinesDepth;
  self.sprite = sMarines;
  if (chatter_on(w)) w.play(sndGoGo);
  w.follow_in_shown_views(self.id);
  self[hp] = kStartHp;
  self[mg] = kRounds;
  self[can_shoot] = 0;
  // The landing check that brought them ashore sets this to 10 once they are.
  w.set_timer(self, kReboardTimer, kReboardPeriod);
}

void marines_frame(World&, Instance& self) { self.frame_speed = self.speed != 0 ? kWalkAnimation : 0; }

void marines_key_held(World& w, Instance& self, Key k) {
  if (k != Key::A && k != Key::D && k != Key::W && k != Key::S) return;
  if (landing_force_steers(w)) {
    if (k == Key::A) self.angle += kTurnRate;
    if (k == Key::D) self.angle -= kTurnRate;
    if (k == Key::W) self.speed = kWalkSpeed;
    if (k == Key::S) self.speed = 0;
  }
  self.direction = self.angle;
}

// The rifles answer Space whatever else is going on: a manned deck gun fires on the
// same press.
void marines_key_pressed(World& w, Instance& self, Key k) {
  if (k != Key::Space) return;
  if (self.get(mg) <= 0) return refuse(w, Refusal::MarinesEmpty);
  if (self.flag(can_shoot)) return;
  self[can_shoot] = 1;
  self[mg] -= 1;
  const Point muzzle = offset(self.x, self.y, kMuzzleAhead, self.angle);
  if (Instance* b = w.spawn(oMarinesBullet, muzzle.x, muzzle.y, self.depth)) {
    b->speed = kMarinesBulletSpeed;
    b->direction = self.angle;
    b->angle = b->direction;
  }
  w.set_timer(self, kRifleTimer, kRifleCooldown);
}

// Back in the water, the marines board their landing craft again.
void reboard_check(World& w, Instance& self) {
  if (!w.point_test(oIslandTerrain, self.x, self.y)) w.convert(self, oLCP);
  // After boarding this is the craft's first landing check, 30 frames on.
  w.set_timer(self, kReboardTimer, kReboardPeriod);
}

void barbed_wire(World& w, Instance& self, Instance&) {
  apply_hit(w, self,
            {.damage = self.get(hp) >= kWireFloor ? kWireDamage : 0,
             .at = {self.x, self.y},
             .explosion = std::nullopt,
             .wreck = Wreck::bodies(oMarinesDest, kFallenSpread),
             .players_unit = true});
}

// ---- the garrison ----

void garrison_create(World& w, Instance& self) {
  self.sprite = sMarineGarrison;
  self.frame = 0;
  self.frame_speed = 0;
  // Never two on one spot: the newcomer is lost, with the craft that brought it.
  const bool taken = w.overlap_at(self, self.x, self.y, oMarineGarrison) != nullptr;
  if (taken) w.remove(self);
  if (!taken) w.follow_in_shown_views(self.id);
  if (chatter_on(w)) w.play(sndStandingGuard);
  if (taken) return;
  self[hp] = kStartHp;
  self.speed = 0;
  self.angle = w.random().real(0, 360);
  w.set_timer(self, kVolleyTimer, static_cast<int>(w.random().irandom(kVolleyFrom, kVolleyTo)));
  w.set_timer(self, kGarrisonAaTimer, kGarrisonAaPeriod);
  w.set_timer(self, kCraftReturnTimer, kCraftReturnDelay);
}

const Instance* near_enough(World& w, const Instance& self, KindRef enemy) {
  if (!w.exists(enemy) || w.edge_distance(self, enemy) >= kGarrisonRange) return nullptr;
  return w.nearest(enemy, self.x, self.y);
}

// A landing party coming ashore is the greater danger: it takes the aim.
void garrison_aim(World& w, Instance& self) {
  for (KindRef enemy : {oAiMarines, oAiLcpMarines})
    if (const Instance* e = near_enough(w, self, enemy))
      self.angle = point_direction(self.x, self.y, e->x, e->y);
}

void garrison_volley(World& w, Instance& self) {
  for (KindRef enemy : {oAiMarines, oAiLcpMarines}) {
    if (!near_enough(w, self, enemy)) continue;
    if (Instance* b = w.spawn(oMarinesBullet, self.x, self.y, self.depth)) {
      b->speed = kGarrisonBulletSpeed;
      b->direction = self.angle;
      b->angle = b->direction;
    }
  }
  w.set_timer(self, kVolleyTimer, static_cast<int>(w.random().irandom(kVolleyFrom, kVolleyTo)));
}

void garrison_aa(World& w, Instance& self) {
  fire_light_aa(w, self);
  w.set_timer(self, kGarrisonAaTimer, kGarrisonAaPeriod);
}

// The craft that landed the garrison is back aboard.
void craft_returned(World& w, Instance&) {
  Instance* cv = w.first(oCarrier);
  if (!cv) return;
  return_camera_to_carrier(w);
  (*cv)[lcp] += 1;
}

// ---- the rifle bullet ----

void bullet_create(World& w, Instance& self) {
  if (sound_on(w) && within_earshot(w, self, kEarshot, {oCarrier, oPlane, oMarines})) w.play(sndRifle);
  w.set_timer(self, kBulletLifeTimer, kBulletLife);
}

void bullet_hit(World& w, Instance& self, Instance& target) {
  const RifleHit* row = row_for(kRifleHits, &RifleHit::target, target.kind);
  if (!row) return;
  const double depth = self.depth;
  w.remove(self);
  apply_hit(
      w, target,
      {.damage = row->damage,
       .at = {self.x, self.y},
       .explosion = row->infantry ? std::nullopt : std::optional(EffectSize::Small),
       .wreck = row->infantry ? Wreck::bodies(oAiMarinesDest, kFallenSpread) : Wreck::target_dest(depth)});
}

// ---- the fallen ----

void fallen_create(World& w, Instance& self) {
  self.angle = w.random().real(0, 360);
  self.alpha = 1;
}

void fallen_frame(World& w, Instance& self) {
  self.alpha -= kFallenFade;
  if (self.alpha <= 1e-9) w.remove(self);
}

// The squad under the player's hand wears a pale ring on the ground about it, so it can be
// found at every zoom, under palms too, and told from the enemy's riflemen at a glance.
// Only the look: its box is the squad's.
constexpr double kRingRadius = 13;  // round the 12-unit squad
constexpr double kRingPixels = 8;   // never smaller on the screen than this
constexpr double kRingAlpha = 0.6;

void marines_ring(World& w, const Instance& self, double alpha) {
  const double px = std::max(1e-3, w.gfx().view_scale().x);
  w.gfx().circle(self.x, self.y, std::max(kRingRadius, kRingPixels / px), look::kCyan, alpha, true);
}

void marines_draw(World& w, Instance& self) {
  marines_ring(w, self, kRingAlpha);
  w.draw_shadow(self, 1, -1);
  w.draw_self(self);
}

// Under a cloud the squad and its ring are drawn again over it, so the cloud is thin
// over them alone.
void marines_through_cloud(World& w, Instance& self) {
  if (!look::under_cloud(w, self)) return;
  marines_ring(w, self, kRingAlpha * look::kThroughCloud);
  w.gfx().sprite(self.sprite, static_cast<int>(std::floor(self.frame)), self.x, self.y, self.xscale,
                 self.yscale, self.angle, self.blend, self.alpha * look::kThroughCloud);
}

}  // namespace

void register_marines(Registry& reg) {
  reg.kind(oMarines)
      .sprite(sMarines)
      .on_create(marines_create)
      .on_frame(marines_frame)
      .on_key_held(marines_key_held)
      .on_key_pressed(marines_key_pressed)
      .on_timer(kReboardTimer, reboard_check)
      .on_timer(kRifleTimer, [](World&, Instance& self) { self[can_shoot] = 0; })
      .on_contact(oBarbedWire, barbed_wire)
      .on_draw(marines_draw)
      .on_draw_over(look::kOverCloudsDepth, marines_through_cloud);
  reg.kind(oMarineGarrison)
      .sprite(sMarineGarrison)
      .on_create(garrison_create)
      .on_frame(garrison_aim)
      .on_timer(kVolleyTimer, garrison_volley)
      .on_timer(kGarrisonAaTimer, garrison_aa)
      .on_timer(kCraftReturnTimer, craft_returned)
      .on_draw(draw_with_shadow<1, -1>);
  KindDef bullet = reg.kind(oMarinesBullet)
                       .sprite(sMarinesBullet)
                       .on_create(look::with_muzzle_flash<bullet_create>)
                       .on_timer(kBulletLifeTimer, look::falls<>)
                       .on_draw(look::draw_tracer);
  for (const RifleHit& r : kRifleHits) bullet.on_contact(r.target, bullet_hit);
  reg.kind(oMarinesDest)
      .sprite(sMarinesDest)
      .on_create(fallen_create)
      .on_frame(fallen_frame)
      .on_draw(draw_with_shadow<1, -1>);
}

}  // namespace mv
