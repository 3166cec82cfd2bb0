// SPDX-License-Identifier: GPL-3.0-or-later
// What the carrier's sortie planes and the escort carrier's planes have in common: the
// same airframe on the same timers, its climb off the deck, its guns, its torpedo runs,
// its one bomb, the damage it takes and its shadow. Each kind adds its own missions, its
// own fuel check and its own deck to land on.
#pragma once

#include "runtime/kind.h"
#include "runtime/names.h"

namespace mv {

class World;
struct Instance;

namespace airframe {

// The timers. Navigation, gunnery, the torpedo run, bombing and the radio calls act only
// once the plane is flying; fuel and landing act at every run.
enum Timer : int {
  kNavigationTimer = 0,
  kGunneryTimer = 1,
  kFuelTimer = 2,
  kTorpedoTimer = 3,
  kBombingTimer = 4,
  kLandingTimer = 5,
  kRadioTimer = 6,
  kClimbTimer = 7,
};

inline constexpr double kHp = 100;
inline constexpr double kStartBombs = 4, kStartTorpedos = 2, kStartFuel = 100;
// Fuel burns one unit a minute down to the reserve, where the plane turns home and which
// it keeps: these planes never run dry.
inline constexpr double kReserveFuel = 40;
inline constexpr int kFuelPeriod = 60;
inline constexpr double kSpeed = 3;
// A plane leaves the deck at half size and grows to full size as it climbs.
inline constexpr double kDeckScale = 0.5;
// First delays and periods of the timers, in frames.
inline constexpr int kNavigationMin = 150, kNavigationMax = 360;
inline constexpr int kGunneryMin = 90, kGunneryMax = 150;
inline constexpr int kTorpedoPeriod = 90;
inline constexpr int kBombingMin = 90, kBombingMax = 150;
inline constexpr int kLandingMin = 30, kLandingMax = 60;
inline constexpr int kClimbDelay = 30;
// The torpedo drops 16 astern of the plane at a carrier, 16 ahead of it at other ships.
inline constexpr double kTorpedoAstern = -16, kTorpedoAhead = 16;

bool flying(const Instance& p);
// Sets the timer to a uniform integer in [from, to].
void arm(World& w, Instance& self, int timer, int from, int to);
void head_for(World& w, Instance& self, const Instance& target);
// The climb of the frame handler: growing once climbing is allowed, flying at full size.
void climb(Instance& self);
// The motor is heard now and then as the plane changes course.
void motor_sound(World& w, const Instance& self);
// One shot at the nearest of the kind when it is in the guns' reach.
void fire_if_near(World& w, Instance& self, KindRef k);
// Is the nearest ship of the kind far enough for a torpedo run and near enough to see?
bool in_torpedo_window(World& w, const Instance& self, KindRef k);
// Turns onto the nearest ship of the kind and, now and then, drops a torpedo along the
// course it was on, `along` ahead of the plane (astern when negative).
void torpedo_run(World& w, Instance& self, KindRef k, double along);
// The handlers that are the same for every plane of this airframe: the climb timer, the
// bombing, the hits it takes from fighters, flak and machine guns, and its drawing.
void fit(KindDef k);

}  // namespace airframe
}  // namespace mv
