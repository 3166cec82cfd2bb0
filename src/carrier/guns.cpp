// SPDX-License-Identifier: GPL-3.0-or-later
// The carrier's deck gun oDeckGun and its shell oDeckGunBullet with the muzzle flash
// oDeckGunFlash; the anti-aircraft shell of the player's side oCarrierAA_bullet and
// its burst oCarrierFlak; and the hand-worked AA variant oDeckAAGun.
#include "battle_control/refusals.h"
#include "carrier/carrier.h"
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

const SpriteRef sDeckGun{"sDeckGun"};
const SpriteRef sDeckGunBullet{"sDeckGunBullet"};
const SpriteRef sDeckGunFlash{"sDeckGunFlash"};
const SpriteRef sCarrierAA_bullet{"sCarrierAA_bullet"};
const SpriteRef sCarrierFlak{"sCarrierFlak"};

// The one timer of each: oDeckGunBullet's life, oDeckGunFlash's, and the fuse of
// oCarrierAA_bullet.
enum DeckGunBulletTimer : int { kShellLifeTimer = 0 };
enum DeckGunFlashTimer : int { kFlashTimer = 0 };
enum CarrierAaBulletTimer : int { kFuseTimer = 0 };

constexpr int kDeckGunAmmo = 20, kDeckAaGunAmmo = 100;
constexpr double kGunTurnRate = 2;  // degrees a frame
constexpr double kMuzzleAhead = 28;
constexpr double kShellSpeed = 4;
constexpr int kShellLife = 60, kFlashFrames = 10;
// An anti-aircraft shell bursts 15 to 90 frames after it is fired.
constexpr std::int64_t kFuseFrom = 15, kFuseTo = 90;

// The carrier's flak against each enemy aircraft: the odds of a kill when it flies
// into a burst, and the wreck that falls.
struct FlakKill {
  KindRef aircraft;
  int odds;
  KindRef wreck;
};
const FlakKill kFlakKills[] = {
    {oZero, 32, oZeroDest},
    {oG4M, 36, oG4M_dest},
};
// The wreck of an aircraft downed by flak falls at this depth.
constexpr double kFallingWreckDepth = -5;

template <int Ammo>
void gun_create(World&, Instance& self) {
  self[active] = 0;
  self[ammo] = Ammo;
}

void gun_key_held(World& w, Instance& self, Key k) {
  if (w.exists(oPlane) || !self.flag(active)) return;
  if (k == Key::A) self.angle += kGunTurnRate;
  if (k == Key::D) self.angle -= kGunTurnRate;
}

template <bool AntiAircraft>
void gun_key_pressed(World& w, Instance& self, Key k) {
  if (w.exists(oPlane)) {
    if (k == Key::G) refuse(w, Refusal::DeckGunLocked);
    return;
  }
  if (k == Key::G) {
    self[active] = self.flag(active) ? 0 : 1;
    return;
  }
  if (k != Key::Space || !self.flag(active)) return;
  if (self.get(ammo) <= 0) return refuse(w, Refusal::DeckGunEmpty);
  self[ammo] -= 1;
  play_effect(w, sndCannon);
  const Point muzzle = offset(self.x, self.y, kMuzzleAhead, self.angle);
  Instance* shell =
      w.spawn(AntiAircraft ? oCarrierAA_bullet : oDeckGunBullet, muzzle.x, muzzle.y, self.depth);
  if (!shell) return;
  shell->speed = kShellSpeed;
  shell->direction = self.angle;
  if (!AntiAircraft) shell->angle = self.angle;
}

// While manned, the gun shows where it aims: a broken line out to where its shells
// fall (or, for the anti-aircraft gun, burst at the latest), ending in a small ring.
constexpr int kAimDashes = 7;
constexpr double kAimPixels = 1.5, kAimRingPixels = 5, kAimAlpha = 0.7;

template <bool AntiAircraft>
void gun_draw(World& w, Instance& self) {
  w.draw_shadow(self, 1, -1);
  w.draw_self(self);
  if (!self.flag(active) || w.exists(oPlane)) return;
  const double px = std::max(1e-3, w.gfx().view_scale().x);
  const double reach = kShellSpeed * static_cast<double>(AntiAircraft ? kFuseTo : kShellLife);
  const Point from = offset(self.x, self.y, kMuzzleAhead, self.angle);
  const double c = dcos(self.angle), s = -dsin(self.angle), step = reach / kAimDashes;
  for (int k = 0; k < kAimDashes; ++k) {
    const double a = k * step + step * 0.2, b = (k + 1) * step - step * 0.2;
    w.gfx().line(from.x + a * c, from.y + a * s, from.x + b * c, from.y + b * s, kAimPixels / px,
                 look::kYellow, kAimAlpha);
  }
  w.gfx().circle(from.x + reach * c, from.y + reach * s, std::max(6.0, kAimRingPixels / px), look::kYellow,
                 kAimAlpha, true);
}

