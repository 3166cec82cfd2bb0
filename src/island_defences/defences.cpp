// SPDX-License-Identifier: GPL-3.0-or-later
// The enemy's island defences: the AA guns oAA_gun, oAA_dualgun and oAA_triplegun on
// their sandbags oSandbags, the coast gun oCoastGun, bunkers oBunker, towers oTower
// and armour oArmor with their machine-gun shot oLandMg, army camps oArmyCamp, fuel
// tanks oFuelTank, and the obstacles oHedgehog and oBarbedWire.
#include "common/battle_look.h"
#include "common/damage.h"
#include "common/fields.h"
#include "common/game_sound.h"
#include "common/look.h"
#include "common/names.h"
#include "common/rows.h"
#include "enemy_fleet/enemy_fleet.h"
#include "island_defences/island_defences.h"
#include "runtime/world.h"

namespace mv {
namespace {

// The one timer of each gun: its next shot; and the life of a machine-gun shot.
enum GunTimer : int { kFireTimer = 0 };
enum LandMgTimer : int { kShotLifeTimer = 0 };

constexpr double kAaRange = 256;  // at aircraft of the player's side
// The coast gun: every 30 frames a chance at each of the player's ships and a landing
// craft within range.
constexpr int kCoastGunPeriod = 30;
constexpr double kCoastGunRange = 192;
constexpr double kCoastGunMuzzle = 28;
// Bunkers and towers fire at marines within their range, armour straight ahead.
constexpr int kMachineGunPeriod = 30;
constexpr double kNestRange = 160, kArmorRange = 128;
constexpr double kShellSpeed = 4, kShotSpeed = 4;
constexpr int kShotLife = 30;

// What a machine-gun bullet takes from marines and from a landing craft, and how far
// about them fallen marines lie.
constexpr double kLandMgMarinesDamage = 25;
constexpr double kLandMgLandingCraftDamage = 10;
constexpr double kFallenMarinesSpread = 12;

struct AaGun {
  KindRef kind;
  const char* sprite;
  int period;
};
const AaGun kAaGuns[] = {
    {oAA_gun, "sAA_gun", 30}, {oAA_dualgun, "sAA_dualgun", 20}, {oAA_triplegun, "sAA_triplegun", 10}};

int period_of(KindRef k) {
  const AaGun* g = row_for(kAaGuns, &AaGun::kind, k);
  return g ? g->period : 30;
}

// ---- installations ----

// The base of a part, and the part of a base (an installation has one part).
const Field base{"base"};
const Field part{"part"};

// ---- AA guns ----

void aa_create(World& w, Instance& self) {
  self[hp] = 100;
  if (w.overlap_at(self, self.x, self.y, oEnemy)) {
    w.remove(self);
    return;
  }
  if (Instance* bags = w.spawn(oSandbags, self.x, self.y, self.depth + 0.1)) join_installation(self, *bags);
  w.set_timer(self, kFireTimer, period_of(self.kind));
}

void aa_frame(World& w, Instance& self) {
  if (const Instance* p = w.nearest(oAllied_planes, self.x, self.y))
    self.angle = point_direction(self.x, self.y, p->x, p->y);
}

void aa_fire(World& w, Instance& self) {
  if (w.exists(oAllied_planes) && w.edge_distance(self, oAllied_planes) < kAaRange) fire_aa_shell(w, self);
  w.set_timer(self, kFireTimer, period_of(self.kind));
}

// ---- the coast gun ----

const KindRef kCoastTargets[4] = {oCarrier, oUS_cvl, oUS_CL, oLCP};

void coast_create(World& w, Instance& self) {
  self[hp] = 100;
  w.set_timer(self, kFireTimer, kCoastGunPeriod);
}

void coast_frame(World& w, Instance& self) {
  for (KindRef k : kCoastTargets) {
    const Instance* t = w.nearest(k, self.x, self.y);
    if (t && w.edge_distance(self, k) < kCoastGunRange)
      self.angle = point_direction(self.x, self.y, t->x, t->y);
  }
}

void coast_fire(World& w, Instance& self) {
  for (KindRef k : kCoastTargets) {
    if (!w.exists(k) || w.edge_distance(self, k) >= kCoastGunRange) continue;
    if (!w.random().one_in(6)) continue;
    play_effect(w, sndCannon);
    const Point at = offset(self.x, self.y, kCoastGunMuzzle, self.angle);
    if (Instance* s = w.spawn(oBigGunBullet, at.x, at.y, self.depth)) {
      s->speed = kShellSpeed;
      s->direction = self.angle;
      s->angle = s->direction;
    }
  }
  w.set_timer(self, kFireTimer, kCoastGunPeriod);
}

void coast_draw(World& w, Instance& self) {
  const SpriteRef mount{"sCoastGunMount"};
  Renderer& g = w.gfx();
  g.shadow(mount, 0, self.x + 2, self.y - 2, 1, 1, 0, 0.5);
  g.sprite(mount, 0, self.x, self.y, 1, 1, 0, self.blend, self.alpha);
  w.draw_shadow(self, 2, -2);
  w.draw_self(self);
  look::draw_fires(w, self, 100);
}

// ---- machine guns ----

void mg_create(World& w, Instance& self) {
  self[hp] = 100;
  w.set_timer(self, kFireTimer, kMachineGunPeriod);
}

void mg_nest_fire(World& w, Instance& self) {
  const Instance* m = w.first(oMarines);
  if (m && w.edge_distance(self, oMarines) < kNestRange) {
    if (Instance* s = w.spawn(oLandMg, self.x, self.y, self.depth)) {
      s->angle = point_direction(self.x, self.y, m->x, m->y);
      s->speed = kShotSpeed;
      s->direction = s->angle;
    }
  }
  w.set_timer(self, kFireTimer, kMachineGunPeriod);
}

void armor_fire(World& w, Instance& self) {
  if (w.exists(oMarines) && w.edge_distance(self, oMarines) < kArmorRange) {
    if (Instance* s = w.spawn(oLandMg, self.x, self.y, self.depth)) {
      s->speed = kShotSpeed;
      s->direction = self.angle;
      s->angle = s->direction;
    }
  }
  w.set_timer(self, kFireTimer, kMachineGunPeriod);
}

void land_mg_create(World& w, Instance& self) {
  if (sound_on(w) && within_earshot(w, self, kSmallArmsEarshot, {oCarrier, oPlane, oMarines, oLCP}) &&
      !w.playing(sndLandMg))
    w.play(sndLandMg);
  w.set_timer(self, kShotLifeTimer, kShotLife);
}

void land_mg_hits_marines(World& w, Instance& shot, Instance& marines) {
  apply_hit(w, marines,
            {.damage = kLandMgMarinesDamage,
             .at = {shot.x, shot.y},
             .explosion = std::nullopt,
             .wreck = Wreck::bodies(oMarinesDest, kFallenMarinesSpread),
             .players_unit = true});
  w.remove(shot);
}

void land_mg_hits_landing_craft(World& w, Instance& shot, Instance& craft) {
  apply_hit(w, craft,
            {.damage = kLandMgLandingCraftDamage,
             .at = {shot.x, shot.y},
             .wreck = Wreck::target_dest(shot.depth),
             .players_unit = true,
             .engine = sndLCP});
  w.remove(shot);
}

}  // namespace

void join_installation(Instance& b, Instance& p) {
  b.set_ref(part, p.id);
  p.set_ref(base, b.id);
}

void remove_installation(World& w, Instance& p) {
  Instance* b = w.find(p.ref(base));
  // A base whose part is someone else's now (a reclaimed id) is not this one's.
  if (!b || b->ref(part) != p.id) b = &p;
  Instance* q = w.find(b->ref(part));
  if (q && q->ref(base) == b->id) w.remove(*q);
  w.remove(*b);
}

void register_island_defences(Registry& reg) {
  // Where a new AA gun must not stand, and what a sortie may bomb besides the targets
  // it looks for: the guns that defend the islands, and the armour.
  for (KindRef k : {oAA_gun, oAA_dualgun, oAA_triplegun, oArmor}) reg.kind(k).groups({oEnemy});

  for (const AaGun& g : kAaGuns)
    reg.kind(g.kind)
        .sprite(SpriteRef(g.sprite))
        .stationary()
        .on_create(aa_create)
        .on_frame(aa_frame)
        .on_timer(kFireTimer, aa_fire)
        .on_draw(look::draw_burning<2, -2, 100>);
  reg.kind(oSandbags).sprite(SpriteRef{"sSandbags"}).stationary().on_draw(draw_with_shadow<1, -1>);
  reg.kind(oCoastGun)
      .sprite(SpriteRef{"sCoastGun"})
      .groups({oPrimaryTargets})
      .stationary()
      .on_create(coast_create)
      .on_frame(coast_frame)
      .on_timer(kFireTimer, coast_fire)
      .on_draw(coast_draw);
  for (KindRef k : {oBunker, oTower})
    reg.kind(k)
        .sprite(SpriteRef(k == oBunker ? "sBunker" : "sTower"))
        .groups({oPrimaryTargets})
        .stationary()
        .on_create(mg_create)
        .on_timer(kFireTimer, mg_nest_fire)
        .on_draw(look::draw_burning<2, -2, 100>);
  reg.kind(oArmor)
      .sprite(SpriteRef{"sArmor"})
      .stationary()
      .on_create([](World& w, Instance& self) {
        self.angle = w.random().real(0, 360);
        mg_create(w, self);
      })
      .on_timer(kFireTimer, armor_fire)
      .on_draw(look::draw_burning<2, -2, 100>);
  reg.kind(oArmyCamp)
      .sprite(SpriteRef{"sArmyCamp"})
      .groups({oPrimaryTargets})
      .stationary()
      .on_create([](World&, Instance& self) { self[hp] = 100; })
      .on_draw(look::draw_burning<2, -2, 100>);
  reg.kind(oFuelTank)
      .sprite(SpriteRef{"sFuelTank"})
      .groups({oPrimaryTargets})
      .stationary()
      .on_create([](World& w, Instance& self) {
        self[hp] = 100;
        self.frame = static_cast<double>(w.random().irandom(0, 3));
      })
      .on_draw(look::draw_burning<2, -2, 100>);
  reg.kind(oHedgehog).sprite(SpriteRef{"sHedgehog"}).stationary().on_draw(draw_with_shadow<2, -2>);
  reg.kind(oLandMg)
      .sprite(SpriteRef{"sAA_bullet"})
      .on_create(look::with_muzzle_flash<land_mg_create>)
      .on_timer(kShotLifeTimer, look::falls<>)
      .on_draw(look::draw_enemy_tracer)
      .on_contact(oMarines, land_mg_hits_marines)
      .on_contact(oLCP, land_mg_hits_landing_craft);
  register_garrison(reg);
  register_landing_party(reg);
}

}  // namespace mv
