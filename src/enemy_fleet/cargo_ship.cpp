// SPDX-License-Identifier: GPL-3.0-or-later
// The enemy's cargo ship oCargoShip: a primary target lying at sea with one
// anti-aircraft gun ahead of its bow; and the sinking wrecks of the cargo and landing
// ships, oCargoShipDest and oLandingShipDest, which put out lifeboats.
#include "common/battle_look.h"
#include "common/fields.h"
#include "common/look.h"
#include "common/names.h"
#include "common/rows.h"
#include "enemy_fleet/enemy_fleet.h"
#include "runtime/world.h"

namespace mv {
namespace {

constexpr Color kDarkRed{120, 24, 16};

// oCargoShipDest's timer.
enum CargoShipWreckTimer : int { kLifeboatsTimer = 0 };

constexpr double kCargoShipHp = 100;
constexpr double kGunAhead = 80;  // its AA gun stands ahead of the bow
// A wreck puts out its lifeboats a while after the sinking, up to its most (a uniform
// integer from 0), and fades.
constexpr int kLifeboatsDelay = 90;
struct ShipWreck {
  KindRef kind;
  std::int64_t lifeboats;
};
const ShipWreck kShipWrecks[] = {{oCargoShipDest, 5}, {oLandingShipDest, 8}};
constexpr double kLifeboatSpreadX = 96, kLifeboatSpreadY = 24;
constexpr double kWreckFade = 0.0025;

void cargo_create(World& w, Instance& self) {
  self[hp] = kCargoShipHp;
  self.angle = w.random().real(0, 360);
  const Point at = offset(self.x, self.y, kGunAhead, self.angle);
  Instance* gun = w.spawn(oDD_aa, at.x, at.y, -1);
  self.set_ref(gun1, gun ? gun->id : kNoInstance);
  if (!w.point_free(self.x, self.y)) {
    if (gun) w.remove(*gun);
    w.remove(self);
  }
}

void wreck_create(World& w, Instance& self) {
  self.blend = look::kDarkSmoke;
  w.effect(EffectType::RisingSmoke, EffectSize::Small, self.x, self.y, kDarkRed);
  w.set_timer(self, kLifeboatsTimer, kLifeboatsDelay);
}

void wreck_lifeboats(World& w, Instance& self) {
  const ShipWreck* row = row_for(kShipWrecks, &ShipWreck::kind, self.kind);
  const auto n = w.random().irandom(0, row ? row->lifeboats : 0);
  // y before x, written out: in one call's arguments the compiler would choose.
  for (std::int64_t i = 0; i < n; ++i) {
    const double y = self.y + w.random().real(-kLifeboatSpreadY, kLifeboatSpreadY);
    const double x = self.x + w.random().real(-kLifeboatSpreadX, kLifeboatSpreadX);
    w.spawn(oLifeboatShip, x, y, self.depth);
  }
}

void wreck_frame(World& w, Instance& self) {
  self.alpha -= kWreckFade;
  if (self.alpha <= 1e-9) w.remove(self);
}

}  // namespace

void register_cargo_ship(Registry& reg) {
  reg.kind(oCargoShip)
      .sprite(SpriteRef{"sCargoShip"})
      .groups({oPrimaryTargets})
      .on_create(cargo_create)
      .on_draw([](World& w, Instance& self) {
        w.draw_shadow(self, 2, -2);
        w.draw_self(self);
        look::draw_fires(w, self, kCargoShipHp);
      });
  for (const ShipWreck& r : kShipWrecks)
    reg.kind(r.kind)
        .on_create(wreck_create)
        .on_timer(kLifeboatsTimer, wreck_lifeboats)
        .on_frame(wreck_frame)
        .on_draw([](World& w, Instance& self) {
          w.draw_self(self);
          look::draw_wreck_fires(w, self, std::max(0.0, self.alpha));
        });
}

void register_enemy_fleet(Registry& reg) {
  register_enemy_guns(reg);
  register_cargo_ship(reg);
  register_warships(reg);
  register_landing_ship(reg);
  register_ai_carrier(reg);
}

}  // namespace mv
