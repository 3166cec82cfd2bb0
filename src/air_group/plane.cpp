// SPDX-License-Identifier: GPL-3.0-or-later
// The player's fighter-bomber oPlane: raised on the carrier's elevator with the
// chosen loadout, taking off and climbing, flown with A and D at a fixed speed,
// firing, bombing and torpedoing, burning fuel, landing; and oPlaneDest, the falling
// wreck of every plane of the player's side.
#include "air_group/air_group.h"
#include "battle_control/battle_control.h"
#include "battle_control/refusals.h"
#include "battle_control/results.h"
#include "carrier/carrier.h"
#include "common/battle_look.h"
#include "common/damage.h"
#include "common/fields.h"
#include "common/game_sound.h"
#include "common/look.h"
#include "common/names.h"
#include "front_end/settings.h"
#include "runtime/world.h"

namespace mv {
namespace {

const Field landed{"landed"};
const Field scaling{"scaling"};
const SpriteRef sPlane{"sPlane"};
const SpriteRef sPlaneLF{"sPlaneLF"};
const SpriteRef sPlaneRT{"sPlaneRT"};
const SpriteRef sPlaneDest{"sPlaneDest"};

enum class TakeOff { Waiting = 0, Climb = 1, Flying = 2 };

// oPlane's timers.
enum PlaneTimer : int {
  kGunTimer = 0,    // the gun repeats while Space is held
  kFuelTimer = 1,   // a unit of fuel burnt
  kClimbTimer = 7,  // the plane may start to climb
};
// oPlaneDest's timer.
enum PlaneWreckTimer : int { kSmokeTimer = 0 };

constexpr double kPlaneHp = 100;
constexpr int kGunPeriod = 15;   // frames between shots while Space is held
constexpr int kFuelPeriod = 60;  // frames a unit of fuel lasts
constexpr int kClimbDelay = 60;  // frames from the elevator to the climb
// A plane leaves the deck at half size and grows to full size as it climbs.
constexpr double kDeckScale = 0.5, kClimbGrowth = 0.005;
constexpr double kFlyingSpeed = 3;
constexpr double kTurnRate = 2;  // degrees a frame
constexpr double kShotSpeed = 10;
constexpr double kGunAhead = 16, kTorpedoAstern = -16;

// The wreck spirals down: it falls at a fixed speed, shrinks to a tenth and fades,
// trailing smoke every 1 to 15 frames.
constexpr double kWreckSpeed = 2, kWreckShrink = 0.01, kWreckSmallest = 0.1, kWreckFade = 0.001;
constexpr std::int64_t kMaxSmokePeriod = 15;

// What the enemy's fire does to the plane. A flak burst's hit lands 1 in N by
// difficulty and takes a uniform integer of hp in [kFlakDamageMin, kFlakDamageMax];
// a fighter's shot always lands; a machine-gun bullet lands 1 in 3. A cloud under the
// plane gives cover from all three.
constexpr int kFlakOddsVeryEasy = 42, kFlakOddsEasy = 37, kFlakOddsMedium = 32, kFlakOddsHard = 27,
              kFlakOddsVeryHard = 22, kFlakOddsExtreme = 17;
constexpr double kFlakDamageMin = 10, kFlakDamageMax = 100;
constexpr double kFighterShotDamage = 10;
constexpr double kMachineGunDamage = 5;
constexpr int kMachineGunOdds = 3;
// The wreck of a plane shot down falls at this depth.
constexpr double kWreckDepth = -5;

bool flying(const Instance& p) { return p.word<TakeOff>(takingoff) == TakeOff::Flying; }

void plane_create(World& w, Instance& self) {
  w.follow_in_shown_views(self.id);
  self[landed] = 1;
  self[hp] = kPlaneHp;
  const Instance* c = w.first(oController);
  const int k = c ? std::clamp(static_cast<int>(c->get(loadout)), 1, 9) : 1;
  const Loadout& l = loadout_of(k);
  self[mg] = l.mg;
  self[bombs] = l.bombs;
  self[torpedos] = l.torpedos;
  self[fuel] = l.fuel;
  self.set_word(takingoff, TakeOff::Waiting);
  w.set_timer(self, kGunTimer, kGunPeriod);
  w.set_timer(self, kFuelTimer, kFuelPeriod);
  w.set_timer(self, kClimbTimer, kClimbDelay);
  self.xscale = self.yscale = kDeckScale;
}

void plane_frame(World& w, Instance& self) {
  if (!self.flag(landed)) self.direction = self.angle;
  if (self.flag(landed)) {
    if (const Instance* cv = w.first(oCarrier)) {
      self.xscale = self.yscale = kDeckScale;
      self.frame = 0;
      self.frame_speed = 0;
      const Point at = offset(cv->x, cv->y, kElevatorAlong, cv->angle);
      self.x = at.x;
      self.y = at.y;
      self.angle = cv->angle;
    }
  }
  if (self.word<TakeOff>(takingoff) == TakeOff::Climb && self.xscale < 1 && self.yscale < 1) {
    self.xscale = std::min(1.0, self.xscale + kClimbGrowth);
    self.yscale = std::min(1.0, self.yscale + kClimbGrowth);
    // A hundred steps of 0.005 land a hair off 1: that is full size.
    if (self.xscale > 1 - 1e-9) self.xscale = self.yscale = 1;
  }
  if (self.xscale == 1 && self.yscale == 1) self.set_word(takingoff, TakeOff::Flying);
}

void fire(World& w, Instance& self) {
  const Point at = offset(self.x, self.y, kGunAhead, self.angle);
  if (Instance* s = w.spawn(oPlaneBullet, at.x, at.y, self.depth)) {
    s->speed = kShotSpeed;
    s->direction = s->angle = self.angle;
  }
  self[mg] -= 1;
}

void plane_key_pressed(World& w, Instance& self, Key k) {
  switch (k) {
    case Key::E:
      if (self.flag(landed)) {
        play_effect(w, sndPlane);
        self[landed] = 0;
        self.frame_speed = 0.5;
        self.direction = self.angle;
        self.speed = kFlyingSpeed;
      } else if (flying(self) && w.point_test(oCarrier, self.x, self.y)) {
        Instance* cv = w.first(oCarrier);
        (*cv)[planes] += 1;
        cv->frame = 0;
        w.follow_in_shown_views(cv->id);
        w.stop(sndPlane);
        w.remove(self);
      } else {
        refuse(w, flying(self) ? Refusal::NotOverDeck : Refusal::StillClimbing);
      }
      break;
    case Key::Space:
      if (flying(self) && self.get(mg) > 0)
        fire(w, self);
      else if (flying(self))
        refuse(w, Refusal::GunsEmpty);
      break;
    case Key::F2:
      if (flying(self) && self.get(bombs) > 0) {
        if (Instance* b = w.spawn(oBomb, self.x, self.y, self.depth + 1)) b->angle = self.angle;
        self[bombs] -= 1;
      } else if (flying(self)) {
        refuse(w, Refusal::NoBombs);
      }
      break;
    case Key::F1:
      if (flying(self) && self.get(torpedos) > 0) {
        const Point at = offset(self.x, self.y, kTorpedoAstern, self.angle);
        if (Instance* t = w.spawn(oTorpedo, at.x, at.y, self.depth)) t->angle = self.angle;
        self[torpedos] -= 1;
      } else if (flying(self)) {
        refuse(w, Refusal::NoTorpedoes);
      }
      break;
    default:
      break;
  }
}

void plane_key_held(World&, Instance& self, Key k) {
  if (!flying(self)) return;
  if (k == Key::A) {
    self.sprite = sPlaneLF;
    self.angle += kTurnRate;
  } else if (k == Key::D) {
    self.sprite = sPlaneRT;
    self.angle -= kTurnRate;
  }
}

void plane_key_released(World&, Instance& self, Key k) {
  if (k == Key::A || k == Key::D) self.sprite = sPlane;
}

void held_fire(World& w, Instance& self) {
  w.set_timer(self, kGunTimer, kGunPeriod);
  if (w.input().down(Key::Space) && flying(self) && self.get(mg) > 0) fire(w, self);
}

void burn_fuel(World& w, Instance& self) {
  w.set_timer(self, kFuelTimer, kFuelPeriod);
  if (self.get(fuel) > 0) self[fuel] -= 1;
  if (self.get(fuel) > 0) return;
  self[fuel] = 0;
  if (Instance* cv = w.first(oCarrier))
    if (cv->get(planes) > 0) (*cv)[planes] -= 1;
  return_camera_to_carrier(w);
  w.stop(sndPlane);
  tally(w, Tally::PlanesLost);
  w.convert(self, oPlaneDest);
}

// A flak burst's hit lands 1 in N, N by difficulty.
int flak_odds_one_in(const World& w) {
  switch (difficulty(w)) {
    case Difficulty::VeryEasy:
      return kFlakOddsVeryEasy;
    case Difficulty::Easy:
      return kFlakOddsEasy;
    case Difficulty::Medium:
      return kFlakOddsMedium;
    case Difficulty::Hard:
      return kFlakOddsHard;
    case Difficulty::VeryHard:
      return kFlakOddsVeryHard;
    case Difficulty::Extreme:
      return kFlakOddsExtreme;
  }
  return kFlakOddsMedium;
}

// Shot down: the wreck falls from `from`, and the view goes back to the carrier.
Hit shot_down_by(Hit h, Point from) {
  h.cloud_cover = true;
  h.smoke = std::nullopt;
  h.wreck = Wreck::aircraft(oPlaneDest, from, kWreckDepth);
  h.players_unit = true;
  h.engine = sndPlane;
  return h;
}

void hit_by_flak(World& w, Instance& self, Instance& burst) {
  w.remove(burst);
  apply_hit(w, self,
            shot_down_by({.damage = kFlakDamageMin,
                          .damage_to = kFlakDamageMax,
                          .lands_one_in = flak_odds_one_in(w),
                          .explosion = std::nullopt},
                         {self.x, self.y}));
}

void hit_by_fighter(World& w, Instance& self, Instance& shot) {
  const double sx = shot.x, sy = shot.y;
  w.remove(shot);
  if (chatter_on(w)) {
    const auto r = w.random().irandom(0, 19);
    const SoundRef calls[3] = {sndTakingDamage, sndOnMy6, sndShakeHim};
    if (r <= 2 && !w.playing(calls[r])) w.play(calls[r]);
  }
  apply_hit(w, self, shot_down_by({.damage = kFighterShotDamage, .at = {self.x, self.y}}, {sx, sy}));
}

void hit_by_machine_gun(World& w, Instance& self, Instance& shot) {
  const double sx = shot.x, sy = shot.y;
  w.remove(shot);
  apply_hit(
      w, self,
      shot_down_by({.damage = kMachineGunDamage, .lands_one_in = kMachineGunOdds, .at = {self.x, self.y}},
                   {sx, sy}));
}

void plane_draw(World& w, Instance& self) {
  if (!self.flag(landed) && flying(self)) w.draw_shadow(self, -64, 64, 0.5);
  w.draw_self(self);
  if (!self.flag(landed)) look::draw_player_mark(w, self, look::kYellow);
}

// ---- the falling wreck ----

void wreck_create(World& w, Instance& self) {
  self.sprite = sPlaneDest;
  self[scaling] = 1;
  self.blend = look::kDarkSmoke;
  self.direction = w.random().real(0, 360);
  self.speed = kWreckSpeed;
  self.angle = self.direction;
  self.frame_speed = 0;
  w.set_timer(self, kSmokeTimer, static_cast<int>(w.random().irandom(1, kMaxSmokePeriod)));
  if (chatter_on(w)) {
    const auto r = w.random().irandom(0, 11);
    const SoundRef calls[4] = {sndMayday, sndGoingDown, snd_imhit, sndAhhh};
    if (r <= 3 && !w.playing(calls[r])) w.play(calls[r]);
  }
}

void wreck_smoke(World& w, Instance& self) {
  const double x = self.x + w.random().real(-6, 6), y = self.y + w.random().real(-6, 6);
  const Color c = w.random().pick({look::kSmoke, look::kDarkSmoke, kBlack});
  w.effect(EffectType::Smoke, EffectSize::Small, x, y, c);
  w.set_timer(self, kSmokeTimer, static_cast<int>(w.random().irandom(1, kMaxSmokePeriod)));
}

void wreck_frame(World& w, Instance& self) {
  if (self.get(scaling) > kWreckSmallest + 1e-9) {
    self[scaling] -= kWreckShrink;
    self.xscale = self.yscale = self.get(scaling);
  }
  self.alpha -= kWreckFade;
  if (self.alpha <= 0 || self.get(scaling) <= kWreckSmallest + 1e-9) {
    if (w.random().one_in(4)) w.spawn(oLifeboat, self.x, self.y, 0);
    w.remove(self);
  }
}

}  // namespace

void register_plane(Registry& reg) {
  reg.kind(oPlane)
      .sprite(sPlane)
      .groups({oAllied_planes})
      .on_create(plane_create)
      .on_frame(plane_frame)
      .on_key_pressed(plane_key_pressed)
      .on_key_held(plane_key_held)
      .on_key_released(plane_key_released)
      .on_timer(kGunTimer, held_fire)
      .on_timer(kFuelTimer, burn_fuel)
      .on_timer(kClimbTimer, [](World&, Instance& self) { self.set_word(takingoff, TakeOff::Climb); })
      .on_left_room([](World& w, Instance&) {
        if (!w.exists(oOutsideTheater)) w.spawn(oOutsideTheater, 0, 0, 0);
      })
      .on_contact(oFlak, hit_by_flak)
      .on_contact(oAiPlaneBullet, hit_by_fighter)
      .on_contact(oAA_mg, hit_by_machine_gun)
      .on_draw(plane_draw);
  reg.kind(oPlaneDest)
      .sprite(sPlaneDest)
      .on_create(wreck_create)
      .on_timer(kSmokeTimer, wreck_smoke)
      .on_frame(wreck_frame);
}

}  // namespace mv
