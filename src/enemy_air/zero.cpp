// SPDX-License-Identifier: GPL-3.0-or-later
// The enemy fighter oZero, launched by the enemy carrier: it flies a mission against one
// kind of the player's forces, shoots at the player's planes and landing craft within
// reach, makes torpedo runs whenever it passes near the player's carrier, may drop one
// bomb on the carrier or a cruiser, and with its fuel run down flies home and lands. And
// its falling wreck oZeroDest.
#include "common/damage.h"
#include "common/fields.h"
#include "common/game_sound.h"
#include "common/look.h"
#include "common/names.h"
#include "enemy_air/enemy_air.h"
#include "runtime/world.h"

namespace mv {
namespace {

const SpriteRef sZero{"sZero"};
const SpriteRef sZeroDest{"sZeroDest"};
const Field scaling{"scaling"};

// oZero's timers.
enum ZeroTimer : int {
  kNavigationTimer = 0,  // heads for the mission's goal, re-picks a mission with none
  kGunTimer = 1,         // shoots at the player's planes and landing craft near by
  kFuelTimer = 2,        // burns a unit of fuel; homes on its carrier once low
  kTorpedoTimer = 3,     // a torpedo run at the player's carrier
  kBombTimer = 4,        // a bomb on the carrier or a cruiser below
  kRecoveryTimer = 5,    // lands on its carrier when over it on the way home
};
// oZeroDest's timer.
enum ZeroWreckTimer : int { kSmokeTimer = 0 };

constexpr double kZeroHp = 100;
constexpr double kZeroBombs = 4, kZeroTorpedos = 2, kZeroFuel = 100;
constexpr double kFlyingSpeed = 3;
constexpr double kPropellerSpeed = 0.5;
// Navigation: first at 120 frames, then every 150 to 360.
constexpr int kFirstNavigation = 120;
constexpr std::int64_t kNavigationFrom = 150, kNavigationTo = 360;
// An air strike aims at a point within 64 of the player's carrier.
constexpr double kStrikeScatter = 64;
constexpr int kMotorOdds = 10;
constexpr double kHeardFromCarrier = 2000, kHeardFromPlane = 600;
// The guns reach 192, every 90 to 150 frames; a bullet leaves 16 ahead at 10 a frame.
constexpr std::int64_t kGunFrom = 90, kGunTo = 150;
constexpr double kGunRange = 192;
constexpr double kGunAhead = 16, kBulletSpeed = 10;
// Fuel: a unit every 90 frames, down to 40 and never below; at 40 the fighter homes.
constexpr int kFuelPeriod = 90;
constexpr double kHomingFuel = 40;
// Torpedo runs every 90 frames inside the window 128 to 256 from the carrier; a drop
// 1 time in 5, 16 astern.
constexpr int kTorpedoPeriod = 90;
constexpr double kTorpedoWindowFrom = 128, kTorpedoWindowTo = 256;
constexpr int kTorpedoOdds = 5;
constexpr double kTorpedoAstern = -16;
// Bombing chances every 90 to 150 frames, 1 in 5 over a target; one bomb in a life.
constexpr std::int64_t kBombFrom = 90, kBombTo = 150;
constexpr int kBombOdds = 5;
// Over its carrier on the way home, checked every 30 to 60 frames.
constexpr std::int64_t kRecoveryFrom = 30, kRecoveryTo = 60;
// The light AA of the landing force: a bullet takes 5 and lands 1 time in 3.
constexpr double kAamgDamage = 5;
constexpr int kAamgOdds = 3;
constexpr double kWreckDepth = -5;
// The wreck spirals down at 2 a frame, shrinking to a tenth in 90 frames, trailing smoke.
constexpr double kWreckSpeed = 2, kWreckShrink = 0.01, kWreckSmallest = 0.1, kWreckFade = 0.001;
constexpr std::int64_t kMaxSmokePeriod = 15;
constexpr double kSmokeScatter = 6;
constexpr int kRaftOdds = 4;

constexpr FighterMission kPicks[] = {FighterMission::Cvl, FighterMission::Warships, FighterMission::Ground,
                                     FighterMission::Air};

FighterMission mission(const Instance& z) { return z.word<FighterMission>(sortie); }
void repick(World& w, Instance& z) {
  z.set_word(sortie, w.random().pick(std::span<const FighterMission>(kPicks)));
}

void zero_create(World& w, Instance& self) {
  self[hp] = kZeroHp;
  self[bombs] = kZeroBombs;
  self[torpedos] = kZeroTorpedos;
  self[fuel] = kZeroFuel;
  self.sprite = sZero;
  self.frame_speed = kPropellerSpeed;
  if (const Instance* cv = w.first(oAiCarrier)) self.direction = cv->angle;
  self.speed = kFlyingSpeed;
  self.angle = self.direction;
  if (sound_on(w)) {
    if (w.edge_distance(self, oCarrier) < kHeardFromCarrier) w.play(sndPlane);
    if (w.edge_distance(self, oPlane) < kHeardFromPlane) w.play(sndPlane);
  }
  w.set_timer(self, kNavigationTimer, kFirstNavigation);
  w.set_timer(self, kGunTimer, static_cast<int>(w.random().irandom(kGunFrom, kGunTo)));
  w.set_timer(self, kFuelTimer, kFuelPeriod);
  w.set_timer(self, kTorpedoTimer, kTorpedoPeriod);
  w.set_timer(self, kBombTimer, static_cast<int>(w.random().irandom(kBombFrom, kBombTo)));
  w.set_timer(self, kRecoveryTimer, static_cast<int>(w.random().irandom(kRecoveryFrom, kRecoveryTo)));
  repick(w, self);
}

// The goal of the fighter's mission, set as its heading; false when there is none.
bool head_for_goal(World& w, Instance& self) {
  const auto head_for_nearest = [&](KindRef k) {
    const Instance* t = w.nearest(k, self.x, self.y);
    if (t) w.head_for(self, t->x, t->y, kFlyingSpeed);
    return t != nullptr;
  };
  switch (mission(self)) {
    case FighterMission::CvStrike:
      if (const Instance* cv = w.first(oCarrier)) {
        const double x = cv->x + w.random().real(-kStrikeScatter, kStrikeScatter);
        const double y = cv->y + w.random().real(-kStrikeScatter, kStrikeScatter);
        w.head_for(self, x, y, kFlyingSpeed);
        return true;
      }
      return false;
    case FighterMission::Cvl:
      return head_for_nearest(oUS_cvl);
    case FighterMission::Warships:
      return head_for_nearest(oUS_ships);
    case FighterMission::Ground:
      return head_for_nearest(oMarines);
    case FighterMission::Air:
      return head_for_nearest(oAllied_planes);
    case FighterMission::Return:
      break;
  }
  return false;
}

void navigate(World& w, Instance& self) {
  if (head_for_goal(w, self) && w.random().one_in(kMotorOdds) && sound_on(w) &&
      within_earshot(w, self, kEarshot, {oCarrier, oPlane, oMarines}) && !w.playing(sndPlane))
    w.play(sndPlane);
  // A mission with nothing to fly at is changed; the new one is flown from the next run.
  if (mission(self) == FighterMission::Cvl && !w.exists(oUS_cvl)) repick(w, self);
  if (mission(self) == FighterMission::Warships && !w.exists(oUS_ships)) repick(w, self);
  if (mission(self) == FighterMission::Ground && !w.exists(oMarines)) repick(w, self);
  if (mission(self) == FighterMission::Air && !w.exists(oAllied_planes)) repick(w, self);
  self.angle = self.direction;
  w.set_timer(self, kNavigationTimer, static_cast<int>(w.random().irandom(kNavigationFrom, kNavigationTo)));
}

// One burst at each of the player's plane, a sortie fighter and a landing craft within
// reach, turning onto each in turn. The escort carrier's planes are left alone.
void guns(World& w, Instance& self) {
  for (KindRef k : {oPlane, oF4F, oLCP}) {
    if (w.edge_distance(self, k) >= kGunRange) continue;
    const Instance* t = w.nearest(k, self.x, self.y);
    if (!t) continue;
    self.direction = self.angle = point_direction(self.x, self.y, t->x, t->y);
    const Point at = offset(self.x, self.y, kGunAhead, self.direction);
    if (Instance* b = w.spawn(oAiPlaneBullet, at.x, at.y, self.depth)) {
      b->speed = kBulletSpeed;
      b->direction = b->angle = self.direction;
    }
  }
  self.angle = self.direction;
  w.set_timer(self, kGunTimer, static_cast<int>(w.random().irandom(kGunFrom, kGunTo)));
}

// Fuel stops at 40: a fighter never falls for lack of it. From there it homes on its
// carrier at every run, following it as it moves; with none it flies its mission on.
void fuel_run(World& w, Instance& self) {
  if (self.get(fuel) > kHomingFuel) self[fuel] -= 1;
  if (const Instance* cv = w.first(oAiCarrier); cv && self.get(fuel) <= kHomingFuel) {
    self.set_word(sortie, FighterMission::Return);
    w.head_for(self, cv->x, cv->y, kFlyingSpeed);
    self.angle = self.direction;
  }
  w.set_timer(self, kFuelTimer, kFuelPeriod);
}

// Whatever the mission, a fighter passing the player's carrier turns in on it.
void torpedo_run(World& w, Instance& self) {
  w.set_timer(self, kTorpedoTimer, kTorpedoPeriod);
  const double d = w.edge_distance(self, oCarrier);
  if (d <= kTorpedoWindowFrom || d >= kTorpedoWindowTo) return;
  const Instance* cv = w.nearest(oCarrier, self.x, self.y);
  if (!cv) return;
  w.head_for(self, cv->x, cv->y, kFlyingSpeed);
  self.angle = self.direction;
  if (!w.random().one_in(kTorpedoOdds) || self.get(torpedos) <= 0) return;
  self[torpedos] -= 1;
  const Point at = offset(self.x, self.y, kTorpedoAstern, self.angle);
  if (Instance* t = w.spawn(oAiTorpedo, at.x, at.y, self.depth)) t->angle = self.angle;
}

void bombing(World& w, Instance& self) {
  if ((w.point_test(oCarrier, self.x, self.y) || w.point_test(oUS_CL, self.x, self.y)) &&
      w.random().one_in(kBombOdds) && self.get(bombs) > 0) {
    self[bombs] -= 1;
    if (Instance* b = w.spawn(oAiBomb, self.x, self.y, self.depth + 1)) b->angle = self.angle;
    return;  // one bomb in a fighter's life
  }
  w.set_timer(self, kBombTimer, static_cast<int>(w.random().irandom(kBombFrom, kBombTo)));
}

void recovery(World& w, Instance& self) {
  if (mission(self) == FighterMission::Return)
    if (Instance* cv = w.at_point(oAiCarrier, self.x, self.y)) {
      (*cv)[planes] += 1;
      w.remove(self);
      return;
    }
  w.set_timer(self, kRecoveryTimer, static_cast<int>(w.random().irandom(kRecoveryFrom, kRecoveryTo)));
}

void hit_by_light_aa(World& w, Instance& self, Instance& bullet) {
  const Point at{bullet.x, bullet.y};
  w.remove(bullet);
  apply_hit(w, self,
            {.damage = kAamgDamage,
             .cloud_cover = true,
             .lands_one_in = kAamgOdds,
             .at = {self.x, self.y},
             .smoke = std::nullopt,
             .wreck = Wreck::aircraft(oZeroDest, at, kWreckDepth)});
}

void zero_draw(World& w, Instance& self) {
  w.draw_shadow(self, -64, 64, 0.5);
  w.draw_self(self);
}

// ---- the falling wreck ----

void wreck_create(World& w, Instance& self) {
  self.sprite = sZeroDest;
  self.frame = 0;
  self.frame_speed = 0;
  self[scaling] = 1;
  self.blend = look::kDarkSmoke;
  self.direction = w.random().real(0, 360);
  self.speed = kWreckSpeed;
  self.angle = self.direction;
  w.set_timer(self, kSmokeTimer, static_cast<int>(w.random().irandom(1, kMaxSmokePeriod)));
}

void wreck_smoke(World& w, Instance& self) {
  const double x = self.x + w.random().real(-kSmokeScatter, kSmokeScatter);
  const double y = self.y + w.random().real(-kSmokeScatter, kSmokeScatter);
  const Color c = w.random().pick({look::kSmoke, look::kDarkSmoke, kBlack});
  w.effect(EffectType::Smoke, EffectSize::Small, x, y, c);
  w.set_timer(self, kSmokeTimer, static_cast<int>(w.random().irandom(1, kMaxSmokePeriod)));
}

void wreck_frame(World& w, Instance& self) {
  if (self.get(scaling) > kWreckSmallest + 1e-9) self[scaling] -= kWreckShrink;
  self.xscale = self.yscale = self.get(scaling);
  self.alpha -= kWreckFade;
  if (self.alpha <= 0 || self.get(scaling) <= kWreckSmallest + 1e-9) {
    if (w.random().one_in(kRaftOdds)) w.spawn(oLifeboat, self.x, self.y, 0);
    w.remove(self);
  }
}

}  // namespace

void register_zero(Registry& reg) {
  reg.kind(oZero)
      .sprite(sZero)
      .groups({oAiPlanes})
      .on_create(zero_create)
      .on_timer(kNavigationTimer, navigate)
      .on_timer(kGunTimer, guns)
      .on_timer(kFuelTimer, fuel_run)
      .on_timer(kTorpedoTimer, torpedo_run)
      .on_timer(kBombTimer, bombing)
      .on_timer(kRecoveryTimer, recovery)
      .on_contact(oUS_aamg, hit_by_light_aa)
      .on_draw(zero_draw);
  reg.kind(oZeroDest)
      .sprite(sZeroDest)
      .on_create(wreck_create)
      .on_timer(kSmokeTimer, wreck_smoke)
      .on_frame(wreck_frame);
}

void register_enemy_air(Registry& reg) {
  register_zero(reg);
  register_zero_ordnance(reg);
  register_bomber(reg);
}

}  // namespace mv
