// SPDX-License-Identifier: GPL-3.0-or-later
// The enemy's torpedo bomber oG4M: sent in raids of two, it flies straight for the
// player's carrier, drops its one torpedo oG4M_Torpedoes when it is close, turns for
// home and is gone once it has left the room; its gunner fires at the player's aircraft
// that come near. Shot down, it leaves the falling wreck oG4M_dest.
#include "common/battle_look.h"
#include "common/damage.h"
#include "common/fields.h"
#include "common/game_sound.h"
#include "common/look.h"
#include "common/names.h"
#include "enemy_air/enemy_air.h"
#include "runtime/ini.h"
#include "runtime/world.h"

namespace mv {
namespace {

const Field payload{"payload"};
const Field xx{"xx"};
const Field yy{"yy"};
const Field scaling{"scaling"};
const SpriteRef sG4M{"sG4M"};
const SpriteRef sAiTorpedo{"sAiTorpedo"};

// oG4M's timers.
enum BomberTimer : int {
  kNavigationTimer = 0,  // on for the carrier, or home
  kGunnerTimer = 1,      // the gunner's next burst
  kAttackTimer = 2,      // a chance at the torpedo drop
};
// oG4M_Torpedoes': its run is over. oG4M_dest's: its next puff of smoke.
enum BomberTorpedoTimer : int { kRunTimer = 0 };
enum BomberWreckTimer : int { kTrailTimer = 0 };

constexpr double kBomberHp = 140;
constexpr double kBomberSpeed = 2.5;
constexpr int kFirstNavigation = 30, kFirstGunner = 30, kFirstAttack = 60;
constexpr std::int64_t kNavigationFrom = 300, kNavigationTo = 450;
// The gunner fires at the player's aircraft within this edge distance.
constexpr double kGunnerRange = 160;
constexpr int kGunnerPeriod = 30;
constexpr double kGunnerBulletSpeed = 4;
// The torpedo goes in between these edge distances from the carrier, 1 in 3 at each
// check, 16 units behind the bomber.
constexpr double kDropFrom = 128, kDropTo = 320;
constexpr int kAttackPeriod = 60;
constexpr int kDropOdds = 3;
constexpr double kDropBehind = 16;
// The engine is heard this near the carrier as a bomber arrives.
constexpr double kEngineHeard = 2000;
// The landing force's machine gun: a burst that lands (1 in 3) takes 5.
constexpr int kAaBurstOdds = 3;
constexpr double kAaBurstDamage = 5;
constexpr double kWreckDepth = -5;
// The shadow falls far below and to the left, at half the size.
constexpr double kShadowOffset = 80, kShadowScale = 0.5;

// The torpedo lies still for 40 frames as it drops, shrinking, then runs at 2 a frame
// (a running torpedo) until 300 frames after the drop or until it meets land.
constexpr double kTorpedoDropScale = 0.8, kTorpedoRunScale = 0.4, kTorpedoFall = 0.01;
constexpr double kTorpedoRunSpeed = 2;
constexpr int kTorpedoLife = 300;

// The wreck spins down, shrinking from full size to a fifth over 80 frames and trailing
// smoke; where it meets the sea, 1 in 4 leave up to three rafts of airmen.
constexpr double kWreckSpeed = 2;
constexpr double kWreckShrink = 0.01, kWreckEndScale = 0.2, kWreckFade = 0.001;
constexpr std::int64_t kTrailFrom = 1, kTrailTo = 15;
constexpr double kTrailSpread = 6;
constexpr int kRaftOdds = 4;
constexpr std::int64_t kMostRafts = 3;

void head_for_carrier(World& w, Instance& self) {
  if (const Instance* cv = w.nearest(oCarrier, self.x, self.y)) w.head_for(self, cv->x, cv->y, kBomberSpeed);
  self.angle = self.direction;
}

void bomber_create(World& w, Instance& self) {
  self.sprite = sG4M;
  self.frame_speed = 0.5;
  self[hp] = kBomberHp;
  self[payload] = 1;
  self[xx] = self.x;
  self[yy] = self.y;
  self.speed = kBomberSpeed;
  if (sound_on(w) && w.exists(oCarrier) && w.edge_distance(self, oCarrier) < kEngineHeard) w.play(sndPlane);
  head_for_carrier(w, self);
  w.set_timer(self, kNavigationTimer, kFirstNavigation);
  w.set_timer(self, kGunnerTimer, kFirstGunner);
  w.set_timer(self, kAttackTimer, kFirstAttack);
}

void navigation(World& w, Instance& self) {
  if (self.flag(payload)) {
    head_for_carrier(w, self);
  } else {
    w.head_for(self, self.get(xx), self.get(yy), kBomberSpeed);
    self.angle = self.direction;
    w.set_timer(self, kAttackTimer, 0);
  }
  w.set_timer(self, kNavigationTimer, static_cast<int>(w.random().irandom(kNavigationFrom, kNavigationTo)));
}

void gunner(World& w, Instance& self) {
  if (w.exists(oAllied_planes) && w.edge_distance(self, oAllied_planes) < kGunnerRange)
    if (const Instance* p = w.nearest(oAllied_planes, self.x, self.y))
      if (Instance* b = w.spawn(oAA_mg, self.x, self.y, self.depth)) {
        b->direction = point_direction(self.x, self.y, p->x, p->y);
        b->angle = b->direction;
        b->speed = kGunnerBulletSpeed;
      }
  w.set_timer(self, kGunnerTimer, kGunnerPeriod);
}

void torpedo_attack(World& w, Instance& self) {
  if (self.flag(payload) && w.exists(oCarrier)) {
    const double d = w.edge_distance(self, oCarrier);
    if (d > kDropFrom && d < kDropTo) {
      head_for_carrier(w, self);
      if (w.random().one_in(kDropOdds)) {
        self[payload] = 0;
        const Point at = offset(self.x, self.y, -kDropBehind, self.angle);
        if (Instance* t = w.spawn(oG4M_Torpedoes, at.x, at.y, self.depth)) t->angle = self.angle;
      }
    }
  }
  w.set_timer(self, kAttackTimer, kAttackPeriod);
}

// Spawned outside the room, a bomber flies in; only one on its way home is let go.
void bomber_left_room(World& w, Instance& self) {
  if (!self.flag(payload)) w.remove(self);
}

void hit_by_aa_burst(World& w, Instance& self, Instance& burst) {
  const Point at{burst.x, burst.y};
  w.remove(burst);
  apply_hit(w, self,
            {.damage = kAaBurstDamage,
             .cloud_cover = true,
             .lands_one_in = kAaBurstOdds,
             .at = {self.x, self.y},
             .smoke = std::nullopt,
             .wreck = Wreck::aircraft(oG4M_dest, at, kWreckDepth)});
}

void bomber_draw(World& w, Instance& self) {
  w.draw_shadow(self, -kShadowOffset, kShadowOffset, kShadowScale);
  w.draw_self(self);
}

// ---- the torpedo ----

void torpedo_create(World& w, Instance& self) {
  self.sprite = sAiTorpedo;
  self[scaling] = kTorpedoDropScale;
  self.xscale = self.yscale = kTorpedoDropScale;
  self.speed = 0;
  w.set_timer(self, kRunTimer, kTorpedoLife);
}

void torpedo_frame(World&, Instance& self) {
  if (self.get(scaling) > kTorpedoRunScale + 1e-9) {
    self[scaling] -= kTorpedoFall;
  } else {
    self.speed = kTorpedoRunSpeed;
    self.direction = self.angle;
  }
  self.xscale = self.yscale = self.get(scaling);
}

// ---- the falling wreck ----

void wreck_create(World& w, Instance& self) {
  self.sprite = sG4M;
  self[scaling] = 1;
  self.xscale = self.yscale = 1;
  self.blend = look::kDarkSmoke;
  self.direction = w.random().real(0, 360);
  self.speed = kWreckSpeed;
  self.angle = self.direction;
  w.set_timer(self, kTrailTimer, static_cast<int>(w.random().irandom(kTrailFrom, kTrailTo)));
}

void wreck_trail(World& w, Instance& self) {
  const double x = self.x + w.random().real(-kTrailSpread, kTrailSpread);
  const double y = self.y + w.random().real(-kTrailSpread, kTrailSpread);
  const Color c = w.random().pick({look::kSmoke, look::kDarkSmoke, kBlack});
  w.effect(EffectType::Smoke, EffectSize::Small, x, y, c);
  w.set_timer(self, kTrailTimer, static_cast<int>(w.random().irandom(kTrailFrom, kTrailTo)));
}

void wreck_frame(World& w, Instance& self) {
  if (self.get(scaling) > kWreckEndScale + 1e-9) self[scaling] -= kWreckShrink;
  self.alpha -= kWreckFade;
  self.xscale = self.yscale = self.get(scaling);
  if (self.get(scaling) > kWreckEndScale + 1e-9 && self.alpha > 1e-9) return;
  if (w.random().one_in(kRaftOdds)) {
    const std::int64_t rafts = w.random().irandom(0, kMostRafts);
    for (std::int64_t i = 0; i < rafts; ++i) w.spawn(oLifeboat, self.x, self.y, 0);
  }
  w.remove(self);
}

}  // namespace

void register_bomber(Registry& reg) {
  reg.kind(oG4M)
      .sprite(sG4M)
      .groups({oAiPlanes})
      .on_create(bomber_create)
      .on_timer(kNavigationTimer, navigation)
      .on_timer(kGunnerTimer, gunner)
      .on_timer(kAttackTimer, torpedo_attack)
      .on_left_room(bomber_left_room)
      .on_contact(oUS_aamg, hit_by_aa_burst)
      .on_draw(bomber_draw);
  reg.kind(oG4M_Torpedoes)
      .sprite(sAiTorpedo)
      .on_create(torpedo_create)
      .on_frame(torpedo_frame)
      .on_timer(kRunTimer, remove_self)
      .on_contact(oIslandTerrain, remove_self_on_contact)
      .on_draw(look::draw_torpedo);
  reg.kind(oG4M_dest)
      .sprite(sG4M)
      .on_create(wreck_create)
      .on_timer(kTrailTimer, wreck_trail)
      .on_frame(wreck_frame);
}

std::string audit_bombers(World& w) {
  std::string fault;
  w.for_each(oG4M, [&](Instance& b) {
    const std::string name = "oG4M " + std::to_string(b.id);
    if (!(b.get(hp) > 0 && b.get(hp) <= kBomberHp)) fault = name + " flies with hp " + format_real(b.get(hp));
    if (b.get(payload) != 0 && b.get(payload) != 1)
      fault = name + " carries payload " + format_real(b.get(payload));
    if (b.speed != kBomberSpeed) fault = name + " flies at " + format_real(b.speed);
    return fault.empty();
  });
  return fault;
}

}  // namespace mv
