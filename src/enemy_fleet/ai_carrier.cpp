// SPDX-License-Identifier: GPL-3.0-or-later
// The enemy carrier oAiCarrier, the enemy's air base at sea: a light or a fleet carrier
// that closes on the player's ships while it has aircraft aboard, sends up squadrons of
// fighters under a cap set by the difficulty and, now and then, an air strike at the
// player's carrier; it fires its own flak, is restocked with aircraft every 1800 frames,
// and sinks into its wreck oAiCarrierDest, which smokes, puts out lifeboats and fades.
#include "battle_control/battle_control.h"
#include "common/battle_look.h"
#include "common/damage.h"
#include "common/fields.h"
#include "common/game_sound.h"
#include "common/look.h"
#include "common/names.h"
#include "common/rows.h"
#include "enemy_air/enemy_air.h"
#include "enemy_fleet/enemy_fleet.h"
#include "front_end/settings.h"
#include "runtime/world.h"
#include "wrecks/wrecks.h"

namespace mv {
namespace {

const SpriteRef sAiCarrier{"sAiCarrier"};
const SpriteRef sAiFleetCarrier{"sAiFleetCarrier"};
const Field zeros_flying{"zeros_flying"};
const Field amount_zeros{"amount_zeros"};
const Field squadron{"squadron"};

// oAiCarrier's timers.
enum AiCarrierTimer : int {
  kStrikeClockTimer = 0,    // the air-strike clock, always running
  kAaTimer = 1,             // the flak
  kReplenishTimer = 2,      // aircraft brought aboard to the full complement
  kStrikeLaunchTimer = 3,   // the next fighter of an air strike
  kSquadronLaunchTimer = 4  // the next fighter of a squadron
};
// oAiCarrierDest's timer.
enum AiCarrierWreckTimer : int { kLifeboatsTimer = 0 };

// The carrier closes on the nearest of the player's ships to this distance, at a unit a
// frame, steering round islands with a look 64 ahead.
constexpr double kHoldOffAt = 1200;
constexpr double kCruiseSpeed = 1;
constexpr SteerSettings kSteering{360, 360, 64, false};
// Its flak fires at aircraft of the player's side within this range.
constexpr double kAaRange = 256;
constexpr double kAaShellSpeed = 4;
constexpr int kReplenishPeriod = 1800;
// A squadron is three fighters, 30 frames apart; an air strike's fighters go 60 apart.
constexpr int kSquadronSize = 3;
constexpr int kSquadronInterval = 30;
constexpr int kStrikeInterval = 60;
constexpr int kSquadronOdds = 3;  // a squadron goes up at 1 air-strike clock run in 3
constexpr double kLaunchDepth = -5;
constexpr int kFirstAaShot = 10;
constexpr int kTorpedoDamage = 25;
constexpr int kCheerOdds = 7;  // the pilot's cheer at a torpedo hit
// The wreck: lifeboats after 90 frames, up to 20 about the hull, and gone in 400.
constexpr int kLifeboatsDelay = 90;
constexpr std::int64_t kMaxLifeboats = 20;
constexpr double kWreckFade = 0.0025;
constexpr Color kWreckTint{64, 64, 64};

// The two hulls. The light carrier stands twice in the pick: the enemy has more of them,
// and a player meets the big one as the rarer, harder prize.
struct Hull {
  const SpriteRef* sprite;
  double planes, hp;
  double mounts[4];  // flak mounts, along the heading from the centre
  int mount_count;
  int aa_period;
};
const Hull kHulls[] = {
    {&sAiCarrier, 35, 150, {64, -64}, 2, 20},
    {&sAiFleetCarrier, 50, 200, {64, 48, -48, -64}, 4, 10},
};
const Hull& hull_of(const Instance& cv) { return cv.sprite == sAiFleetCarrier ? kHulls[1] : kHulls[0]; }

// The fighters aloft under which squadrons go up, and the fighters of an air strike.
struct Wing {
  Difficulty difficulty;
  int zeros_flying, amount_zeros;
};
constexpr Wing kWings[] = {{Difficulty::VeryEasy, 10, 4},  {Difficulty::Easy, 15, 8},
                           {Difficulty::Medium, 20, 12},   {Difficulty::Hard, 25, 16},
                           {Difficulty::VeryHard, 30, 20}, {Difficulty::Extreme, 35, 24}};
const Wing& wing(const World& w) {
  const Wing* r = row_for(kWings, &Wing::difficulty, difficulty(w));
  return r ? *r : kWings[2];
}

// The air-strike clock by the airstrikes setting: its period, and the odds that a run
// of it starts a strike.
struct StrikeClock {
  Amount airstrikes;
  std::int64_t from, to;
  int odds;
};
constexpr StrikeClock kStrikeClocks[] = {
    {Amount::Few, 1800, 8500, 7}, {Amount::Some, 900, 4500, 5}, {Amount::Lots, 450, 2700, 3}};
const StrikeClock& strike_clock(const World& w) {
  const StrikeClock* r = row_for(kStrikeClocks, &StrikeClock::airstrikes, airstrikes(w));
  return r ? *r : kStrikeClocks[1];  // "Random" is settled by the controller; "Some" without it
}
int strike_period(World& w) {
  const StrikeClock& c = strike_clock(w);
  return static_cast<int>(w.random().irandom(c.from, c.to));
}

void carrier_create(World& w, Instance& self) {
  self[squadron] = kSquadronSize;
  self[zeros_flying] = wing(w).zeros_flying;
  self[amount_zeros] = wing(w).amount_zeros;
  self.sprite = w.random().pick({sAiCarrier, sAiCarrier, sAiFleetCarrier});
  // The spawn point is cleared of a destroyer and a cruiser; on land the carrier is not
  // there at all, and no scout reports it.
  if (Instance* dd = w.at_point(oDD, self.x, self.y)) w.remove(*dd);
  if (Instance* cl = w.at_point(oAi_CL, self.x, self.y)) w.remove(*cl);
  if (w.point_test(oIslandTerrain, self.x, self.y)) {
    w.remove(self);
    return;
  }
  raise_alert(w, oCvl_sighted);
  const Hull& h = hull_of(self);
  self[planes] = h.planes;
  self[hp] = h.hp;
  w.set_timer(self, kStrikeClockTimer, strike_period(w));
  w.set_timer(self, kAaTimer, kFirstAaShot);
  w.set_timer(self, kReplenishTimer, kReplenishPeriod);
}

void carrier_frame(World& w, Instance& self) {
  const Instance* ship = w.nearest(oUS_ships, self.x, self.y);
  if (!ship || self.get(planes) <= 0 || w.edge_distance(self, oUS_ships) <= kHoldOffAt) return;
  w.navigate(self, ship->x, ship->y, kCruiseSpeed, kSteering);
  self.angle = self.direction;
}

Instance* launch_fighter(World& w, Instance& self) {
  self[planes] -= 1;
  return w.spawn(oZero, self.x, self.y, kLaunchDepth);
}

void strike_clock_run(World& w, Instance& self) {
  w.set_timer(self, kStrikeClockTimer, strike_period(w));
  if (w.exists(oCarrier) && w.random().one_in(strike_clock(w).odds)) {
    w.set_timer(self, kStrikeLaunchTimer, kStrikeInterval);
    raise_alert(w, oAirstrikeIncoming);
  }
  if (self.get(planes) > 0 && w.count(oZero) < self.get(zeros_flying) && w.random().one_in(kSquadronOdds))
    w.set_timer(self, kSquadronLaunchTimer, kSquadronInterval);
}

// An air strike goes whatever the fighters aloft, one every 60 frames, until its
// fighters have gone or the deck is empty.
void strike_launch(World& w, Instance& self) {
  if (self.get(planes) > 0 && self.get(amount_zeros) > 0) {
    self[amount_zeros] -= 1;
    if (Instance* z = launch_fighter(w, self)) z->set_word(sortie, FighterMission::CvStrike);
  }
  if (self.get(planes) <= 0 || self.get(amount_zeros) <= 0) {
    self[amount_zeros] = wing(w).amount_zeros;
    return;
  }
  w.set_timer(self, kStrikeLaunchTimer, kStrikeInterval);
}

// A squadron waits, re-arming, while the deck is empty or the cap is reached.
void squadron_launch(World& w, Instance& self) {
  if (self.get(planes) > 0 && self.get(squadron) > 0 && w.count(oZero) < self.get(zeros_flying)) {
    self[squadron] -= 1;
    launch_fighter(w, self);
  }
  if (self.get(squadron) <= 0) {
    self[squadron] = kSquadronSize;
    return;
  }
  w.set_timer(self, kSquadronLaunchTimer, kSquadronInterval);
}

void carrier_aa(World& w, Instance& self) {
  const Hull& h = hull_of(self);
  w.set_timer(self, kAaTimer, h.aa_period);
  if (!w.exists(oAllied_planes) || w.edge_distance(self, oAllied_planes) >= kAaRange) return;
  if (sound_on(w) && heard_by_player(w, self)) w.play(sndFlak);
  const auto mount = w.random().irandom(0, h.mount_count - 1);
  const Point at = offset(self.x, self.y, h.mounts[mount], self.angle);
  Instance* shell = w.spawn(oAA_bullet, at.x, at.y, self.depth);
  if (!shell) return;
  shell->speed = kAaShellSpeed;
  if (const Instance* p = w.nearest(oAllied_planes, shell->x, shell->y))
    shell->direction = point_direction(shell->x, shell->y, p->x, p->y);
  shell->angle = shell->direction;
}

// Restocked to the full complement, whatever landings brought it to.
void replenish(World& w, Instance& self) {
  self[planes] = hull_of(self).planes;
  w.set_timer(self, kReplenishTimer, kReplenishPeriod);
}

// Only a running torpedo hurts; one still falling is lost against the hull. A torpedo
// kill shows no explosion of its own: the water column is the hit.
void torpedoed(World& w, Instance& self, Instance& torpedo) {
  if (torpedo.speed != 2) {
    w.remove(torpedo);
    return;
  }
  w.spawn(oTorpedoExplosion, torpedo.x, torpedo.y, self.depth);
  if (chatter_on(w) && w.random().one_in(kCheerOdds) && !w.playing(sndBamWoohoo)) w.play(sndBamWoohoo);
  w.remove(torpedo);
  apply_hit(w, self,
            {.damage = kTorpedoDamage,
             .at = {self.x, self.y},
             .smoke = std::nullopt,
             .explosion = std::nullopt,
             .wreck = Wreck::ship(oAiCarrierDest)});
}

// ---- the wreck ----

void wreck_create(World& w, Instance& self) {
  self.blend = kWreckTint;
  w.spawn(oLargeSmokeUp, self.x, self.y, self.depth);
  play_call(w, sndScratchFlattop);
  w.set_timer(self, kLifeboatsTimer, kLifeboatsDelay);
}

void wreck_lifeboats(World& w, Instance& self) { put_out_lifeboats(w, self, kMaxLifeboats); }

void wreck_frame(World& w, Instance& self) { fade_wreck(w, self, kWreckFade); }

}  // namespace

void register_ai_carrier(Registry& reg) {
  reg.kind(oAiCarrier)
      .sprite(sAiCarrier)
      .on_create(carrier_create)
      .on_frame(carrier_frame)
      .on_timer(kStrikeClockTimer, strike_clock_run)
      .on_timer(kAaTimer, carrier_aa)
      .on_timer(kReplenishTimer, replenish)
      .on_timer(kStrikeLaunchTimer, strike_launch)
      .on_timer(kSquadronLaunchTimer, squadron_launch)
      .on_contact(oTorpedo, torpedoed)
      .on_draw([](World& w, Instance& self) {
        w.draw_shadow(self, 2, -2);
        w.draw_self(self);
        look::draw_fires(w, self, hull_of(self).hp);
      });
  reg.kind(oAiCarrierDest)
      .sprite(sAiCarrier)
      .on_create(wreck_create)
      .on_timer(kLifeboatsTimer, wreck_lifeboats)
      .on_frame(wreck_frame)
      .on_draw([](World& w, Instance& self) {
        w.draw_self(self);
        look::draw_wreck_fires(w, self, std::max(0.0, self.alpha));
      });
}

}  // namespace mv
