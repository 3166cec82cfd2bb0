// SPDX-License-Identifier: GPL-3.0-or-later
// The enemy's surface warships: the battleship oAi_BB, the cruiser oAi_CL, the
// destroyer oDD and the patrol boat oPT, which close on the nearest of the player's
// side's ships carrying their guns at fixed stations on deck; and the sinking wrecks
// oAiBB_dest, oAiCL_dest and oDD_dest (a patrol boat goes down as a destroyer's wreck)
// that put out lifeboats. Torpedo, deck-gun and blast hits are taken by the tables of
// the ordnance and the deck gun, and a sinking goes through sink_ship.
#include <algorithm>
#include <string>
#include <utility>

#include "common/battle_look.h"
#include "common/fields.h"
#include "common/game_sound.h"
#include "common/look.h"
#include "common/names.h"
#include "common/rows.h"
#include "enemy_fleet/enemy_fleet.h"
#include "runtime/world.h"
#include "wrecks/wrecks.h"

namespace mv {
namespace {

// A warship's timer: the next mark of its wake.
enum WarshipTimer : int { kWakeTimer = 0 };
// A wreck's timer: its lifeboats go into the water.
enum WarshipWreckTimer : int { kLifeboatsTimer = 0 };

const Field way{"way"};  // units the ship made good on its last frame

constexpr double kWarshipHp = 100;
// A warship closes on the nearest of the player's side's ships until its hull is this
// near, one unit a frame, and holds there.
constexpr double kCloseTo = 160;
constexpr double kSteamStep = 1;
// Guns ride on deck this much above the hull.
constexpr double kGunDepth = -1;
// A ship under way leaves a wake mark every few frames at its bow, once it makes this
// much way a frame; the marks lie just beneath the hull, as the carrier's do.
constexpr int kWakePeriod = 3;
constexpr double kWakeWay = 0.3;
constexpr double kWakeBeneath = 0.25;
// A wreck puts out its lifeboats a while after the sinking, scattered about it, and
// fades away over 400 frames.
constexpr int kLifeboatsDelay = 90;
constexpr double kWreckFade = 0.0025;
constexpr Color kWreckTint{64, 64, 64};

// The hull table: the guns at their stations (+ ahead of the origin along the heading,
// - astern), the steering's look-ahead and the wake.
struct Hull {
  KindRef kind;
  const char* sprite;
  KindRef guns[4];
  double along[4];
  bool placed_at_spawn;  // the guns go to their stations at once; else on the first frame
  bool two_main_guns;    // makes way on either main gun (gun1 or gun4); else on gun1 alone
  double look_ahead;
  double wake_along, wake_yscale;
};
const Hull kHulls[] = {
    {oAi_BB,
     "sAi_BB",
     {oBB_gun, oTriple_aa, oTriple_aa, oBB_gun},
     {58, 36, -48, -70},
     false,
     true,
     64,
     76,
     0.35},
    {oAi_CL,
     "sAi_CL",
     {oCL_gun, oDual_aa, oDual_aa, oDual_aa},
     {58, 36, -48, -70},
     false,
     false,
     64,
     76,
     0.35},
    {oDD, "sDD", {oDD_gun, oDD_aa, {}, {}}, {28, -54, 0, 0}, true, false, 64, 56, 0.3},
    {oPT, "sPT", {oDD_gun, oDD_aa, {}, {}}, {28, -54, 0, 0}, true, false, 32, 44, 0.25},
};
const Field* const kGunFields[4] = {&gun1, &gun2, &gun3, &gun4};

// The wrecks and the most lifeboats each puts out (a uniform integer from 0).
struct WreckRow {
  KindRef kind;
  std::int64_t lifeboats;
};
const WreckRow kWrecks[] = {{oAiBB_dest, 15}, {oAiCL_dest, 10}, {oDD_dest, 5}};

const Hull* hull_of(KindRef k) { return row_for(kHulls, &Hull::kind, k); }

SteerSettings steering(const Hull& h) {
  // Straight at the goal or not at all: a ship whose way is blocked lies where it is.
  return {.max_turn = 360, .turn_step = 360, .look_ahead = h.look_ahead, .on_spot = false};
}

bool armed(World& w, const Instance& ship, const Hull& h) {
  return w.find(ship.ref(gun1)) || (h.two_main_guns && w.find(ship.ref(gun4)));
}

void place_guns(World& w, const Instance& ship, const Hull& h) {
  for (int i = 0; i < 4; ++i)
    if (Instance* g = w.find(ship.ref(*kGunFields[i]))) {
      const Point at = offset(ship.x, ship.y, h.along[i], ship.angle);
      g->x = at.x;
      g->y = at.y;
    }
}

void warship_create(World& w, Instance& self) {
  const Hull* h = hull_of(self.kind);
  self[hp] = kWarshipHp;
  for (const Field* f : kGunFields) self.set_ref(*f, kNoInstance);
  self[way] = 0;
  // Nothing is launched where the sea is not open: no hull, and no gun left behind.
  if (!h || !w.point_free(self.x, self.y)) {
    w.remove(self);
    return;
  }
  for (int i = 0; i < 4; ++i) {
    if (!h->guns[i]) continue;
    const Point at =
        h->placed_at_spawn ? offset(self.x, self.y, h->along[i], self.angle) : Point{self.x, self.y};
    if (Instance* g = w.spawn(h->guns[i], at.x, at.y, kGunDepth)) self.set_ref(*kGunFields[i], g->id);
  }
  w.set_timer(self, kWakeTimer, kWakePeriod);
}

void warship_frame(World& w, Instance& self) {
  const Hull* h = hull_of(self.kind);
  if (!h) return;
  const double x0 = self.x, y0 = self.y;
  if (const Instance* target = w.nearest(oUS_ships, self.x, self.y);
      target && w.edge_distance(self, oUS_ships) > kCloseTo) {
    if (armed(w, self, *h)) w.navigate(self, target->x, target->y, kSteamStep, steering(*h));
    self.angle = self.direction;
  }
  self[way] = point_distance(x0, y0, self.x, self.y);
  place_guns(w, self, *h);
}

// The bow wave of a ship making way, which the ship then leaves astern as it goes on.
void warship_wake(World& w, Instance& self) {
  w.set_timer(self, kWakeTimer, kWakePeriod);
  const Hull* h = hull_of(self.kind);
  if (!h || self.get(way) < kWakeWay) return;
  const Point at = offset(self.x, self.y, h->wake_along, self.angle);
  if (Instance* wake = w.spawn(oWake, at.x, at.y, self.depth + kWakeBeneath)) {
    wake->angle = self.angle;
    wake->yscale = h->wake_yscale;
  }
}

void wreck_create(World& w, Instance& self) {
  self.blend = kWreckTint;
  self.alpha = 1;
  w.spawn(oLargeSmokeUp, self.x, self.y, self.depth);
  play_call(w, sndDaveyJones);
  w.set_timer(self, kLifeboatsTimer, kLifeboatsDelay);
}

void wreck_lifeboats(World& w, Instance& self) {
  const WreckRow* row = row_for(kWrecks, &WreckRow::kind, self.kind);
  put_out_lifeboats(w, self, row ? row->lifeboats : 0);
}

void wreck_frame(World& w, Instance& self) { fade_wreck(w, self, kWreckFade); }

void warship_draw(World& w, Instance& self) {
  w.draw_shadow(self, 2, -2);
  w.draw_self(self);
  look::draw_fires(w, self, kWarshipHp);
}

}  // namespace

void register_warships(Registry& reg) {
  for (const Hull& h : kHulls) {
    KindDef k = reg.kind(h.kind)
                    .sprite(SpriteRef(h.sprite))
                    .on_create(warship_create)
                    .on_frame(warship_frame)
                    .on_timer(kWakeTimer, warship_wake)
                    .on_draw(warship_draw);
    if (h.kind != oPT) k.groups({oAiWarships});
  }
  // A gunnery range for the developers, reached only with --room rWarships: open sea,
  // and one of each warship half-way between the two places the carrier can start, in
  // sight of either and closing on it from the first frame; a freighter lies beyond
  // them, the battle's one primary target, so that it is not won before they come.
  reg.room({"rWarships",
            3200,
            1800,
            {18, 78, 102},
            [](World& w) {
              w.spawn(oController, 0, 0, 0);
              for (auto [k, y] : {std::pair{oDD, 600.0}, {oAi_BB, 850.0}, {oAi_CL, 1100.0}, {oPT, 1350.0}})
                w.spawn(k, 750, y, 0);
              w.spawn(oCargoShip, 750, 330, 0);
            },
            SpriteRef{"sSea"}});
  // A passage for the developers, reached only with --room rPassage: a long island across
  // the middle of an open sea, a battleship on either side of it, so that whichever edge
  // the carrier starts by one closes straight and the other rounds the island's end; and
  // an empty landing ship by the top edge, steaming out of the battle.
  reg.room({"rPassage",
            3200,
            1800,
            {18, 78, 102},
            [](World& w) {
              w.spawn(oController, 0, 0, 0);
              w.set_global("mission", 0.0);  // bare land, nothing on it to shoot
              for (double y = 760; y <= 1560; y += 90) {
                Instance* p = w.spawn(oIslandTerrain, 1600, y, 1);
                p->frame = 0;
                p->angle = y;
                p->xscale = p->yscale = 1.5;
              }
              w.set_global("mission", 1.0);
              for (double x : {900.0, 2300.0})
                if (Instance* bb = w.spawn(oAi_BB, x, 1100, 0))
                  bb->angle = bb->direction = x < 1600 ? 0 : 180;
              if (Instance* lst = w.spawn(oLandingShip, 1100, 620, 0)) {
                (*lst)[Field{"marines"}] = 0;
                lst->frame = 1;
                lst->angle = lst->direction = 120;
              }
              w.spawn(oCargoShip, 2900, 1600, 0);
            },
            SpriteRef{"sSea"}});
  for (const WreckRow& r : kWrecks)
    reg.kind(r.kind)
        .on_create(wreck_create)
        .on_timer(kLifeboatsTimer, wreck_lifeboats)
        .on_frame(wreck_frame)
        .on_draw(draw_settling_wreck);
}

std::string audit_warships(World& w) {
  // A gun stands at its station within this (a hull's guns are placed after it moves).
  constexpr double kStationSlack = 0.01;
  std::string fault;
  for (const Hull& h : kHulls)
    w.for_each(h.kind, [&](Instance& ship) {
      const std::string name = h.kind.name() + " " + std::to_string(ship.id);
      if (!(ship.get(hp) > 0 && ship.get(hp) <= kWarshipHp))
        fault = name + " is afloat with hp " + std::to_string(ship.get(hp));
      for (int i = 0; i < 4 && fault.empty(); ++i) {
        const Instance* g = w.find(ship.ref(*kGunFields[i]));
        if (!g) continue;
        if (g->kind != h.guns[i]) {
          fault = name + " carries a " + g->kind.name() + " where its " + h.guns[i].name() + " belongs";
          break;
        }
        const Point at = offset(ship.x, ship.y, h.along[i], ship.angle);
        const bool on_station = point_distance(g->x, g->y, at.x, at.y) < kStationSlack;
        const bool not_yet_placed =
            !h.placed_at_spawn && point_distance(g->x, g->y, ship.x, ship.y) < kStationSlack;
        if (!on_station && !not_yet_placed) fault = name + "'s " + g->kind.name() + " stands off its station";
      }
      return fault.empty();
    });
  return fault;
}

}  // namespace mv