void shell_create(World& w, Instance& self) {
  w.spawn(oDeckGunFlash, self.x, self.y, self.depth - 1);
  w.effect(EffectType::RisingSmoke, EffectSize::Small, self.x, self.y, look::kDarkSmoke);
  w.set_timer(self, kShellLifeTimer, kShellLife);
}

void aa_shell_create(World& w, Instance& self) {
  w.set_timer(self, kFuseTimer, static_cast<int>(w.random().irandom(kFuseFrom, kFuseTo)));
}

void aa_shell_fuse(World& w, Instance& self) {
  self.speed = 0;
  w.convert(self, oCarrierFlak);
}

void flak_create(World& w, Instance& self) {
  self.sprite = sCarrierFlak;
  self[look::flak_born] = static_cast<double>(w.frame());
  self.angle = w.random().real(0, 360);
  if (sound_on(w) && heard_by_player(w, self)) w.play(sndFlakHit);
  // The burst's own sprite is the puff; a few wisps of dark smoke drift off it.
  w.effect(EffectType::Smoke, EffectSize::Small, self.x, self.y, look::kDarkSmoke);
}

// A burst is spent by the first enemy aircraft that flies into it, and brings it
// down 1 time in `odds`.
void flak_hit(World& w, Instance& self, Instance& aircraft) {
  if (const FlakKill* row = row_for(kFlakKills, &FlakKill::aircraft, aircraft.kind))
    apply_hit(w, aircraft,
              {.outright = true,
               .lands_one_in = row->odds,
               .at = {self.x, self.y},
               .smoke = std::nullopt,
               .wreck = Wreck::aircraft(row->wreck, {aircraft.x, aircraft.y}, kFallingWreckDepth)});
  w.remove(self);
}

// What a deck-gun shell does to each kind it can hit; ships also take the blast that
// the shell raises where it hits.
struct ShellRow {
  KindRef target;
  int damage;
  KindRef wreck;  // for ships; land targets leave an oTargetDest
};
const ShellRow kShellTable[] = {
    {oAiCarrier, 10, oAiCarrierDest},
    {oAi_BB, 5, oAiBB_dest},
    {oAi_CL, 10, oAiCL_dest},
    {oDD, 15, oDD_dest},
    {oPT, 15, oDD_dest},
    {oCargoShip, 15, oCargoShipDest},
    {oLandingShip, 15, oLandingShipDest},
    {oAA_gun, 100, KindRef{}},
    {oAA_dualgun, 100, KindRef{}},
    {oAA_triplegun, 100, KindRef{}},
    {oArmyCamp, 100, KindRef{}},
    {oFuelTank, 100, KindRef{}},
    {oCoastGun, 50, KindRef{}},
    {oTower, 50, KindRef{}},
    {oBunker, 25, KindRef{}},
    {oArmor, 25, KindRef{}},
};

void shell_hit(World& w, Instance& target, Instance& shell) {
  const ShellRow* row = row_for(kShellTable, &ShellRow::target, target.kind);
  if (!row) return;
  if (row->wreck) w.spawn(oExplosion, shell.x, shell.y, target.depth);
  w.remove(shell);
  apply_hit(w, target,
            {.damage = static_cast<double>(row->damage),
             .at = {target.x, target.y},
             .wreck = Wreck::from_table(row->wreck, target.depth)});
}

}  // namespace

void register_carrier_guns(Registry& reg) {
  for (const ShellRow& r : kShellTable) reg.kind(r.target).on_contact(oDeckGunBullet, shell_hit);
  reg.kind(oDeckGun)
      .sprite(sDeckGun)
      .on_create(gun_create<kDeckGunAmmo>)
      .on_key_held(gun_key_held)
      .on_key_pressed(gun_key_pressed<false>)
      .on_draw(gun_draw<false>);
  reg.kind(oDeckAAGun)
      .sprite(sDeckGun)
      .on_create(gun_create<kDeckAaGunAmmo>)
      .on_key_held(gun_key_held)
      .on_key_pressed(gun_key_pressed<true>)
      .on_draw(gun_draw<true>);
  reg.kind(oDeckGunBullet)
      .sprite(sDeckGunBullet)
      .on_create(shell_create)
      .on_timer(kShellLifeTimer, look::falls<EffectSize::Medium>);
  reg.kind(oDeckGunFlash)
      .sprite(sDeckGunFlash)
      .on_create([](World& w, Instance& self) { w.set_timer(self, kFlashTimer, kFlashFrames); })
      .on_timer(kFlashTimer, remove_self);
  reg.kind(oCarrierAA_bullet)
      .sprite(sCarrierAA_bullet)
      .on_create(look::with_muzzle_flash<aa_shell_create>)
      .on_timer(kFuseTimer, aa_shell_fuse)
      .on_draw(look::draw_tracer);
  KindDef flak = reg.kind(oCarrierFlak)
                     .sprite(sCarrierFlak)
                     .stationary()
                     .on_create(flak_create)
                     .on_draw(look::draw_flak_burst);
  for (const FlakKill& r : kFlakKills) flak.on_contact(r.aircraft, flak_hit);
}

}  // namespace mv
