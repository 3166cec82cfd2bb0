// SPDX-License-Identifier: GPL-3.0-or-later
// The enemy's garrison at the flag points: the riflemen oAiMarines with their rifle
// bullets oAiMarinesBullet and their machine gun's bullets oAA_mg, and their fallen
// oAiMarinesDest.
#include "common/battle_look.h"
#include "common/damage.h"
#include "common/fields.h"
#include "common/game_sound.h"
#include "common/names.h"
#include "island_defences/island_defences.h"
#include "runtime/world.h"

namespace mv {
namespace {

const SpriteRef sAiMarines{"sAiMarines"};
const SpriteRef sAiMarinesDest{"sAiMarinesDest"};
const SpriteRef sAiMarinesBullet{"sAiMarinesBullet"};
const SpriteRef sAA_mg{"sAA_mg"};

// oAiMarines' timers: the next rifle volley, the next burst at aircraft.
enum AiMarinesTimer : int { kRifleTimer = 0, kMachineGunTimer = 1 };
// The life of each bullet.
enum AiMarinesBulletTimer : int { kBulletLifeTimer = 0 };
enum AaMgTimer : int { kMgLifeTimer = 0 };

constexpr double kGarrisonHp = 100;
// The riflemen aim at marines and fire at marines and garrisons within this edge distance,
// a volley every 30 to 60 frames.
constexpr double kRifleRange = 128;
constexpr std::int64_t kRifleMinPeriod = 30, kRifleMaxPeriod = 60;
constexpr double kBulletSpeed = 4;
constexpr int kBulletLife = 35;  // 140 units at its speed
constexpr double kBulletDamage = 25;
// How far about them the fallen marines lie.
constexpr double kFallenSpread = 24;
// The machine gun fires at aircraft of the player's side within this edge distance.
constexpr double kMachineGunRange = 128;
constexpr int kMachineGunPeriod = 30;
constexpr double kMgSpeed = 4;
constexpr int kMgLife = 30;  // 120 units at its speed

// The player's units that hear the enemy's rifles and machine guns.
bool heard(World& w, const Instance& from) {
  return within_earshot(w, from, kSmallArmsEarshot, {oCarrier, oPlane, oMarines, oLCP});
}

bool within(World& w, const Instance& self, KindRef k, double range) {
  return w.exists(k) && w.edge_distance(self, k) < range;
}

void fire(World& w, const Instance& self, KindRef bullet, double direction, double speed) {
  if (Instance* b = w.spawn(bullet, self.x, self.y, self.depth)) {
    b->speed = speed;
    b->direction = direction;
    b->angle = direction;
  }
}

// ---- the enemy garrison ----

void garrison_create(World& w, Instance& self) {
  self[hp] = kGarrisonHp;
  self.angle = w.random().real(0, 360);
  w.set_timer(self, kRifleTimer, static_cast<int>(w.random().irandom(kRifleMinPeriod, kRifleMaxPeriod)));
  w.set_timer(self, kMachineGunTimer, kMachineGunPeriod);
  self.speed = 0;
}

// The riflemen turn only toward the player's marines; a garrison in range is fired at
// along whatever way they last faced.
void garrison_aim(World& w, Instance& self) {
  if (!within(w, self, oMarines, kRifleRange)) return;
  if (const Instance* m = w.nearest(oMarines, self.x, self.y))
    self.angle = point_direction(self.x, self.y, m->x, m->y);
}

void garrison_rifles(World& w, Instance& self) {
  if (within(w, self, oMarines, kRifleRange)) fire(w, self, oAiMarinesBullet, self.angle, kBulletSpeed);
  if (within(w, self, oMarineGarrison, kRifleRange))
    fire(w, self, oAiMarinesBullet, self.angle, kBulletSpeed);
  w.set_timer(self, kRifleTimer, static_cast<int>(w.random().irandom(kRifleMinPeriod, kRifleMaxPeriod)));
}

void garrison_machine_gun(World& w, Instance& self) {
  if (within(w, self, oAllied_planes, kMachineGunRange))
    if (const Instance* p = w.nearest(oAllied_planes, self.x, self.y))
      fire(w, self, oAA_mg, point_direction(self.x, self.y, p->x, p->y), kMgSpeed);
  w.set_timer(self, kMachineGunTimer, kMachineGunPeriod);
}

// ---- the rifle bullet ----

void bullet_create(World& w, Instance& self) {
  if (sound_on(w) && heard(w, self)) w.play(sndRifle);
  w.set_timer(self, kBulletLifeTimer, kBulletLife);
}

// The same for marines on the move and a garrison standing: a quarter of their strength,
// and at the last the view goes home to the carrier.
void bullet_hits_marines(World& w, Instance& bullet, Instance& marines) {
  apply_hit(w, marines,
            {.damage = kBulletDamage,
             .at = {bullet.x, bullet.y},
             .explosion = std::nullopt,
             .wreck = Wreck::bodies(oMarinesDest, kFallenSpread),
             .players_unit = true});
  w.remove(bullet);
}

// ---- the machine-gun bullet: the aircraft it meets decide the hit ----

void mg_create(World& w, Instance& self) {
  if (sound_on(w) && !w.playing(sndLandMg) && heard(w, self)) w.play(sndLandMg);
  w.set_timer(self, kMgLifeTimer, kMgLife);
}

}  // namespace

void register_garrison(Registry& reg) {
  reg.kind(oAiMarines)
      .sprite(sAiMarines)
      .stationary()
      .on_create(garrison_create)
      .on_frame(garrison_aim)
      .on_timer(kRifleTimer, garrison_rifles)
      .on_timer(kMachineGunTimer, garrison_machine_gun)
      .on_draw(draw_with_shadow<1, -1>);
  reg.kind(oAiMarinesBullet)
      .sprite(sAiMarinesBullet)
      .on_create(look::with_muzzle_flash<bullet_create>)
      .on_timer(kBulletLifeTimer, look::falls<>)
      .on_draw(look::draw_enemy_tracer)
      .on_contact(oMarines, bullet_hits_marines)
      .on_contact(oMarineGarrison, bullet_hits_marines);
  reg.kind(oAA_mg)
      .sprite(sAA_mg)
      .on_create(look::with_muzzle_flash<mg_create>)
      .on_timer(kMgLifeTimer, remove_self)
      .on_draw(look::draw_enemy_tracer);
  // The enemy's fallen stay where they fell, a mark of the fight for the rest of the battle.
  reg.kind(oAiMarinesDest).sprite(sAiMarinesDest).still().on_draw(draw_with_shadow<1, -1>);
}

}  // namespace mv
