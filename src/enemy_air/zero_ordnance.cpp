// SPDX-License-Identifier: GPL-3.0-or-later
// The enemy fighter's ordnance: its machine-gun bullet oAiPlaneBullet, its torpedo
// oAiTorpedo, and its bomb oAiBomb that falls and bursts into the blast oAiExplosion,
// with the damage each does to the player's side, held as tables.
#include "common/battle_look.h"
#include "common/damage.h"
#include "common/fields.h"
#include "common/game_sound.h"
#include "common/look.h"
#include "common/names.h"
#include "common/rows.h"
#include "enemy_air/enemy_air.h"
#include "runtime/world.h"

namespace mv {
namespace {

const SpriteRef sAiPlaneBullet{"sAiPlaneBullet"};
const SpriteRef sAiTorpedo{"sAiTorpedo"};
const SpriteRef sAiBomb{"sAiBomb"};
const SpriteRef sExplosion{"sExplosion"};
const Field scaling{"scaling"};
const Field hit{"hit"};

// The one timer of each: the bullet's flight, the torpedo's run, the blast's life.
enum BulletTimer : int { kFlightTimer = 0 };
enum TorpedoTimer : int { kRunTimer = 0 };
enum BlastTimer : int { kBlastTimer = 0 };

constexpr int kBulletLife = 60;  // 600 units at 10 a frame
// The torpedo falls for 40 frames, then runs at 2 a frame; gone 300 frames after the drop.
constexpr double kTorpedoDropScale = 0.8, kTorpedoRunScale = 0.4, kTorpedoFall = 0.01;
constexpr double kTorpedoSpeed = 2;
constexpr int kTorpedoLife = 300;
// The bomb falls for 30 frames, shrinking; the blast keeps its last scale, about a tenth.
constexpr double kBombDropScale = 0.7, kBombBurstScale = 0.1, kBombFall = 0.02;
constexpr int kBlastLife = 20;
constexpr double kBlastFrameSpeed = 0.3;
constexpr double kFallenSpread = 24;

enum class Leaves { TargetDest, Bodies, Ship };

// ---- the bullet ----

struct BulletRow {
  KindRef target;
  int damage;
  Leaves wreck;
};
const BulletRow kBulletTable[] = {
    {oLCP, 10, Leaves::TargetDest},        {oMarines, 25, Leaves::Bodies},
    {oUS_dual_aa, 20, Leaves::TargetDest}, {oUS_lightgun, 10, Leaves::TargetDest},
    {oUS_aa, 20, Leaves::TargetDest},
};

// The landing craft and the marines are the player's units: their loss sends the view
// home to the carrier, and the craft's engine falls silent.
bool players_unit(KindRef k) { return k == oLCP || k == oMarines; }

void bullet_create(World& w, Instance& self) {
  if (sound_on(w) && !w.playing(sndPlaneMg) && heard_by_player(w, self)) w.play(sndPlaneMg);
  w.set_timer(self, kFlightTimer, kBulletLife);
}

void bullet_hit(World& w, Instance& bullet, Instance& target) {
  const BulletRow* row = row_for(kBulletTable, &BulletRow::target, target.kind);
  if (!row) return;
  const bool bodies = row->wreck == Leaves::Bodies;
  apply_hit(w, target,
            {.damage = static_cast<double>(row->damage),
             .at = {bullet.x, bullet.y},
             .explosion = bodies ? std::nullopt : std::optional(EffectSize::Small),
             .wreck = bodies ? Wreck::bodies(oMarinesDest, kFallenSpread) : Wreck::target_dest(bullet.depth),
             .players_unit = players_unit(target.kind),
             .engine = target.kind == oLCP ? sndLCP : SoundRef{}});
  w.remove(bullet);
}

// ---- the torpedo and the bomb ----

void torpedo_create(World& w, Instance& self) {
  self[scaling] = kTorpedoDropScale;
  self.xscale = self.yscale = kTorpedoDropScale;
  w.set_timer(self, kRunTimer, kTorpedoLife);
}

void torpedo_frame(World&, Instance& self) {
  if (self.get(scaling) > kTorpedoRunScale + 1e-9) {
    self[scaling] -= kTorpedoFall;
  } else {
    self.speed = kTorpedoSpeed;
    self.direction = self.angle;
  }
  self.xscale = self.yscale = self.get(scaling);
}

void bomb_create(World&, Instance& self) {
  self[scaling] = kBombDropScale;
  self.xscale = self.yscale = kBombDropScale;
}

// The bomb bursts where it lies; the blast keeps the bomb's last scale, and so its
// small reach, though its create handler sets 1.
void bomb_frame(World& w, Instance& self) {
  if (self.get(scaling) > kBombBurstScale + 1e-9) {
    self[scaling] -= kBombFall;
  } else {
    self.speed = 0;
    w.convert(self, oAiExplosion);
  }
  self.xscale = self.yscale = self.get(scaling);
}

// ---- the blast ----

// A blast damages once, and only the first of these it touches; when it touches several
// in one frame, the one highest in this list takes it: the ships, whose hulls bear a hit
// best, before the landing craft and the marines, whom one bomb would cost dear.
struct OnceRow {
  KindRef target;
  int damage;
  Leaves wreck;
  KindRef wreck_kind;
  bool smoke_at_blast;  // the landing craft's smoke and fire show at the blast
};
const OnceRow kOnceTable[] = {
    {oCarrier, 10, Leaves::Ship, oCarrierDest, false}, {oUS_cvl, 10, Leaves::Ship, oUS_cvl_dest, false},
    {oUS_CL, 20, Leaves::Ship, oUS_CL_dest, false},    {oLCP, 50, Leaves::TargetDest, {}, true},
    {oMarines, 50, Leaves::Bodies, {}, false},
};
// Destroyed outright by any blast that touches them, however many.
const KindRef kBlastGuns[] = {oUS_dual_aa, oUS_lightgun, oUS_aa};

void blast_create(World& w, Instance& self) {
  self[hit] = 0;
  self.xscale = self.yscale = 1;
  self.sprite = sExplosion;
  self.frame = 0;
  self.frame_speed = kBlastFrameSpeed;
  w.effect(EffectType::Smoke, EffectSize::Large, self.x, self.y, kBlack);
  if (sound_on(w) && heard_by_player(w, self)) w.play(sndExplosion);
  w.set_timer(self, kBlastTimer, kBlastLife);
}

void darken_deck_guns(World& w, Instance&) {
  w.for_each(oDeckGun, [](Instance& g) { g.blend = kBlack; });
}

Hit once_hit(const OnceRow& row, const Instance& blast, const Instance& target) {
  const Point at = row.smoke_at_blast ? Point{blast.x, blast.y} : Point{target.x, target.y};
  Hit h{.damage = static_cast<double>(row.damage), .at = at};
  switch (row.wreck) {
    case Leaves::Ship:
      h.wreck = Wreck::ship(row.wreck_kind);
      if (row.target == oCarrier) h.on_kill = darken_deck_guns;
      break;
    case Leaves::TargetDest:
      h.wreck = Wreck::target_dest(blast.depth);
      break;
    case Leaves::Bodies:
      h.smoke = h.explosion = std::nullopt;
      h.wreck = Wreck::bodies(oMarinesDest, kFallenSpread);
      break;
  }
  h.players_unit = players_unit(row.target);
  if (row.target == oLCP) h.engine = sndLCP;
  return h;
}

void blast_once(World& w, Instance& blast, Instance& other) {
  if (blast.flag(hit)) return;
  for (const OnceRow& row : kOnceTable) {
    Instance* victim = row.target == other.kind ? &other : w.overlap_at(blast, blast.x, blast.y, row.target);
    if (!victim) continue;
    blast[hit] = 1;
    apply_hit(w, *victim, once_hit(row, blast, *victim));
    return;
  }
}

void blast_gun(World& w, Instance& blast, Instance& gun) {
  apply_hit(w, gun,
            {.outright = true,
             .at = {gun.x, gun.y},
             .smoke = std::nullopt,
             .wreck = Wreck::target_dest(blast.depth)});
}

}  // namespace

void register_zero_ordnance(Registry& reg) {
  KindDef bullet = reg.kind(oAiPlaneBullet)
                       .sprite(sAiPlaneBullet)
                       .on_create(look::with_muzzle_flash<bullet_create>)
                       .on_timer(kFlightTimer, look::falls<>)
                       .on_draw(look::draw_enemy_tracer);
  for (const BulletRow& r : kBulletTable) bullet.on_contact(r.target, bullet_hit);
  reg.kind(oAiTorpedo)
      .sprite(sAiTorpedo)
      .on_create(torpedo_create)
      .on_frame(torpedo_frame)
      .on_timer(kRunTimer, remove_self)
      .on_contact(oIslandTerrain, remove_self_on_contact)
      .on_draw(look::draw_torpedo);
  reg.kind(oAiBomb).sprite(sAiBomb).on_create(bomb_create).on_frame(bomb_frame);
  KindDef blast =
      reg.kind(oAiExplosion).sprite(sExplosion).on_create(blast_create).on_timer(kBlastTimer, remove_self);
  for (const OnceRow& r : kOnceTable) blast.on_contact(r.target, blast_once);
  for (KindRef g : kBlastGuns) blast.on_contact(g, blast_gun);
}

}  // namespace mv
