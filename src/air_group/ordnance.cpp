// The ordnance of the player's side's aircraft: the gun shot oPlaneBullet, the bomb
// oBomb, the torpedo oTorpedo, the blast oExplosion and the water column
// oTorpedoExplosion, with the damage each does to the enemy, held as tables.
#include <span>

#include "air_group/air_group.h"
#include "common/fields.h"
#include "common/game_sound.h"
#include "common/look.h"
#include "common/names.h"
#include "runtime/world.h"
#include "wrecks/wrecks.h"

namespace mv {
namespace {

const Field scaling{"scaling"};
const Field hit{"hit"};
const SpriteRef sPlaneBullet{"sPlaneBullet"};
const SpriteRef sBomb{"sBomb"};
const SpriteRef sTorpedo{"sTorpedo"};
const SpriteRef sExplosion{"sExplosion"};
const SpriteRef sTorpedoExplosion{"sTorpedoExplosion"};

enum class Wreck { TargetDest, ZeroDest, G4MDest, Infantry };

// The one timer of each: the life of oPlaneBullet, oExplosion, oTorpedo's run and
// oTorpedoExplosion.
enum PlaneBulletTimer : int { kShotLifeTimer = 0 };
enum ExplosionTimer : int { kBlastTimer = 0 };
enum TorpedoTimer : int { kRunTimer = 0 };
enum TorpedoExplosionTimer : int { kSplashTimer = 0 };

// ---- the gun shot ----

struct ShotRow {
  KindRef target;
  int damage;
  Wreck wreck;
};
const ShotRow kShotTable[] = {
    {oAA_gun, 20, Wreck::TargetDest},
    {oAA_dualgun, 20, Wreck::TargetDest},
    {oAA_triplegun, 20, Wreck::TargetDest},
    {oCoastGun, 10, Wreck::TargetDest},
    {oBunker, 10, Wreck::TargetDest},
    {oArmyCamp, 25, Wreck::TargetDest},
    {oFuelTank, 25, Wreck::TargetDest},
    {oTower, 20, Wreck::TargetDest},
    {oArmor, 10, Wreck::TargetDest},
    {oAiMarines, 25, Wreck::Infantry},
    {oAiLcpMarines, 25, Wreck::Infantry},
    {oDD_gun, 10, Wreck::TargetDest},
    {oDD_aa, 20, Wreck::TargetDest},
    {oCL_gun, 10, Wreck::TargetDest},
    {oBB_gun, 10, Wreck::TargetDest},
    {oDual_aa, 20, Wreck::TargetDest},
    {oTriple_aa, 20, Wreck::TargetDest},
    {oZero, 10, Wreck::ZeroDest},
    {oG4M, 10, Wreck::G4MDest},
};

template <class Row>
const Row* row_for(std::span<const Row> table, KindRef k) {
  for (const Row& r : table)
    if (r.target == k) return &r;
  return nullptr;
}

void infantry_dies(World& w, Instance& target) {
  target[hp] = 0;
  for (int i = 0; i < 3; ++i)
    w.spawn(oAiMarinesDest, target.x + w.random().real(-24, 24), target.y + w.random().real(-24, 24),
            target.depth);
  w.remove(target);
}

void shot_contact(World& w, Instance& shot, Instance& target) {
  const ShotRow* row = row_for<ShotRow>(kShotTable, target.kind);
  if (!row) return;
  w.effect(EffectType::Smoke, EffectSize::Small, shot.x, shot.y, look::kSmoke);
  if (row->wreck == Wreck::Infantry) {
    if (w.random().irandom(0, 3) == 0) {
      target[hp] -= row->damage;
      if (target.get(hp) <= 0) infantry_dies(w, target);
    }
    w.remove(shot);
    return;
  }
  target[hp] -= row->damage;
  if (target.get(hp) <= 0) {
    target[hp] = 0;
    w.effect(EffectType::Explosion, EffectSize::Small, shot.x, shot.y, look::kFire);
    if (row->wreck == Wreck::TargetDest) {
      leave_wreck(w, target, shot.depth);
    } else {
      w.spawn(row->wreck == Wreck::ZeroDest ? oZeroDest : oG4M_dest, target.x, target.y, shot.depth - 1);
      w.remove(target);
    }
  }
  w.remove(shot);
}

void shot_create(World& w, Instance& self) {
  if (sound_on(w) && !w.playing(sndPlaneMg) && within_earshot(w, self, 2000, {oCarrier, oPlane, oMarines}))
    w.play(sndPlaneMg);
  w.set_timer(self, kShotLifeTimer, 60);
}

// ---- the blast ----

// Destroyed outright by any blast that touches them.
const KindRef kBlastOutright[] = {oAA_gun, oAA_dualgun, oAA_triplegun, oArmyCamp, oFuelTank,
                                  oTower,  oArmor,      oDD_gun,       oDD_aa,    oCL_gun,
                                  oBB_gun, oDual_aa,    oTriple_aa};
// Infantry, hurt on every frame of overlap.
const KindRef kBlastInfantry[] = {oAiMarines, oAiLcpMarines};
// Damaged once per blast: the first of these that the blast's contacts reach.
struct OnceRow {
  KindRef target;
  int damage;
  KindRef wreck;  // oTargetDest for land targets
};
const OnceRow kBlastOnce[] = {
    {oBunker, 50, oTargetDest},       {oCoastGun, 50, oTargetDest},
    {oAiCarrier, 10, oAiCarrierDest}, {oDD, 25, oDD_dest},
    {oAi_BB, 10, oAiBB_dest},         {oAi_CL, 20, oAiCL_dest},
    {oCargoShip, 20, oCargoShipDest}, {oLandingShip, 25, oLandingShipDest},
};

void blast_outright(World& w, Instance& blast, Instance& target) {
  target[hp] = 0;
  w.effect(EffectType::Explosion, EffectSize::Small, target.x, target.y, look::kFire);
  leave_wreck(w, target, blast.depth);
}

void blast_infantry(World& w, Instance&, Instance& target) {
  target[hp] -= 50;
  if (target.get(hp) <= 0) {
    w.effect(EffectType::Explosion, EffectSize::Small, target.x, target.y, look::kFire);
    infantry_dies(w, target);
  }
}

void blast_once(World& w, Instance& blast, Instance& target) {
  if (blast.flag(hit)) return;
  const OnceRow* row = row_for<OnceRow>(kBlastOnce, target.kind);
  if (!row) return;
  blast[hit] = 1;
  target[hp] -= row->damage;
  w.effect(EffectType::Smoke, EffectSize::Small, target.x, target.y, look::kSmoke);
  if (target.get(hp) > 0) return;
  target[hp] = 0;
  w.effect(EffectType::Explosion, EffectSize::Small, target.x, target.y, look::kFire);
  if (row->wreck == oTargetDest) {
    leave_wreck(w, target, blast.depth);
    return;
  }
  sink_ship(w, target, row->wreck);
}

void blast_create(World& w, Instance& self) {
  self.sprite = sExplosion;
  self.frame = 0;
  self.frame_speed = 0.3;
  self[hit] = 0;
  self.xscale = self.yscale = 1;
  w.effect(EffectType::Smoke, EffectSize::Large, self.x, self.y, kBlack);
  if (sound_on(w) && within_earshot(w, self, 2000, {oCarrier, oPlane, oMarines})) w.play(sndExplosion);
  if (chatter_on(w) && w.random().irandom(0, 6) == 0 && !w.playing(sndBamWoohoo)) w.play(sndBamWoohoo);
  w.set_timer(self, kBlastTimer, 20);
}

// ---- the bomb and the torpedo ----

void bomb_create(World& w, Instance& self) {
  self[scaling] = 0.7;
  self.xscale = self.yscale = 0.7;
  if (chatter_on(w) && w.random().irandom(0, 3) == 0 && !w.playing(sndBombsAway)) w.play(sndBombsAway);
}

void bomb_frame(World& w, Instance& self) {
  if (self.get(scaling) > 0.1 + 1e-9) {
    self[scaling] -= 0.02;
  } else {
    self.speed = 0;
    w.convert(self, oExplosion);
  }
  self.xscale = self.yscale = self.get(scaling);
}

void torpedo_create(World& w, Instance& self) {
  self[scaling] = 0.8;
  self.xscale = self.yscale = 0.8;
  play_call(w, sndTorpedoAway);
  w.set_timer(self, kRunTimer, 300);
}

void torpedo_frame(World&, Instance& self) {
  if (self.get(scaling) > 0.4 + 1e-9) {
    self[scaling] -= 0.01;
  } else {
    self.speed = 2;
    self.direction = self.angle;
  }
  self.xscale = self.yscale = self.get(scaling);
}

// ---- torpedo hits, handled by the ships ----

struct TorpedoRow {
  KindRef target;
  int damage;
  KindRef splash;
  KindRef wreck;
};
const TorpedoRow kTorpedoTable[] = {
    {oAiCarrier, 25, oTorpedoExplosion, oAiCarrierDest}, {oAi_BB, 15, oTorpedoExplosion, oAiBB_dest},
    {oAi_CL, 25, oTorpedoExplosion, oAiCL_dest},         {oDD, 50, oTorpedoExplosion, oDD_dest},
    {oPT, 50, oTorpedoExplosion, oTargetDest},           {oCargoShip, 50, oExplosion, oCargoShipDest},
    {oLandingShip, 50, oExplosion, oLandingShipDest},
};

void ship_torpedoed(World& w, Instance& ship, Instance& torpedo) {
  const TorpedoRow* row = row_for<TorpedoRow>(kTorpedoTable, ship.kind);
  if (!row) return;
  if (torpedo.speed != 2) {
    w.remove(torpedo);
    return;
  }
  w.spawn(row->splash, torpedo.x, torpedo.y, ship.depth);
  w.remove(torpedo);
  ship[hp] -= row->damage;
  if (ship.get(hp) <= 0 && !ship.removed()) {
    ship[hp] = 0;
    w.effect(EffectType::Explosion, EffectSize::Small, ship.x, ship.y, look::kFire);
    if (row->wreck == oTargetDest) {
      leave_wreck(w, ship, ship.depth);
    } else {
      sink_ship(w, ship, row->wreck);
    }
  }
}

}  // namespace

void sink_ship(World& w, Instance& ship, KindRef wreck) {
  ship[hp] = 0;
  for (const Field* g : {&gun1, &gun2, &gun3, &gun4})
    if (Instance* gun = w.find(ship.ref(*g))) w.remove(*gun);
  // A cargo ship goes down where it lies, as its own wreck.
  if (ship.kind == oCargoShip) {
    w.convert(ship, wreck);
    return;
  }
  if (Instance* d = w.spawn(wreck, ship.x, ship.y, ship.depth)) {
    d->sprite = ship.sprite;
    d->angle = ship.angle;
  }
  w.remove(ship);
}

void register_ordnance(Registry& reg) {
  KindDef shot = reg.kind(oPlaneBullet)
                     .sprite(sPlaneBullet)
                     .on_create(shot_create)
                     .on_timer(kShotLifeTimer, remove_self);
  for (const ShotRow& r : kShotTable) shot.on_contact(r.target, shot_contact);

  KindDef blast =
      reg.kind(oExplosion).sprite(sExplosion).on_create(blast_create).on_timer(kBlastTimer, remove_self);
  for (KindRef k : kBlastOutright) blast.on_contact(k, blast_outright);
  for (KindRef k : kBlastInfantry) blast.on_contact(k, blast_infantry);
  for (const OnceRow& r : kBlastOnce) blast.on_contact(r.target, blast_once);

  reg.kind(oBomb).sprite(sBomb).on_create(bomb_create).on_frame(bomb_frame);
  reg.kind(oTorpedo)
      .sprite(sTorpedo)
      .on_create(torpedo_create)
      .on_frame(torpedo_frame)
      .on_timer(kRunTimer, remove_self)
      .on_contact(oIslandTerrain, [](World& w, Instance& self, Instance&) { w.remove(self); });
  reg.kind(oTorpedoExplosion)
      .sprite(sTorpedoExplosion)
      .on_create([](World& w, Instance& self) {
        self.xscale = self.yscale = 1;
        self.frame_speed = 0.3;
        w.effect(EffectType::Smoke, EffectSize::Large, self.x, self.y, kBlack);
        if (sound_on(w) && within_earshot(w, self, 2000, {oCarrier, oLCP, oPlane, oMarines}))
          w.play(sndExplosion);
        w.set_timer(self, kSplashTimer, 20);
      })
      .on_timer(kSplashTimer, remove_self);
  // The ships take torpedo hits in their own contact handlers.
  for (const TorpedoRow& r : kTorpedoTable) reg.kind(r.target).on_contact(oTorpedo, ship_torpedoed);
}

}  // namespace mv
