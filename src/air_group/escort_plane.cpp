// SPDX-License-Identifier: GPL-3.0-or-later
// The escort carrier's plane oF4F_cvl: the sortie plane's airframe flown on missions of
// its own. It picks a mission at random at launch (the enemy carrier, enemy warships,
// primary land targets or enemy aircraft) and picks again when its targets are gone,
// fires at enemy aircraft and warships whatever its mission, torpedoes any ship in
// reach, and turns home to the escort carrier when its fuel runs low. The player's
// recall does not reach it.
#include <span>

#include "air_group/air_group.h"
#include "air_group/sortie_airframe.h"
#include "common/fields.h"
#include "common/game_sound.h"
#include "common/names.h"
#include "runtime/world.h"

namespace mv {
namespace {

using namespace airframe;

const SpriteRef sF4F{"sF4F"};

// The escort carrier's plane checks its course sooner than a sortie plane: its mission
// is its own from the start.
constexpr int kNavigationFirst = 120;
constexpr double kLaunchSoundRange = 2000;

constexpr EscortMission kPicks[] = {EscortMission::Cv, EscortMission::Warships, EscortMission::Ground,
                                    EscortMission::Air};

EscortMission mission(const Instance& p) { return p.word<EscortMission>(sortie); }

void pick_mission(World& w, Instance& self) {
  self.set_word(sortie, w.random().pick(std::span<const EscortMission>(kPicks)));
}

// What each mission flies at.
KindRef quarry(EscortMission m) {
  switch (m) {
    case EscortMission::Cv:
      return oAiCarrier;
    case EscortMission::Warships:
      return oAiWarships;
    case EscortMission::Ground:
      return oPrimaryTargets;
    case EscortMission::Air:
      return oAiPlanes;
    case EscortMission::Return:
      break;
  }
  return KindRef{};
}

void create(World& w, Instance& self) {
  pick_mission(w, self);
  self[takingoff] = 0;
  self[hp] = kHp;
  self[bombs] = kStartBombs;
  self[torpedos] = kStartTorpedos;
  self[fuel] = kStartFuel;
  if (const Instance* cvl = w.first(oUS_cvl)) self.direction = cvl->angle;
  self.speed = kSpeed;
  self.angle = self.direction;
  self.sprite = sF4F;
  self.frame_speed = 0.5;  // the propeller turns
  if (sound_on(w) && within_earshot(w, self, kLaunchSoundRange, {oCarrier, oPlane, oMarines}))
    w.play(sndPlane);
  w.set_timer(self, kNavigationTimer, kNavigationFirst);
  arm(w, self, kGunneryTimer, kGunneryMin, kGunneryMax);
  w.set_timer(self, kFuelTimer, kFuelPeriod);
  w.set_timer(self, kTorpedoTimer, kTorpedoPeriod);
  arm(w, self, kBombingTimer, kBombingMin, kBombingMax);
  arm(w, self, kLandingTimer, kLandingMin, kLandingMax);
  w.set_timer(self, kClimbTimer, kClimbDelay);
  self.xscale = self.yscale = kDeckScale;
}

// Climbing only: a returning plane is turned home by its fuel check alone.
void frame(World&, Instance& self) {
  climb(self);
  self.angle = self.direction;
}

// Heads for the nearest target of its mission once flying (enemy infantry is no target
// of a ground attack from the escort carrier, and there is no patrol); a mission whose
// targets are all gone is picked again at every check, climbing or not, for the next.
void navigate(World& w, Instance& self) {
  arm(w, self, kNavigationTimer, kNavigationMin, kNavigationMax);
  const EscortMission m = mission(self);
  if (m == EscortMission::Return) return;
  const KindRef k = quarry(m);
  const Instance* t = w.nearest(k, self.x, self.y);
  if (flying(self) && t) {
    head_for(w, self, *t);
    motor_sound(w, self);
  }
  if (!t) pick_mission(w, self);
  self.angle = self.direction;
}

// Enemy aircraft and warships near enough are shot at on every mission, the way home
// included; never land targets.
void gunnery(World& w, Instance& self) {
  arm(w, self, kGunneryTimer, kGunneryMin, kGunneryMax);
  if (!flying(self)) return;
  fire_if_near(w, self, oAiPlanes);
  fire_if_near(w, self, oAiWarships);
  self.angle = self.direction;
}

// Any ship in the window draws a torpedo run, whatever the mission.
void torpedo_check(World& w, Instance& self) {
  w.set_timer(self, kTorpedoTimer, kTorpedoPeriod);
  if (!flying(self)) return;
  if (in_torpedo_window(w, self, oAiCarrier)) torpedo_run(w, self, oAiCarrier, kTorpedoAstern);
  if (in_torpedo_window(w, self, oAiWarships)) torpedo_run(w, self, oAiWarships, kTorpedoAhead);
  if (in_torpedo_window(w, self, oCargoShip)) torpedo_run(w, self, oCargoShip, kTorpedoAhead);
  self.angle = self.direction;
}

// Home is where the escort carrier is at this check: a plane that passes it flies on
// until the next check turns it back. With the escort carrier gone it fights on.
void burn_fuel(World& w, Instance& self) {
  w.set_timer(self, kFuelTimer, kFuelPeriod);
  if (self.get(fuel) > kReserveFuel) self[fuel] -= 1;
  const Instance* cvl = w.first(oUS_cvl);
  if (!cvl || self.get(fuel) > kReserveFuel) return;
  self.set_word(sortie, EscortMission::Return);
  head_for(w, self, *cvl);
  self.angle = self.direction;
}

void land(World& w, Instance& self) {
  arm(w, self, kLandingTimer, kLandingMin, kLandingMax);
  Instance* cvl = w.first(oUS_cvl);
  if (!cvl || mission(self) != EscortMission::Return || !w.point_test(oUS_cvl, self.x, self.y)) return;
  (*cvl)[planes] += 1;
  w.remove(self);
}

}  // namespace

void register_escort_plane(Registry& reg) {
  KindDef k = reg.kind(oF4F_cvl)
                  .sprite(sF4F)
                  .groups({oAllied_planes})
                  .on_create(create)
                  .on_frame(frame)
                  .on_timer(kNavigationTimer, navigate)
                  .on_timer(kGunneryTimer, gunnery)
                  .on_timer(kFuelTimer, burn_fuel)
                  .on_timer(kTorpedoTimer, torpedo_check)
                  .on_timer(kLandingTimer, land);
  airframe::fit(k);
}

}  // namespace mv
