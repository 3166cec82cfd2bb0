// SPDX-License-Identifier: GPL-3.0-or-later
// The allied light cruiser oUS_CL, a reinforcement of the player's side: it hunts the
// nearest enemy warship or enemy carrier and stands off within 160 of it while its two
// light guns oUS_lightgun shell enemy ships and its twin anti-aircraft guns oUS_dual_aa
// fire flak at enemy aircraft; the single anti-aircraft gun oUS_aa of the same make; and
// the burning wreck oUS_CL_dest that puts out lifeboats and fades.
#include <algorithm>
#include <string>

#include "allied/allied.h"
#include "common/battle_look.h"
#include "common/fields.h"
#include "common/game_sound.h"
#include "common/names.h"
#include "common/rows.h"
#include "runtime/world.h"
#include "wrecks/wrecks.h"

namespace mv {
namespace {

const SpriteRef sUS_CL{"sUS_CL"};
const SpriteRef sUS_lightgun{"sUS_lightgun"};
const SpriteRef sUS_dual_aa{"sUS_dual_aa"};
const SpriteRef sUS_aa{"sUS_aa"};
const Field way{"way"};  // units the cruiser made good on its last frame

// The cruiser's timer: the next mark of its wake.
enum CruiserTimer : int { kWakeTimer = 0 };
// Each gun's timer: its next chance to fire.
enum GunTimer : int { kFireTimer = 0 };
// The wreck's timer: its lifeboats go into the water.
enum WreckTimer : int { kLifeboatsTimer = 0 };

constexpr double kCruiserHp = 100;
// The cruiser closes on the nearest enemy ship until its hull is this near, a unit a
// frame, steering straight at it (a cruiser whose way is blocked lies where it is).
constexpr double kStandOff = 160;
constexpr double kSteamStep = 1;
constexpr SteerSettings kSteering{.max_turn = 360, .turn_step = 360, .look_ahead = 64, .on_spot = false};
// The guns ride on deck this much above the sea.
constexpr double kGunDepth = -1;
// Gun stations, ahead of the origin along the heading (astern when negative).
struct Station {
  const Field* field;
  KindRef gun;
  double along;
};
const Station kStations[] = {
    {&gun1, oUS_lightgun, 58},
    {&gun2, oUS_dual_aa, 36},
    {&gun3, oUS_dual_aa, -48},
    {&gun4, oUS_lightgun, -70},
};
// A cruiser making way leaves a wake mark at its bow every few frames, as the enemy's
// warships do, beneath the hull.
constexpr int kWakePeriod = 3;
constexpr double kWakeWay = 0.3;
constexpr double kWakeAlong = 76, kWakeYscale = 0.35;
constexpr double kWakeBeneath = 0.25;

// The light guns look for enemy ships within this and roll 1 in 6 at each every 60
// frames; their shell leaves 24 ahead of the pivot at 4 a frame.
constexpr double kLightGunRange = 224;
constexpr int kLightGunPeriod = 60;
constexpr std::int64_t kLightGunRollOutOf = 6;
constexpr double kMuzzle = 24;
constexpr double kShellSpeed = 4;
// The anti-aircraft guns track enemy aircraft at any distance and fire within this.
constexpr double kAaRange = 256;
struct AaGun {
  KindRef gun;
  const SpriteRef* sprite;
  int period;
};
const AaGun kAaGuns[] = {{oUS_dual_aa, &sUS_dual_aa, 20}, {oUS_aa, &sUS_aa, 30}};

// The wreck: lifeboats after 60 frames, up to 10 about the hull, gone in 200.
constexpr int kLifeboatsDelay = 60;
constexpr std::int64_t kMaxLifeboats = 10;
constexpr double kWreckFade = 0.005;
constexpr Color kWreckTint{64, 64, 64};

// ---- the cruiser ----

void cruiser_create(World& w, Instance& self) {
  self[hp] = kCruiserHp;
  for (const Station& s : kStations) self.set_ref(*s.field, kNoInstance);
  self[way] = 0;
  // A cruiser that comes in where the sea is not open is not there at all.
  if (!w.point_free(self.x, self.y)) {
    w.remove(self);
    return;
  }
  for (const Station& s : kStations)
    if (Instance* g = w.spawn(s.gun, self.x, self.y, kGunDepth)) self.set_ref(*s.field, g->id);
  w.set_timer(self, kWakeTimer, kWakePeriod);
}

// It makes way only while one of its light guns is left to fight with.
void steam_toward(World& w, Instance& self, const Instance& goal) {
  if (w.find(self.ref(gun1)) || w.find(self.ref(gun4)))
    w.navigate(self, goal.x, goal.y, kSteamStep, kSteering);
  self.angle = self.direction;
}

void cruiser_frame(World& w, Instance& self) {
  const double x0 = self.x, y0 = self.y;
  const Instance* ship = w.nearest(oAiWarships, self.x, self.y);
  const Instance* carrier = w.nearest(oAiCarrier, self.x, self.y);
  const double d_ship = w.edge_distance(self, oAiWarships);
  const double d_carrier = w.edge_distance(self, oAiCarrier);
  if (ship && carrier && d_ship > kStandOff && d_carrier > kStandOff) {
    if (d_ship < d_carrier) steam_toward(w, self, *ship);
    if (d_carrier < d_ship) steam_toward(w, self, *carrier);
    self.angle = self.direction;
  }
  if (!carrier && ship && d_ship > kStandOff) steam_toward(w, self, *ship);
  if (!ship && carrier && d_carrier > kStandOff) steam_toward(w, self, *carrier);
  self[way] = point_distance(x0, y0, self.x, self.y);
  for (const Station& s : kStations)
    if (Instance* g = w.find(self.ref(*s.field))) {
      const Point at = offset(self.x, self.y, s.along, self.angle);
      g->x = at.x;
      g->y = at.y;
    }
}

// The bow wave of a cruiser making way, left astern as it goes on.
void cruiser_wake(World& w, Instance& self) {
  w.set_timer(self, kWakeTimer, kWakePeriod);
  if (self.get(way) < kWakeWay) return;
  const Point at = offset(self.x, self.y, kWakeAlong, self.angle);
  if (Instance* wake = w.spawn(oWake, at.x, at.y, self.depth + kWakeBeneath)) {
    wake->angle = self.angle;
    wake->yscale = kWakeYscale;
  }
}

// ---- the guns ----

// The nearest of the kind within the light guns' reach, or null.
const Instance* in_reach(World& w, const Instance& gun, KindRef k) {
  const Instance* t = w.nearest(k, gun.x, gun.y);
  return t && w.edge_distance(gun, k) < kLightGunRange ? t : nullptr;
}

void light_gun_create(World& w, Instance& self) {
  self[hp] = 100;
  w.set_timer(self, kFireTimer, kLightGunPeriod);
}

// A warship in reach takes the gun's aim from a carrier in reach.
void light_gun_frame(World& w, Instance& self) {
  if (const Instance* cv = in_reach(w, self, oAiCarrier))
    self.angle = point_direction(self.x, self.y, cv->x, cv->y);
  if (const Instance* ship = in_reach(w, self, oAiWarships))
    self.angle = point_direction(self.x, self.y, ship->x, ship->y);
}

void light_gun_shot(World& w, Instance& self) {
  if (sound_on(w) && heard_by_player(w, self)) w.play(sndCannon);
  const Point at = offset(self.x, self.y, kMuzzle, self.angle);
  if (Instance* s = w.spawn(oDeckGunBullet, at.x, at.y, self.depth)) {
    s->speed = kShellSpeed;
    s->direction = self.angle;
    s->angle = s->direction;
  }
}

// One roll for a carrier in reach and one for a warship, each shot along the gun's aim.
void light_gun_fire(World& w, Instance& self) {
  if (in_reach(w, self, oAiCarrier)) {
    const auto roll = w.random().irandom(0, kLightGunRollOutOf - 1);
    if (roll == 0) light_gun_shot(w, self);
  }
  if (in_reach(w, self, oAiWarships)) {
    const auto roll = w.random().irandom(0, kLightGunRollOutOf - 1);
    if (roll == 0) light_gun_shot(w, self);
  }
  w.set_timer(self, kFireTimer, kLightGunPeriod);
}

int aa_period(KindRef k) {
  const AaGun* g = row_for(kAaGuns, &AaGun::gun, k);
  return g ? g->period : kAaGuns[0].period;
}

void aa_gun_create(World& w, Instance& self) {
  self[hp] = 100;
  w.set_timer(self, kFireTimer, aa_period(self.kind));
}

void aa_gun_frame(World& w, Instance& self) {
  if (const Instance* p = w.nearest(oAiPlanes, self.x, self.y))
    self.angle = point_direction(self.x, self.y, p->x, p->y);
}

void aa_gun_fire(World& w, Instance& self) {
  w.set_timer(self, kFireTimer, aa_period(self.kind));
  if (!w.exists(oAiPlanes) || w.edge_distance(self, oAiPlanes) >= kAaRange) return;
  if (sound_on(w) && heard_by_player(w, self)) w.play(sndFlak);
  const Point at = offset(self.x, self.y, kMuzzle, self.angle);
  if (Instance* s = w.spawn(oCarrierAA_bullet, at.x, at.y, self.depth)) {
    s->speed = kShellSpeed;
    s->direction = self.angle;
  }
}

// ---- the wreck ----

void wreck_create(World& w, Instance& self) {
  self.blend = kWreckTint;
  self.alpha = 1;
  w.spawn(oLargeSmokeUp, self.x, self.y, self.depth);
  w.set_timer(self, kLifeboatsTimer, kLifeboatsDelay);
}

void wreck_lifeboats(World& w, Instance& self) { put_out_lifeboats(w, self, kMaxLifeboats); }

void wreck_frame(World& w, Instance& self) { fade_wreck(w, self, kWreckFade); }

}  // namespace

void register_allied_cruiser(Registry& reg) {
  reg.kind(oUS_CL)
      .sprite(sUS_CL)
      .groups({oUS_ships})
      .on_create(cruiser_create)
      .on_frame(cruiser_frame)
      .on_timer(kWakeTimer, cruiser_wake)
      .on_draw(look::draw_burning<2, -2, static_cast<int>(kCruiserHp)>);
  reg.kind(oUS_lightgun)
      .sprite(sUS_lightgun)
      .on_create(light_gun_create)
      .on_frame(light_gun_frame)
      .on_timer(kFireTimer, light_gun_fire)
      .on_draw(draw_with_shadow<2, -2>);
  for (const AaGun& g : kAaGuns)
    reg.kind(g.gun)
        .sprite(*g.sprite)
        .on_create(aa_gun_create)
        .on_frame(aa_gun_frame)
        .on_timer(kFireTimer, aa_gun_fire)
        .on_draw(draw_with_shadow<1, -1>);
  reg.kind(oUS_CL_dest)
      .sprite(sUS_CL)
      .on_create(wreck_create)
      .on_timer(kLifeboatsTimer, wreck_lifeboats)
      .on_frame(wreck_frame)
      .on_draw(draw_settling_wreck);
}

std::string audit_allied_cruisers(World& w) {
  // A gun stands at its station within this, or still at the origin before the first frame.
  constexpr double kStationSlack = 0.01;
  std::string fault;
  w.for_each(oUS_CL, [&](Instance& ship) {
    const std::string name = "oUS_CL " + std::to_string(ship.id);
    if (!(ship.get(hp) > 0 && ship.get(hp) <= kCruiserHp))
      fault = name + " is afloat with hp " + std::to_string(ship.get(hp));
    for (const Station& s : kStations) {
      const Instance* g = w.find(ship.ref(*s.field));
      if (!g || !fault.empty()) continue;
      if (g->kind != s.gun) {
        fault = name + " carries a " + g->kind.name() + " where its " + s.gun.name() + " belongs";
        continue;
      }
      const Point at = offset(ship.x, ship.y, s.along, ship.angle);
      if (point_distance(g->x, g->y, at.x, at.y) >= kStationSlack &&
          point_distance(g->x, g->y, ship.x, ship.y) >= kStationSlack)
        fault = name + "'s " + g->kind.name() + " stands off its station";
    }
    return fault.empty();
  });
  return fault;
}

}  // namespace mv
