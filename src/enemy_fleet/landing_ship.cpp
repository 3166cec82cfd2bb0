// SPDX-License-Identifier: GPL-3.0-or-later
// The enemy's landing ship oLandingShip: it comes in from beyond the room's edge, sails
// for the nearest flag point the player holds (the nearest of all while the player holds
// none) that it can come within launching range of, and, once near it, puts its six
// landing craft oJapLCP into the water one after another, carrying one anti-aircraft gun
// astern; empty, it steams out of the battle by the nearest edge. Torpedo, deck-gun and
// blast hits are taken by the tables of the ordnance and the deck gun; it sinks into
// oLandingShipDest, laden or empty as it was.
#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "battle_control/battle_control.h"
#include "battle_map/battle_map.h"
#include "common/battle_look.h"
#include "common/fields.h"
#include "common/names.h"
#include "enemy_fleet/enemy_fleet.h"
#include "runtime/ini.h"
#include "runtime/world.h"

namespace mv {
namespace {

const Field marines{"marines"};
const Field landed{"landed"};
const Field bound_for{"bound_for"};  // the flag point it sails for
const SpriteRef sLandingShip{"sLandingShip"};

// oLandingShip's timers: the wait after a launch is over; the next look for a launch.
enum LandingShipTimer : int { kReloadTimer = 0, kLaunchTimer = 1 };

constexpr double kLandingShipHp = 100;
constexpr int kCraftAboard = 6;
// The sprite's frames: craft aboard, and the empty ship.
constexpr double kLadenFrame = 0, kEmptyFrame = 1;
// Its AA gun stands astern of the origin, one depth above the hull.
constexpr double kGunAstern = 68;
constexpr double kGunDepth = -1;
// It closes on the nearest flag point one unit a frame until its hull is this near.
constexpr double kCloseTo = 160;
constexpr double kSteamStep = 1;
constexpr SteerSettings kSteering{.max_turn = 360, .turn_step = 360, .look_ahead = 64, .on_spot = false};
// Within this edge distance of a flag point a craft goes into the water ahead of the
// bow every 60-frame look, with a 450-frame wait after each.
constexpr double kLaunchRange = 400;
constexpr int kLaunchPeriod = 60;
constexpr int kReloadFrames = 450;
constexpr double kCraftAhead = 192;
// Empty, it makes for a point this far beyond the nearest room edge, and is gone once
// its hull lies wholly outside the room.
constexpr double kHomeBeyond = 400;

void place_gun(World& w, const Instance& ship) {
  if (Instance* g = w.find(ship.ref(gun1))) {
    const Point at = offset(ship.x, ship.y, -kGunAstern, ship.angle);
    g->x = at.x;
    g->y = at.y;
  }
}

void ship_create(World& w, Instance& self) {
  self.sprite = sLandingShip;
  self[hp] = kLandingShipHp;
  self[marines] = kCraftAboard;
  self[landed] = 0;
  self.angle = w.random().real(0, 360);
  self.frame = kLadenFrame;
  self.frame_speed = 0;
  Instance* gun = w.spawn(oTriple_aa, self.x, self.y, kGunDepth);
  self.set_ref(gun1, gun ? gun->id : kNoInstance);
  // Nothing comes in where the sea is not open: no hull, and no gun left behind.
  if (!w.point_free(self.x, self.y)) {
    if (gun) w.remove(*gun);
    w.remove(self);
    return;
  }
  raise_alert(w, oLST_enters);
  w.set_timer(self, kLaunchTimer, kLaunchPeriod);
}

// A flag point is within reach when the ship's own water comes within launching range
// of it (a flag deep inland, or across a lagoon, may be beyond it).
bool within_reach(World& w, const Instance& ship, const Instance& flag) {
  return w.nearest_water(ship, flag.x, flag.y) <= kLaunchRange + w.reach(ship);
}

// The nearest of `flags` within reach, asking the chart only of the nearest ones until
// one is (it is the nearest, mostly).
const Instance* nearest_within_reach(World& w, const Instance& ship, KindRef flags) {
  std::array<InstanceId, 16> beyond{};
  std::size_t n_beyond = 0;
  for (;;) {
    const Instance* best = nullptr;
    double best_d = 0;
    w.for_each(flags, [&](Instance& f) {
      if (std::find(beyond.begin(), beyond.begin() + static_cast<std::ptrdiff_t>(n_beyond), f.id) !=
          beyond.begin() + static_cast<std::ptrdiff_t>(n_beyond))
        return;
      const double d = point_distance(ship.x, ship.y, f.x, f.y);
      if (!best || d < best_d) {
        best = &f;
        best_d = d;
      }
    });
    if (!best || within_reach(w, ship, *best)) return best;
    if (n_beyond == beyond.size()) return nullptr;
    beyond[n_beyond++] = best->id;
  }
}

// The player's flag points first, so that its parties retake what the player holds;
// then any in reach; failing all, the nearest, as near as its water goes.
void choose_flag(World& w, Instance& self) {
  const Instance* flag = nearest_within_reach(w, self, oCaptureFlagUS);
  if (!flag) flag = nearest_within_reach(w, self, oFlags);
  if (!flag) flag = w.nearest(oFlags, self.x, self.y);
  self.set_ref(bound_for, flag ? flag->id : kNoInstance);
}

// The nearest point beyond the room's edges.
Point way_home(const World& w, const Instance& ship) {
  const double rw = w.room_width(), rh = w.room_height();
  const double to_edge[4] = {ship.x, rw - ship.x, ship.y, rh - ship.y};
  const int edge =
      static_cast<int>(std::min_element(std::begin(to_edge), std::end(to_edge)) - std::begin(to_edge));
  switch (edge) {
    case 0:
      return {-kHomeBeyond, ship.y};
    case 1:
      return {rw + kHomeBeyond, ship.y};
    case 2:
      return {ship.x, -kHomeBeyond};
    default:
      return {ship.x, rh + kHomeBeyond};
  }
}

// Empty, the ship steams home and is gone once wholly outside the room, its gun with it.
bool steam_home(World& w, Instance& self) {
  const Rect room{0, 0, w.room_width(), w.room_height()};
  if (!w.bbox(self).overlaps(room)) {
    if (Instance* g = w.find(self.ref(gun1))) w.remove(*g);
    w.remove(self);
    return false;
  }
  const Point home = way_home(w, self);
  w.navigate(self, home.x, home.y, kSteamStep, kSteering);
  self.angle = self.direction;
  return true;
}

// The ship keeps sailing while it launches, until it lies close by the flag point.
void ship_frame(World& w, Instance& self) {
  if (self.get(marines) <= 0) {
    if (steam_home(w, self)) place_gun(w, self);
    return;
  }
  const Instance* flag = w.find(self.ref(bound_for));
  if (!flag || !w.registry().is_a(flag->kind, oFlags)) {
    choose_flag(w, self);
    flag = w.find(self.ref(bound_for));
  }
  if (flag && rect_distance(w.bbox(self), w.bbox(*flag)) > kCloseTo) {
    w.navigate(self, flag->x, flag->y, kSteamStep, kSteering);
    self.angle = self.direction;
  }
  place_gun(w, self);
}

void launch(World& w, Instance& self) {
  // A flag taken or lost since changes the choice.
  if (self.get(marines) > 0) choose_flag(w, self);
  if (w.edge_distance(self, oFlags) <= kLaunchRange && !self.flag(landed) && self.get(marines) > 0) {
    self[landed] = 1;
    self[marines] -= 1;
    const Point bow = offset(self.x, self.y, kCraftAhead, self.angle);
    w.spawn(oJapLCP, bow.x, bow.y, self.depth);
    if (self.get(marines) > 0) w.set_timer(self, kReloadTimer, kReloadFrames);
  }
  if (self.get(marines) <= 0) self.frame = kEmptyFrame;
  w.set_timer(self, kLaunchTimer, kLaunchPeriod);
}

void reloaded(World&, Instance& self) {
  if (self.get(marines) > 0) self[landed] = 0;
}

}  // namespace

void register_landing_ship(Registry& reg) {
  reg.kind(oLandingShip)
      .sprite(sLandingShip)
      .on_create(ship_create)
      .on_frame(ship_frame)
      .on_timer(kLaunchTimer, launch)
      .on_timer(kReloadTimer, reloaded)
      .on_draw(look::draw_burning<2, -2, static_cast<int>(kLandingShipHp)>);
  reg.kind(oLandingShipDest).sprite(sLandingShip);
  // A landing range for the developers, reached only with --room rLandingRange: the
  // small map's sea with three islands at fixed places (their flag points, the cargo
  // ships and the clouds come from the map creator, which sends no reinforcements
  // here), a landing ship in sight of the carrier's place by the left edge and
  // bound for the island ahead of it, whose flag points the player holds, unguarded, for
  // the landing parties to take back, and a raid of two bombers coming in over that
  // edge; the sky is cleared of clouds, so that all of it can be watched.
  reg.room({"rLandingRange", 3200, 2400, Color{18, 78, 102},
            [](World& w) {
              w.spawn(oController, 0, 0, 0);
              for (auto [x, y] : {std::pair{1000.0, 1250.0}, {2300.0, 1900.0}, {1900.0, 500.0}})
                w.spawn(oIsland, x, y, 0);
              if (Instance* mc = w.spawn(oMapCreator, 0, 0, 0)) hold_reinforcements(*mc);
              for (Instance* c : w.all_of(oCloud)) w.remove(*c);
              // The island ahead is the player's already: its flags, without their guards.
              for (Instance* f : w.all_of(oCaptureFlag))
                if (point_distance(f->x, f->y, 1000, 1250) < 600) w.convert(*f, oCaptureFlagUS);
              for (Instance* g : w.all_of(oAiMarines))
                if (point_distance(g->x, g->y, 1000, 1250) < 700) w.remove(*g);
              w.spawn(oLandingShip, 300, 1310, 0);
              for (double y : {1000.0, 1400.0}) w.spawn(oG4M, -256, y, -5);
            },
            SpriteRef{"sSea"}});
}

std::string audit_landing_ships(World& w) {
  constexpr double kStationSlack = 0.01;
  std::string fault;
  w.for_each(oLandingShip, [&](Instance& ship) {
    const std::string name = "oLandingShip " + std::to_string(ship.id);
    const double aboard = ship.get(marines);
    if (!(ship.get(hp) > 0 && ship.get(hp) <= kLandingShipHp))
      fault = name + " is afloat with hp " + format_real(ship.get(hp));
    else if (aboard < 0 || aboard > kCraftAboard)
      fault = name + " has " + format_real(aboard) + " craft aboard";
    else if ((aboard == 0) != (ship.frame == kEmptyFrame))
      fault = name + " shows frame " + format_real(ship.frame) + " with " + format_real(aboard) + " aboard";
    if (const Instance* g = w.find(ship.ref(gun1)); g && fault.empty()) {
      const Point at = offset(ship.x, ship.y, -kGunAstern, ship.angle);
      if (point_distance(g->x, g->y, at.x, at.y) > kStationSlack &&
          point_distance(g->x, g->y, ship.x, ship.y) > kStationSlack)
        fault = name + "'s gun stands off its station";
    }
    return fault.empty();
  });
  return fault;
}

}  // namespace mv
