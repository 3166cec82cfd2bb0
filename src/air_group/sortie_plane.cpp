// SPDX-License-Identifier: GPL-3.0-or-later
// The carrier's sortie plane oF4F: launched by the sortie keys on a mission (anti-ship,
// anti-carrier, air patrol, ground attack), flying and fighting by itself on its timers,
// turning home when its fuel runs low or the sorties are recalled, and landing back
// aboard with the sortie-returned notice. The airframe it shares with the escort
// carrier's planes (its climb, guns, torpedo runs, bomb, the hits it takes and its
// shadow) is here too.
#include <algorithm>
#include <iterator>

#include "air_group/air_group.h"
#include "air_group/sortie_airframe.h"
#include "carrier/carrier.h"
#include "common/damage.h"
#include "common/fields.h"
#include "common/game_sound.h"
#include "common/names.h"
#include "runtime/world.h"

namespace mv {
namespace {

const SpriteRef sF4F{"sF4F"};

enum class TakeOff { Waiting = 0, Climb = 1, Flying = 2 };

constexpr double kClimbGrowth = 0.005;
// The sortie plane's first navigation check, and its radio calls.
constexpr int kNavigationFirst = 150;
constexpr int kRadioPeriod = 240;
// An air patrol flies to points within this of the carrier, and goes for enemy aircraft
// nearer than kPatrolDrawnOff.
constexpr double kPatrolRadius = 224;
constexpr double kPatrolDrawnOff = 320;
// The guns fire at targets nearer than this, a shot 16 ahead at 10 a frame.
constexpr double kGunRange = 192;
constexpr double kGunAhead = 16, kShotSpeed = 10;
// A torpedo run starts between these distances from a ship; 1 run in 5 drops.
constexpr double kTorpedoWindowNear = 160, kTorpedoWindowFar = 288;
constexpr int kTorpedoOdds = 5;
// 1 pass in 5 over a target lets the one bomb go.
constexpr int kBombOdds = 5;
// The motor is heard 1 navigation check in 10, near the player's units.
constexpr std::int64_t kMotorOdds = 10;
// Radio calls: of zeros nearer than this (4 calls in 12), and 1 in 10 of a carrier or a
// primary target in sight.
constexpr double kRadioRange = 256;
constexpr std::int64_t kZeroCallsOutOf = 12;
constexpr int kSightedCallOdds = 10;

// What the enemy's fire does: a fighter's shot 10 (and a call of 3 in 22), a flak burst
// 1 in 32 for 10 to 100, a machine-gun bullet 1 in 3 for 5. A cloud gives cover.
constexpr std::int64_t kHitCallsOutOf = 22;
constexpr double kFighterShotDamage = 10;
constexpr int kFlakOdds = 32;
constexpr double kFlakDamageMin = 10, kFlakDamageMax = 100;
constexpr int kMachineGunOdds = 3;
constexpr double kMachineGunDamage = 5;
constexpr double kWreckDepth = -5;

// The shadow lies far below and to the left, at half size.
constexpr double kShadowDx = -64, kShadowDy = 64, kShadowScale = 0.5;

// Edge distance between the plane's box and one instance's.
double gap_to(World& w, const Instance& self, const Instance& other) {
  return rect_distance(w.bbox(self), w.bbox(other));
}

// Turns on the target and fires one shot from the nose.
void fire_at(World& w, Instance& self, const Instance& target) {
  self.direction = self.angle = point_direction(self.x, self.y, target.x, target.y);
  const Point at = offset(self.x, self.y, kGunAhead, self.angle);
  if (Instance* s = w.spawn(oPlaneBullet, at.x, at.y, self.depth)) {
    s->speed = kShotSpeed;
    s->direction = s->angle = self.angle;
  }
}

bool over_a_target(World& w, const Instance& self) {
  for (KindRef k : {oAiCarrier, oPrimaryTargets, oAiMarines, oEnemy, oAiWarships, oCargoShip})
    if (w.point_test(k, self.x, self.y)) return true;
  return false;
}

}  // namespace

namespace airframe {

bool flying(const Instance& p) { return p.word<TakeOff>(takingoff) == TakeOff::Flying; }

void arm(World& w, Instance& self, int timer, int from, int to) {
  const auto frames = w.random().irandom(from, to);
  w.set_timer(self, timer, static_cast<int>(frames));
}

void head_for(World& w, Instance& self, const Instance& target) {
  w.head_for(self, target.x, target.y, kSpeed);
}

void climb(Instance& self) {
  if (self.word<TakeOff>(takingoff) == TakeOff::Climb && self.xscale < 1 && self.yscale < 1) {
    self.xscale = std::min(1.0, self.xscale + kClimbGrowth);
    self.yscale = std::min(1.0, self.yscale + kClimbGrowth);
    // A hundred steps of 0.005 land a hair off 1: that is full size.
    if (self.xscale > 1 - 1e-9) self.xscale = self.yscale = 1;
  }
  if (self.xscale == 1 && self.yscale == 1) self.set_word(takingoff, TakeOff::Flying);
}

void motor_sound(World& w, const Instance& self) {
  const auto r = w.random().irandom(0, kMotorOdds - 1);
  if (r == 0 && sound_on(w) && !w.playing(sndPlane) &&
      within_earshot(w, self, kEarshot, {oCarrier, oPlane, oMarines}))
    w.play(sndPlane);
}

void fire_if_near(World& w, Instance& self, KindRef k) {
  const Instance* t = w.nearest(k, self.x, self.y);
  if (t && gap_to(w, self, *t) < kGunRange) fire_at(w, self, *t);
}

bool in_torpedo_window(World& w, const Instance& self, KindRef k) {
  const double d = w.edge_distance(self, k);
  return d > kTorpedoWindowNear && d < kTorpedoWindowFar;
}

void torpedo_run(World& w, Instance& self, KindRef k, double along) {
  if (const Instance* ship = w.nearest(k, self.x, self.y)) head_for(w, self, *ship);
  const bool drop = w.random().one_in(kTorpedoOdds);
  if (!drop || self.get(torpedos) <= 0) return;
  self[torpedos] -= 1;
  const Point at = offset(self.x, self.y, along, self.angle);
  if (Instance* t = w.spawn(oTorpedo, at.x, at.y, self.depth)) t->angle = self.angle;
}

}  // namespace airframe

namespace {

using namespace airframe;

// One bomb in a plane's life: once it has gone, the bombing timer is not armed again.
void bombing(World& w, Instance& self) {
  if (flying(self) && over_a_target(w, self)) {
    const bool drop = w.random().one_in(kBombOdds);
    if (drop && self.get(bombs) > 0) {
      self[bombs] -= 1;
      if (Instance* b = w.spawn(oBomb, self.x, self.y, self.depth + 1)) b->angle = self.angle;
      return;
    }
  }
  arm(w, self, kBombingTimer, kBombingMin, kBombingMax);
}

// Shot down: the wreck falls from `from`. The carrier has lost the plane, and the view
// stays where it is.
Hit shot_down_by(Hit h, Point from) {
  h.cloud_cover = true;
  h.smoke = std::nullopt;
  h.wreck = Wreck::aircraft(oPlaneDest, from, kWreckDepth);
  return h;
}

void hit_by_fighter(World& w, Instance& self, Instance& shot) {
  const Point from{shot.x, shot.y};
  w.remove(shot);
  if (chatter_on(w)) {
    const auto r = w.random().irandom(0, kHitCallsOutOf - 1);
    const SoundRef calls[] = {sndTakingDamage, sndOnMy6, sndShakeHim};
    if (r < static_cast<std::int64_t>(std::size(calls))) play_call(w, calls[r]);
  }
  apply_hit(w, self, shot_down_by({.damage = kFighterShotDamage, .at = {self.x, self.y}}, from));
}

void hit_by_flak(World& w, Instance& self, Instance& burst) {
  w.remove(burst);
  apply_hit(w, self,
            shot_down_by({.damage = kFlakDamageMin,
                          .damage_to = kFlakDamageMax,
                          .lands_one_in = kFlakOdds,
                          .explosion = std::nullopt},
                         {self.x, self.y}));
}

void hit_by_machine_gun(World& w, Instance& self, Instance& shot) {
  const Point from{shot.x, shot.y};
  w.remove(shot);
  apply_hit(
      w, self,
      shot_down_by({.damage = kMachineGunDamage, .lands_one_in = kMachineGunOdds, .at = {self.x, self.y}},
                   from));
}

void draw(World& w, Instance& self) {
  if (flying(self)) w.draw_shadow(self, kShadowDx, kShadowDy, kShadowScale);
  w.draw_self(self);
}

}  // namespace

void airframe::fit(KindDef k) {
  k.on_timer(kBombingTimer, bombing)
      .on_timer(kClimbTimer, [](World&, Instance& self) { self.set_word(takingoff, TakeOff::Climb); })
      .on_contact(oAiPlaneBullet, hit_by_fighter)
      .on_contact(oFlak, hit_by_flak)
      .on_contact(oAA_mg, hit_by_machine_gun)
      .on_draw(draw);
}

namespace {

bool on_mission(const Instance& p, SortieMission m) { return p.get(sortie) == static_cast<double>(m); }

void create(World& w, Instance& self) {
  Instance* cv = w.first(oCarrier);
  if (cv && cv->get(planes) > 0) (*cv)[planes] -= 1;
  self[sortie] = kSortieNone;
  self.set_word(takingoff, TakeOff::Waiting);
  self[hp] = kHp;
  self[bombs] = kStartBombs;
  self[torpedos] = kStartTorpedos;
  self[fuel] = kStartFuel;
  if (cv) self.direction = cv->angle;
  self.speed = kSpeed;
  self.angle = self.direction;
  self.sprite = sF4F;
  self.frame_speed = 0.5;  // the propeller turns
  play_effect(w, sndPlane);
  w.set_timer(self, kNavigationTimer, kNavigationFirst);
  arm(w, self, kGunneryTimer, kGunneryMin, kGunneryMax);
  w.set_timer(self, kFuelTimer, kFuelPeriod);
  w.set_timer(self, kTorpedoTimer, kTorpedoPeriod);
  arm(w, self, kBombingTimer, kBombingMin, kBombingMax);
  arm(w, self, kLandingTimer, kLandingMin, kLandingMax);
  w.set_timer(self, kClimbTimer, kClimbDelay);
  if (chatter_on(w)) w.set_timer(self, kRadioTimer, kRadioPeriod);
  self.xscale = self.yscale = kDeckScale;
}

void frame(World& w, Instance& self) {
  climb(self);
  if (on_mission(self, kSortieReturn))
    if (const Instance* cv = w.first(oCarrier)) head_for(w, self, *cv);
  self.angle = self.direction;
}

void patrol(World& w, Instance& self) {
  const Instance* cv = w.first(oCarrier);
  if (!cv) return;
  const double x = w.random().real(cv->x - kPatrolRadius, cv->x + kPatrolRadius);
  const double y = w.random().real(cv->y - kPatrolRadius, cv->y + kPatrolRadius);
  w.head_for(self, x, y, kSpeed);
}

// Each check reads the mission as it stands, and a later course overrides an earlier:
// enemy marines draw a ground attack away from the targets it was heading for.
void navigate(World& w, Instance& self) {
  arm(w, self, kNavigationTimer, kNavigationMin, kNavigationMax);
  if (!flying(self)) return;
  if (on_mission(self, kSortieAntiCarrier))
    if (const Instance* cv = w.nearest(oAiCarrier, self.x, self.y)) {
      head_for(w, self, *cv);
      motor_sound(w, self);
    }
  if (on_mission(self, kSortieAntiShip))
    if (const Instance* ship = w.nearest(oAiWarships, self.x, self.y)) {
      head_for(w, self, *ship);
      motor_sound(w, self);
    }
  if (on_mission(self, kSortieCap)) {
    const Instance* bandit = w.nearest(oAiPlanes, self.x, self.y);
    if (bandit && gap_to(w, self, *bandit) < kPatrolDrawnOff)
      head_for(w, self, *bandit);
    else
      patrol(w, self);
    motor_sound(w, self);
  }
  if (on_mission(self, kSortieGround)) {
    if (const Instance* t = w.nearest(oPrimaryTargets, self.x, self.y)) {
      head_for(w, self, *t);
      motor_sound(w, self);
    }
    if (const Instance* m = w.nearest(oAiMarines, self.x, self.y)) {
      head_for(w, self, *m);
      motor_sound(w, self);
    }
  }
  self.angle = self.direction;
}

// The guns never run dry. Destroyers alone are strafed among the warships.
void gunnery(World& w, Instance& self) {
  arm(w, self, kGunneryTimer, kGunneryMin, kGunneryMax);
  if (!flying(self)) return;
  if (on_mission(self, kSortieAntiCarrier)) fire_if_near(w, self, oAiCarrier);
  if (on_mission(self, kSortieAntiShip)) fire_if_near(w, self, oDD);
  if (on_mission(self, kSortieGround)) {
    fire_if_near(w, self, oPrimaryTargets);
    fire_if_near(w, self, oAiMarines);
  }
  if (on_mission(self, kSortieCap)) fire_if_near(w, self, oAiPlanes);
  self.angle = self.direction;
}

// Any mission, the way home included, turns aside for a cargo ship in the window.
void torpedo_check(World& w, Instance& self) {
  w.set_timer(self, kTorpedoTimer, kTorpedoPeriod);
  if (!flying(self)) return;
  if (on_mission(self, kSortieAntiCarrier) && in_torpedo_window(w, self, oAiCarrier))
    torpedo_run(w, self, oAiCarrier, kTorpedoAstern);
  if (on_mission(self, kSortieAntiShip) && in_torpedo_window(w, self, oAiWarships))
    torpedo_run(w, self, oAiWarships, kTorpedoAhead);
  if (in_torpedo_window(w, self, oCargoShip)) torpedo_run(w, self, oCargoShip, kTorpedoAhead);
  self.angle = self.direction;
}

void burn_fuel(World& w, Instance& self) {
  w.set_timer(self, kFuelTimer, kFuelPeriod);
  if (self.get(fuel) > kReserveFuel) self[fuel] -= 1;
  // With the carrier gone there is no home to turn to: the plane flies on with its mission.
  const Instance* cv = w.first(oCarrier);
  if (!cv || self.get(fuel) > kReserveFuel) return;
  self[sortie] = kSortieReturn;
  head_for(w, self, *cv);
  self.angle = self.direction;
}

// A returning plane over the deck lands, climbing or not.
void land(World& w, Instance& self) {
  arm(w, self, kLandingTimer, kLandingMin, kLandingMax);
  Instance* cv = w.first(oCarrier);
  if (!cv || !on_mission(self, kSortieReturn) || !w.point_test(oCarrier, self.x, self.y)) return;
  (*cv)[planes] += 1;
  w.spawn(oSortieReturned, self.x, self.y, 0);
  w.remove(self);
}

void radio(World& w, Instance& self) {
  w.set_timer(self, kRadioTimer, kRadioPeriod);
  if (!flying(self) || !chatter_on(w)) return;
  if (w.edge_distance(self, oZero) < kRadioRange) {
    const auto r = w.random().irandom(0, kZeroCallsOutOf - 1);
    const SoundRef calls[] = {sndBoggies3, sndBoggies9, sndZeros12, sndZerosClosing};
    if (r < static_cast<std::int64_t>(std::size(calls))) play_call(w, calls[r]);
  }
  if (w.edge_distance(self, oAiCarrier) < kRadioRange && w.random().one_in(kSightedCallOdds))
    play_call(w, sndCarrierSpotted);
  if (w.edge_distance(self, oPrimaryTargets) < kRadioRange && w.random().one_in(kSightedCallOdds))
    play_call(w, sndPrimaryTarget);
}

}  // namespace

void register_sortie_plane(Registry& reg) {
  KindDef k = reg.kind(oF4F)
                  .sprite(sF4F)
                  .groups({oAllied_planes})
                  .on_create(create)
                  .on_frame(frame)
                  .on_timer(kNavigationTimer, navigate)
                  .on_timer(kGunneryTimer, gunnery)
                  .on_timer(kFuelTimer, burn_fuel)
                  .on_timer(kTorpedoTimer, torpedo_check)
                  .on_timer(kLandingTimer, land)
                  .on_timer(kRadioTimer, radio);
  airframe::fit(k);
}

}  // namespace mv
