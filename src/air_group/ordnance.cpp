// SPDX-License-Identifier: GPL-3.0-or-later
// The ordnance of the player's side's aircraft: the gun shot oPlaneBullet, the bomb
// oBomb, the torpedo oTorpedo, the blast oExplosion and the water column
// oTorpedoExplosion, with the damage each does to the enemy, held as tables.
#include "air_group/air_group.h"
#include "common/battle_look.h"
#include "common/damage.h"
#include "common/fields.h"
#include "common/game_sound.h"
#include "common/look.h"
#include "common/names.h"
#include "common/rows.h"
#include "runtime/world.h"

namespace mv {
namespace {

const Field scaling{"scaling"};
const Field hit{"hit"};
const SpriteRef sPlaneBullet{"sPlaneBullet"};
const SpriteRef sBomb{"sBomb"};
const SpriteRef sTorpedo{"sTorpedo"};
const SpriteRef sExplosion{"sExplosion"};
const SpriteRef sTorpedoExplosion{"sTorpedoExplosion"};

// A shot at infantry wounds them 1 time in 4 (every shot still smokes).
constexpr int kInfantryShotOdds = 4;
// A blast takes this much from infantry on every frame it overlaps them.
constexpr double kBlastInfantryDamage = 50;
// A torpedo hit on a warship or a carrier is cheered 1 time in 7.
constexpr int kTorpedoCheerOdds = 7;
// How far about them fallen enemy infantry lie.
constexpr double kFallenInfantrySpread = 24;

enum class Leaves { TargetDest, ZeroDest, G4MDest, Infantry };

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
  Leaves wreck;
};
const ShotRow kShotTable[] = {
    {oAA_gun, 20, Leaves::TargetDest},
    {oAA_dualgun, 20, Leaves::TargetDest},
    {oAA_triplegun, 20, Leaves::TargetDest},
    {oCoastGun, 10, Leaves::TargetDest},
    {oBunker, 10, Leaves::TargetDest},
    {oArmyCamp, 25, Leaves::TargetDest},
    {oFuelTank, 25, Leaves::TargetDest},
    {oTower, 20, Leaves::TargetDest},
    {oArmor, 10, Leaves::TargetDest},
    {oAiMarines, 25, Leaves::Infantry},
    {oAiLcpMarines, 25, Leaves::Infantry},
    {oDD_gun, 10, Leaves::TargetDest},
    {oDD_aa, 20, Leaves::TargetDest},
    {oCL_gun, 10, Leaves::TargetDest},
    {oBB_gun, 10, Leaves::TargetDest},
    {oDual_aa, 20, Leaves::TargetDest},
    {oTriple_aa, 20, Leaves::TargetDest},
    {oZero, 10, Leaves::ZeroDest},
    {oG4M, 10, Leaves::G4MDest},
};

Wreck shot_wreck(Leaves leaves, const Instance& shot, const Instance& target) {
  switch (leaves) {
    case Leaves::TargetDest:
      break;
    case Leaves::ZeroDest:
      return Wreck::aircraft(oZeroDest, {target.x, target.y}, shot.depth - 1);
    case Leaves::G4MDest:
      return Wreck::aircraft(oG4M_dest, {target.x, target.y}, shot.depth - 1);
    case Leaves::Infantry:
      return Wreck::bodies(oAiMarinesDest, kFallenInfantrySpread);
  }
  return Wreck::target_dest(shot.depth);
}

void shot_contact(World& w, Instance& shot, Instance& target) {
  const ShotRow* row = row_for(kShotTable, &ShotRow::target, target.kind);
  if (!row) return;
  const bool infantry = row->wreck == Leaves::Infantry;
  apply_hit(w, target,
            {.damage = static_cast<double>(row->damage),
             .lands_one_in = infantry ? kInfantryShotOdds : 1,
             .at = {shot.x, shot.y},
             .explosion = infantry ? std::nullopt : std::optional(EffectSize::Small),
             .wreck = shot_wreck(row->wreck, shot, target)});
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
  apply_hit(w, target,
            {.outright = true,
             .at = {target.x, target.y},
             .smoke = std::nullopt,
             .wreck = Wreck::target_dest(blast.depth)});
}

void blast_infantry(World& w, Instance&, Instance& target) {
  apply_hit(w, target,
            {.damage = kBlastInfantryDamage,
             .at = {target.x, target.y},
             .smoke = std::nullopt,
             .wreck = Wreck::bodies(oAiMarinesDest, kFallenInfantrySpread)});
}

void blast_once(World& w, Instance& blast, Instance& target) {
  if (blast.flag(hit)) return;
  const OnceRow* row = row_for(kBlastOnce, &OnceRow::target, target.kind);
  if (!row) return;
  blast[hit] = 1;
  apply_hit(w, target,
            {.damage = static_cast<double>(row->damage),
             .at = {target.x, target.y},
             .wreck = Wreck::from_table(row->wreck, blast.depth)});
}

// A blast that meets open water, with no land and nothing afloat under it: it throws up a
// column of water over a flash, where a blast on land or on a target burns and smokes.
bool blast_meets_water(World& w, const Instance& self) {
  for (KindRef k :
       {oIslandTerrain, oPrimaryTargets, oEnemy, oAiWarships, oUS_ships, oAiCarrier, oPT, oLandingShip})
    if (w.point_test(k, self.x, self.y)) return false;
  return true;
}

void blast_create(World& w, Instance& self) {
  self.frame = 0;
  self.frame_speed = 0.3;
  self[hit] = 0;
  self.xscale = self.yscale = 1;
  if (blast_meets_water(w, self)) {
    // The same box as the fire's: only the look differs.
    self.sprite = sTorpedoExplosion;
    w.effect(EffectType::Explosion, EffectSize::Small, self.x, self.y, look::kFire);
    w.effect(EffectType::Smoke, EffectSize::Medium, self.x, self.y, look::kSpray);
    w.effect(EffectType::Splash, EffectSize::Large, self.x, self.y, kWhite);
  } else {
    self.sprite = sExplosion;
    w.effect(EffectType::Smoke, EffectSize::Large, self.x, self.y, kBlack);
    if (look::over_land(w, self.x, self.y))
      w.effect(EffectType::Dust, EffectSize::Large, self.x, self.y, kWhite);
  }
  if (sound_on(w) && within_earshot(w, self, 2000, {oCarrier, oPlane, oMarines})) w.play(sndExplosion);
  if (chatter_on(w) && w.random().one_in(7) && !w.playing(sndBamWoohoo)) w.play(sndBamWoohoo);
  w.set_timer(self, kBlastTimer, 20);
}

// ---- the bomb and the torpedo ----

void bomb_create(World& w, Instance& self) {
  self[scaling] = 0.7;
  self.xscale = self.yscale = 0.7;
  if (chatter_on(w) && w.random().one_in(4) && !w.playing(sndBombsAway)) w.play(sndBombsAway);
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
// The enemy carrier takes its torpedoes in its own handler: a hit there may raise the
// pilot's cheer.
const TorpedoRow kTorpedoTable[] = {
    {oAi_BB, 15, oTorpedoExplosion, oAiBB_dest},  {oAi_CL, 25, oTorpedoExplosion, oAiCL_dest},
    {oDD, 50, oTorpedoExplosion, oDD_dest},       {oPT, 50, oTorpedoExplosion, oDD_dest},
    {oCargoShip, 50, oExplosion, oCargoShipDest}, {oLandingShip, 50, oExplosion, oLandingShipDest},
};

void ship_torpedoed(World& w, Instance& ship, Instance& torpedo) {
  const TorpedoRow* row = row_for(kTorpedoTable, &TorpedoRow::target, ship.kind);
  if (!row) return;
  if (torpedo.speed != 2) {
    w.remove(torpedo);
    return;
  }
  w.spawn(row->splash, torpedo.x, torpedo.y, ship.depth);
  // A warship or a carrier hit by a torpedo of ours gets a cheer on the radio.
  if (row->splash == oTorpedoExplosion && chatter_on(w) && w.random().one_in(kTorpedoCheerOdds) &&
      !w.playing(sndBamWoohoo))
    w.play(sndBamWoohoo);
  w.remove(torpedo);
  apply_hit(w, ship,
            {.damage = static_cast<double>(row->damage),
             .at = {ship.x, ship.y},
             .smoke = std::nullopt,
             .wreck = Wreck::from_table(row->wreck, ship.depth)});
}

}  // namespace

void register_ordnance(Registry& reg) {
  KindDef shot = reg.kind(oPlaneBullet)
                     .sprite(sPlaneBullet)
                     .on_create(look::with_muzzle_flash<shot_create>)
                     .on_timer(kShotLifeTimer, look::falls<>)
                     .on_draw(look::draw_tracer);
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
      .on_contact(oIslandTerrain, [](World& w, Instance& self, Instance&) { w.remove(self); })
      .on_draw(look::draw_torpedo);
  reg.kind(oTorpedoExplosion)
      .sprite(sTorpedoExplosion)
      .on_create([](World& w, Instance& self) {
        self.xscale = self.yscale = 1;
        self.frame_speed = 0.3;
        w.effect(EffectType::Smoke, EffectSize::Large, self.x, self.y, kBlack);
        w.effect(EffectType::Splash, EffectSize::Large, self.x, self.y, kWhite);
        if (sound_on(w) && within_earshot(w, self, 2000, {oCarrier, oLCP, oPlane, oMarines}))
          w.play(sndExplosion);
        w.set_timer(self, kSplashTimer, 20);
      })
      .on_timer(kSplashTimer, remove_self);
  // The ships take torpedo hits in their own contact handlers.
  for (const TorpedoRow& r : kTorpedoTable) reg.kind(r.target).on_contact(oTorpedo, ship_torpedoed);
}

}  // namespace mv
