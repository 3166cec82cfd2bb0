// SPDX-License-Identifier: GPL-3.0-or-later
// What destruction leaves behind: the generic wreck oTargetDest under its smoke, the
// smoke plume oLargeSmokeUp, ships' lifeboats oLifeboatShip, airmen's rafts oLifeboat,
// and floating debris oFloatingCrate. None of them changes the battle.
#include "wrecks/wrecks.h"

#include <algorithm>

#include "common/battle_look.h"
#include "common/fields.h"
#include "common/look.h"
#include "common/names.h"
#include "runtime/world.h"

namespace mv {
namespace {

const Field sink{"sink"};
const SpriteRef sLifeboats[3] = {SpriteRef{"sLifeboat1"}, SpriteRef{"sLifeboat2"}, SpriteRef{"sLifeboat3"}};
const SpriteRef sRaft{"sRaft"};
const SpriteRef sCrate{"sFloatingCrate"};

// oTargetDest's and oLargeSmokeUp's timers: the next puff of smoke, and the end.
enum SmokingTimer : int { kPuffTimer = 0, kEndTimer = 1 };
constexpr double kWreckLife = 300;  // frames an oTargetDest lies
// oLifeboat's: the raft starts to sink. oLifeboatShip's: the boat is gone.
enum LifeboatTimer : int { kSinkTimer = 0 };
enum LifeboatShipTimer : int { kGoneTimer = 0 };

void spawn_plume(World& w, const Instance& at) {
  w.spawn(oLargeSmokeUp, at.x + w.random().real(-4, 4), at.y, at.depth);
}

// Lifeboats and rafts are taken up by ships and beached on islands.
void picked_up(KindDef k) {
  for (KindRef by : {oCarrier, oAiCarrier, oAi_BB, oAi_CL, oDD, oIslandTerrain})
    k.on_contact(by, remove_self_on_contact);
}

}  // namespace

Instance* leave_wreck(World& w, Instance& destroyed, double spawner_depth) {
  Instance* d = w.spawn(oTargetDest, destroyed.x, destroyed.y, spawner_depth - 1);
  if (d) {
    d->sprite = destroyed.sprite;
    if (destroyed.kind == oFuelTank) d->frame = destroyed.frame;
  }
  w.remove(destroyed);
  return d;
}

void sink_ship(World& w, Instance& ship, KindRef wreck) {
  for (const Field* g : {&gun1, &gun2, &gun3, &gun4})
    if (Instance* gun = w.find(ship.ref(*g))) w.remove(*gun);
  // The player's carrier and a cargo ship go down where they lie, as their own wrecks:
  // the views that follow the carrier stay on its wreck.
  if (ship.kind == oCarrier || ship.kind == oCargoShip) {
    w.convert(ship, wreck);
    return;
  }
  if (Instance* d = w.spawn(wreck, ship.x, ship.y, ship.depth)) {
    d->sprite = ship.sprite;
    d->angle = ship.angle;
    d->frame = ship.frame;  // a landing ship goes down laden or empty
  }
  w.remove(ship);
}

void register_wrecks(Registry& reg) {
  reg.kind(oTargetDest)
      .on_create([](World& w, Instance& self) {
        self.blend = look::kDarkSmoke;
        self.angle = 0;
        spawn_plume(w, self);
        w.set_timer(self, kPuffTimer, static_cast<int>(w.random().irandom(5, 15)));
        w.set_timer(self, kEndTimer, static_cast<int>(kWreckLife));
      })
      .on_timer(kPuffTimer,
                [](World& w, Instance& self) {
                  spawn_plume(w, self);
                  w.set_timer(self, kPuffTimer, static_cast<int>(w.random().irandom(5, 15)));
                })
      .on_timer(kEndTimer, remove_self)
      .on_draw([](World& w, Instance& self) {
        // It burns down over its life.
        w.draw_self(self);
        look::draw_wreck_fires(w, self, std::max(0, self.timers[kEndTimer]) / kWreckLife);
      });
  reg.kind(oLargeSmokeUp)
      .on_create([](World& w, Instance& self) {
        w.set_timer(self, kPuffTimer, static_cast<int>(w.random().irandom(1, 15)));
        w.set_timer(self, kEndTimer, 300);
      })
      .on_timer(kPuffTimer,
                [](World& w, Instance& self) {
                  // Where the puff rises and how it looks are the battle's own draws.
                  const double x = self.x + w.random().real(-6, 6), y = self.y + w.random().real(-6, 6);
                  const EffectSize size = w.random().pick({EffectSize::Small, EffectSize::Medium});
                  const Color c = w.random().pick({look::kSmoke, look::kDarkSmoke, kBlack});
                  w.effect(EffectType::RisingSmoke, size, x, y, c);
                  w.set_timer(self, kPuffTimer, static_cast<int>(w.random().irandom(1, 15)));
                })
      .on_timer(kEndTimer, remove_self);
  picked_up(reg.kind(oLifeboat)
                .sprite(sRaft)
                .stationary()
                .on_create([](World& w, Instance& self) {
                  self[sink] = 0;
                  w.set_timer(self, kSinkTimer, 240);
                })
                .on_timer(kSinkTimer, [](World&, Instance& self) { self[sink] = 1; })
                .on_frame([](World& w, Instance& self) {
                  if (!self.flag(sink)) return;
                  self.alpha -= 0.005;
                  if (self.alpha <= 1e-9) w.remove(self);
                }));
  picked_up(reg.kind(oLifeboatShip)
                .stationary()
                .on_create([](World& w, Instance& self) {
                  self.sprite = w.random().pick({sLifeboats[0], sLifeboats[1], sLifeboats[2]});
                  w.set_timer(self, kGoneTimer, 300);
                })
                .on_timer(kGoneTimer, remove_self));
  reg.kind(oFloatingCrate).sprite(sCrate).stationary().on_create([](World& w, Instance& self) {
    self.angle = w.random().real(0, 360);
  });
}

void put_out_lifeboats(World& w, const Instance& wreck, std::int64_t most) {
  constexpr double kSpreadX = 96, kSpreadY = 24;
  const auto n = w.random().irandom(0, most);
  // x before y, written out: in one call's arguments the compiler would choose.
  for (std::int64_t i = 0; i < n; ++i) {
    const double x = wreck.x + w.random().real(-kSpreadX, kSpreadX);
    const double y = wreck.y + w.random().real(-kSpreadY, kSpreadY);
    w.spawn(oLifeboatShip, x, y, wreck.depth);
  }
}

void fade_wreck(World& w, Instance& wreck, double step) {
  wreck.alpha -= step;
  if (wreck.alpha <= 1e-9) w.remove(wreck);
}

void draw_settling_wreck(World& w, Instance& wreck) {
  const double settle = 0.85 + 0.15 * std::max(0.0, wreck.alpha);
  const double xs = wreck.xscale, ys = wreck.yscale;
  wreck.xscale = xs * settle;
  wreck.yscale = ys * settle;
  w.draw_self(wreck);
  look::draw_wreck_fires(w, wreck, std::max(0.0, wreck.alpha));
  wreck.xscale = xs;
  wreck.yscale = ys;
}

}  // namespace mv
