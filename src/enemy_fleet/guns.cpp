// SPDX-License-Identifier: GPL-3.0-or-later
// The enemy's guns, which their hulls carry: the main guns oDD_gun, oCL_gun and
// oBB_gun with their shells oBigGunBullet, oCL_bullet and oBB_bullet; the
// anti-aircraft guns oDD_aa, oDual_aa and oTriple_aa; and the anti-aircraft shell
// oAA_bullet with its standing burst oFlak.
#include "battle_control/battle_control.h"
#include "common/battle_look.h"
#include "common/damage.h"
#include "common/fields.h"
#include "common/game_sound.h"
#include "common/look.h"
#include "common/names.h"
#include "common/rows.h"
#include "enemy_fleet/enemy_fleet.h"
#include "runtime/world.h"

namespace mv {
namespace {

// The one timer of each: a gun's next shot, a shell's life, an AA shell's fuse.
enum GunTimer : int { kFireTimer = 0 };
enum ShellTimer : int { kShellLifeTimer = 0 };
enum AaBulletTimer : int { kFuseTimer = 0 };

constexpr int kMainGunPeriod = 60;  // frames between a main gun's chances to fire
constexpr double kAaRange = 256;    // the AA guns fire at aircraft of the player's side within it
constexpr double kShellSpeed = 4;
constexpr double kMainGunMuzzle = 28, kAaGunMuzzle = 24;
// An AA shell bursts 15 to 90 frames after it is fired.
constexpr std::int64_t kFuseFrom = 15, kFuseTo = 90;
// A burst is heard this close to the carrier or the player's plane.
constexpr double kBurstHeardByCarrier = 600, kBurstHeardByPlane = 400;

// A row ties a gun to its shell. Guns look it up by gun and shells by shell, so a shell kind must
// stand in one row only: the shell keeps no note of the gun that fired it.
struct MainGun {
  KindRef gun;
  const char* sprite;
  double range;
  KindRef shell;
  const char* shell_sprite;
  // The shell's flight in frames, which must carry it past the gun's range: at 4 units a frame, 90
  // frames make 360 units against a range of 224.
  int life;
  int carrier_damage, lcp_damage;
};
const MainGun kMainGuns[] = {
    {oDD_gun, "sDD_gun", 224, oBigGunBullet, "sBigGunBullet", 90, 5, 25},
    {oCL_gun, "sCL_gun", 256, oCL_bullet, "sCL_bullet", 115, 10, 50},
    {oBB_gun, "sBB_gun", 304, oBB_bullet, "sBB_bullet", 120, 15, 50},
};

struct AaGun {
  KindRef gun;
  const char* sprite;
  int period;
};
const AaGun kAaGuns[] = {{oDD_aa, "sDD_aa", 30}, {oDual_aa, "sDual_aa", 20}, {oTriple_aa, "sTriple_aa", 10}};

const MainGun* main_gun(KindRef k) { return row_for(kMainGuns, &MainGun::gun, k); }
const MainGun* shell_row(KindRef k) { return row_for(kMainGuns, &MainGun::shell, k); }
// A kind outside the table gets 30 frames, the same as oDD_aa.
int aa_period(KindRef k) {
  const AaGun* g = row_for(kAaGuns, &AaGun::gun, k);
  return g ? g->period : 30;
}

void main_gun_create(World& w, Instance& self) {
  self[hp] = 100;
  w.set_timer(self, kFireTimer, kMainGunPeriod);
}

// The gun turns only while a ship is within its range and otherwise keeps its last angle. The
// range is measured to the edge, but the aim is at the ship's own position.
void main_gun_frame(World& w, Instance& self) {
  const MainGun* g = main_gun(self.kind);
  if (!g) return;
  if (const Instance* ship = w.nearest(oUS_ships, self.x, self.y))
    if (w.edge_distance(self, oUS_ships) < g->range)
      self.angle = point_direction(self.x, self.y, ship->x, ship->y);
}

// The timer is set again before any test, so a gun with no target keeps its clock running. With a
// ship in range it fires at one chance in 6, on average once in 360 frames.
void main_gun_fire(World& w, Instance& self) {
  w.set_timer(self, kFireTimer, kMainGunPeriod);
  const MainGun* g = main_gun(self.kind);
  // The same limit as in main_gun_frame, so a gun fires only at a distance at which it also aims.
  if (!g || !w.exists(oUS_ships) || w.edge_distance(self, oUS_ships) >= g->range) return;
  if (!w.random().one_in(6)) return;
  if (sound_on(w) && heard_by_player(w, self)) w.play(sndCannon);
  const Point at = offset(self.x, self.y, kMainGunMuzzle, self.angle);
  if (Instance* s = w.spawn(g->shell, at.x, at.y, self.depth)) {
    s->speed = kShellSpeed;
    // The heading is fixed at the shot; the shell flies straight and does not follow its target.
    s->direction = s->angle = self.angle;
  }
}

void aa_gun_create(World& w, Instance& self) {
  self[hp] = 100;
  w.set_timer(self, kFireTimer, aa_period(self.kind));
}

// Unlike a main gun, this one follows the nearest aircraft at any distance; the range is tested
// only in aa_gun_fire. The angle set here is also the line of the next shell.
void aa_gun_frame(World& w, Instance& self) {
  if (const Instance* p = w.nearest(oAllied_planes, self.x, self.y))
    self.angle = point_direction(self.x, self.y, p->x, p->y);
}

// No chance is drawn here: with an aircraft in range, each run of the timer fires a shell, so
// oTriple_aa fires three for one of oDD_aa.
void aa_gun_fire(World& w, Instance& self) {
  w.set_timer(self, kFireTimer, aa_period(self.kind));
  if (!w.exists(oAllied_planes) || w.edge_distance(self, oAllied_planes) >= kAaRange) return;
  fire_aa_shell(w, self);
}

// The life comes from the shell's own kind, or 90 frames if no row has it.
void shell_create(World& w, Instance& self) {
  w.spawn(oDeckGunFlash, self.x, self.y, self.depth - 1);
  w.effect(EffectType::RisingSmoke, EffectSize::Small, self.x, self.y, look::kDarkSmoke);
  const MainGun* g = shell_row(self.kind);
  w.set_timer(self, kShellLifeTimer, g ? g->life : 90);
}

void shell_hits_carrier(World& w, Instance& shell, Instance& cv) {
  const MainGun* g = shell_row(shell.kind);
  apply_hit(w, cv,
            {.damage = static_cast<double>(g ? g->carrier_damage : 5),
             .at = {shell.x, shell.y},
             .smoke = EffectSize::Large,
             .explosion = EffectSize::Large,
             .wreck = Wreck::ship(oCarrierDest),
             .defeat_in = kShellfireDefeatDelay});
  // The shell goes last, since the hit above reads its kind and position.
  w.remove(shell);
}

// The wreck takes the shell's depth, not the craft's, so the shell must still be there when the
// hit is made.
void shell_hits_landing_craft(World& w, Instance& shell, Instance& craft) {
  const MainGun* g = shell_row(shell.kind);
  apply_hit(w, craft,
            {.damage = static_cast<double>(g ? g->lcp_damage : 25),
             .at = {shell.x, shell.y},
             .wreck = Wreck::target_dest(shell.depth),
             .players_unit = true,
             .engine = sndLCP});
  w.remove(shell);
}

void flak_create(World& w, Instance& self) {
  self.sprite = SpriteRef{"sFlak"};
  self[look::flak_born] = static_cast<double>(w.frame());
  self.angle = w.random().real(0, 360);
  // Either distance is enough: a burst 500 from the carrier and 450 from the plane is heard, one
  // at 650 and 450 is not.
  if (sound_on(w) && (w.edge_distance(self, oCarrier) < kBurstHeardByCarrier ||
                      w.edge_distance(self, oPlane) < kBurstHeardByPlane))
    w.play(sndFlakHit);
  // The call comes at one burst in 55 and never over itself.
  if (chatter_on(w) && w.random().one_in(55) && !w.playing(sndWatchFlak)) w.play(sndWatchFlak);
  // The burst's own sprite is the puff; a few wisps of dark smoke drift off it.
  w.effect(EffectType::Smoke, EffectSize::Small, self.x, self.y, look::kDarkSmoke);
}

}  // namespace

// Neither range nor timer is looked at here; the caller must have done both and have turned the
// gun, since its angle sets the muzzle point and the shell's course.
void fire_aa_shell(World& w, Instance& gun) {
  if (sound_on(w) && heard_by_player(w, gun)) w.play(sndFlak);
  const Point at = offset(gun.x, gun.y, kAaGunMuzzle, gun.angle);
  if (Instance* s = w.spawn(oAA_bullet, at.x, at.y, gun.depth)) {
    s->speed = kShellSpeed;
    s->direction = gun.angle;
  }
}

void register_enemy_guns(Registry& reg) {
  // Each row registers both the gun and its shell, so a new row in the table needs no further code
  // here.
  for (const MainGun& g : kMainGuns) {
    reg.kind(g.gun)
        .sprite(SpriteRef(g.sprite))
        .on_create(main_gun_create)
        .on_frame(main_gun_frame)
        .on_timer(kFireTimer, main_gun_fire)
        .on_draw(draw_with_shadow<2, -2>);
    reg.kind(g.shell)
        .sprite(SpriteRef(g.shell_sprite))
        .on_create(shell_create)
        .on_timer(kShellLifeTimer, look::falls<EffectSize::Medium>)
        .on_contact(oCarrier, shell_hits_carrier)
        .on_contact(oLCP, shell_hits_landing_craft);
  }
  for (const AaGun& g : kAaGuns)
    reg.kind(g.gun)
        .sprite(SpriteRef(g.sprite))
        .on_create(aa_gun_create)
        .on_frame(aa_gun_frame)
        .on_timer(kFireTimer, aa_gun_fire)
        .on_draw(draw_with_shadow<1, -1>);
  reg.kind(oAA_bullet)
      .sprite(SpriteRef{"sAA_bullet"})
      .on_create([](World& w, Instance& self) {
        // At 4 units a frame the shell bursts 60 to 360 units along its course, whether or not it
        // has reached an aircraft.
        w.set_timer(self, kFuseTimer, static_cast<int>(w.random().irandom(kFuseFrom, kFuseTo)));
        look::muzzle_flash(w, self.x, self.y, EffectSize::Small);
      })
      .on_timer(kFuseTimer, [](World& w, Instance& self) {
        // The same instance becomes the burst, so it is stopped first and the flak stands where
        // the fuse ran out.
        self.speed = 0;
        w.convert(self, oFlak);
      });
  reg.kind(oFlak)
      .sprite(SpriteRef{"sFlak"})
      .stationary()
      .on_create(flak_create)
      .on_draw(look::draw_flak_burst);
}

}  // namespace mv
