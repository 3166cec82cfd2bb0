// SPDX-License-Identifier: GPL-3.0-or-later
// The allied escort carrier oUS_cvl, a reinforcement of the player's side: it announces
// itself, closes on the enemy carrier to 1200 units while it has planes aboard, launches
// its own fighter-bombers oF4F_cvl under a cap set by the difficulty, is restocked every
// 1800 frames and fires its own flak; it sinks into the wreck oUS_cvl_dest. And the task
// force's sea for the developers, rTaskForce.
#include <algorithm>
#include <string>
#include <tuple>

#include "allied/allied.h"
#include "battle_control/battle_control.h"
#include "common/battle_look.h"
#include "common/fields.h"
#include "common/game_sound.h"
#include "common/names.h"
#include "common/rows.h"
#include "front_end/settings.h"
#include "runtime/world.h"
#include "wrecks/wrecks.h"

namespace mv {

std::string audit_allied_cruisers(World& w);

namespace {

const SpriteRef sUS_cvl{"sUS_cvl"};

// oUS_cvl's timers.
enum EscortCarrierTimer : int {
  kLaunchTimer = 0,     // a plane may go up
  kAaTimer = 1,         // the flak
  kReplenishTimer = 2,  // planes brought aboard to the full complement
};
// oUS_cvl_dest's timer: its lifeboats go into the water.
enum WreckTimer : int { kLifeboatsTimer = 0 };

constexpr double kEscortCarrierHp = 150;
constexpr double kFullComplement = 35;
// It closes on the enemy carrier to this distance at a unit a frame, steering straight
// at it, and holds while an enemy warship is as near.
constexpr double kHoldOffAt = 1200;
constexpr double kSteamStep = 1;
constexpr SteerSettings kSteering{.max_turn = 360, .turn_step = 360, .look_ahead = 64, .on_spot = false};
// A plane goes up 1 time in 3 every 240 frames while under the cap.
constexpr int kLaunchPeriod = 240;
constexpr std::int64_t kLaunchOutOf = 3;
constexpr double kLaunchDepth = -5;
// The flak: at enemy aircraft within 256, every 20 frames, from a mount 64 ahead or
// 64 astern.
constexpr int kAaPeriod = 20;
constexpr double kAaRange = 256;
constexpr double kAaMounts[2] = {64, -64};
constexpr double kAaShellSpeed = 4;
constexpr int kReplenishPeriod = 1800;
// The wreck: lifeboats after 60 frames, up to 20 about the hull, gone in 200.
constexpr int kLifeboatsDelay = 60;
constexpr std::int64_t kMaxLifeboats = 20;
constexpr double kWreckFade = 0.005;
constexpr Color kWreckTint{64, 64, 64};

// The most of its planes in the air at once, by the difficulty: the harder the battle,
// the less help.
struct LaunchCap {
  Difficulty difficulty;
  int planes;
};
constexpr LaunchCap kLaunchCaps[] = {{Difficulty::VeryEasy, 35}, {Difficulty::Easy, 30},
                                     {Difficulty::Medium, 25},   {Difficulty::Hard, 20},
                                     {Difficulty::VeryHard, 15}, {Difficulty::Extreme, 10}};
int launch_cap(const World& w) {
  const LaunchCap* r = row_for(kLaunchCaps, &LaunchCap::difficulty, difficulty(w));
  return r ? r->planes : 0;
}

void escort_create(World& w, Instance& self) {
  raise_alert(w, oUS_cvl_arrives);
  self[planes] = kFullComplement;
  self[hp] = kEscortCarrierHp;
  w.set_timer(self, kLaunchTimer, kLaunchPeriod);
  w.set_timer(self, kAaTimer, kAaPeriod);
  w.set_timer(self, kReplenishTimer, kReplenishPeriod);
}

// Only with planes aboard: an empty deck waits where it is for its restock.
void escort_frame(World& w, Instance& self) {
  if (self.get(planes) <= 0) return;
  const Instance* cv = w.nearest(oAiCarrier, self.x, self.y);
  if (!cv || w.edge_distance(self, oAiCarrier) <= kHoldOffAt) return;
  if (w.exists(oAiWarships) && w.edge_distance(self, oAiWarships) <= kHoldOffAt) return;
  w.navigate(self, cv->x, cv->y, kSteamStep, kSteering);
  self.angle = self.direction;
}

void escort_launch(World& w, Instance& self) {
  if (self.get(planes) > 0 && w.count(oF4F_cvl) < launch_cap(w)) {
    const auto roll = w.random().irandom(0, kLaunchOutOf - 1);
    if (roll == 0 && w.spawn(oF4F_cvl, self.x, self.y, kLaunchDepth)) self[planes] -= 1;
  }
  w.set_timer(self, kLaunchTimer, kLaunchPeriod);
}

void escort_aa(World& w, Instance& self) {
  w.set_timer(self, kAaTimer, kAaPeriod);
  if (!w.exists(oAiPlanes) || w.edge_distance(self, oAiPlanes) >= kAaRange) return;
  if (sound_on(w) && heard_by_player(w, self)) w.play(sndFlak);
  const auto mount = w.random().irandom(0, 1);
  const Point at = offset(self.x, self.y, kAaMounts[mount], self.angle);
  Instance* shell = w.spawn(oCarrierAA_bullet, at.x, at.y, self.depth);
  if (!shell) return;
  shell->speed = kAaShellSpeed;
  if (const Instance* p = w.nearest(oAiPlanes, shell->x, shell->y))
    shell->direction = point_direction(shell->x, shell->y, p->x, p->y);
  shell->angle = shell->direction;
}

// Restocked to the full complement, whatever launches and landings brought it to.
void escort_replenish(World& w, Instance& self) {
  self[planes] = kFullComplement;
  w.set_timer(self, kReplenishTimer, kReplenishPeriod);
}

void wreck_create(World& w, Instance& self) {
  self.blend = kWreckTint;
  w.spawn(oLargeSmokeUp, self.x, self.y, self.depth);
  w.set_timer(self, kLifeboatsTimer, kLifeboatsDelay);
}

void wreck_lifeboats(World& w, Instance& self) { put_out_lifeboats(w, self, kMaxLifeboats); }

void wreck_frame(World& w, Instance& self) { fade_wreck(w, self, kWreckFade); }

}  // namespace

void register_escort_carrier(Registry& reg) {
  reg.kind(oUS_cvl)
      .sprite(sUS_cvl)
      .groups({oUS_ships})
      .on_create(escort_create)
      .on_frame(escort_frame)
      .on_timer(kLaunchTimer, escort_launch)
      .on_timer(kAaTimer, escort_aa)
      .on_timer(kReplenishTimer, escort_replenish)
      .on_draw(look::draw_burning<2, -2, static_cast<int>(kEscortCarrierHp)>);
  reg.kind(oUS_cvl_dest)
      .sprite(sUS_cvl)
      .on_create(wreck_create)
      .on_timer(kLifeboatsTimer, wreck_lifeboats)
      .on_frame(wreck_frame)
      .on_draw([](World& w, Instance& self) {
        w.draw_self(self);
        look::draw_wreck_fires(w, self, std::max(0.0, self.alpha));
      });
  // A sea for the developers, reached only with --room rTaskForce: the allied task force
  // (two cruisers and the escort carrier) a little off the carrier's western place,
  // three enemy warships and an enemy carrier steaming in from the east; two freighters
  // and the clouds come from the map creator, the freighters keeping the battle from
  // being won before the ships meet.
  reg.room({"rTaskForce",
            4000,
            2400,
            {18, 78, 102},
            [](World& w) {
              w.spawn(oController, 0, 0, 0);
              w.spawn(oMapCreator, 0, 0, 0);
              for (auto [k, x, y] :
                   {std::tuple{oUS_CL, 700.0, 700.0}, {oUS_CL, 700.0, 1700.0}, {oUS_cvl, 420.0, 1300.0}})
                w.spawn(k, x, y, 0);
              for (auto [k, x, y] : {std::tuple{oAi_CL, 2800.0, 800.0},
                                     {oDD, 2900.0, 1200.0},
                                     {oDD, 2800.0, 1600.0},
                                     {oAiCarrier, 3600.0, 1200.0}})
                w.spawn(k, x, y, 0);
            },
            SpriteRef{"sSea"}});
}

std::string audit_allied(World& w) {
  if (std::string fault = audit_allied_cruisers(w); !fault.empty()) return fault;
  if (w.count(oUS_cvl) > 1) return std::to_string(w.count(oUS_cvl)) + " escort carriers at once";
  std::string fault;
  w.for_each(oUS_cvl, [&](Instance& cvl) {
    const std::string name = "oUS_cvl " + std::to_string(cvl.id);
    if (!(cvl.get(hp) > 0 && cvl.get(hp) <= kEscortCarrierHp))
      fault = name + " is afloat with hp " + std::to_string(cvl.get(hp));
    else if (cvl.get(planes) < 0)
      fault = name + " has launched planes it did not have";
    return fault.empty();
  });
  return fault;
}

}  // namespace mv
