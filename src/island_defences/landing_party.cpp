// SPDX-License-Identifier: GPL-3.0-or-later
// The enemy's landing force, put into the water by its landing ships: the landing craft
// oJapLCP makes for the nearest flag point the player holds (the nearest of all while
// the player holds none), steering round the islands between, and, where it touches an
// island, its troops go ashore as the landing party oAiLcpMarines, which walks on to the
// flag point (taking it back on the way, if it is the player's) and there stands as a
// garrison oAiMarines. A party that walks into the water takes to its craft again.
#include "common/fields.h"
#include "common/names.h"
#include "island_defences/island_defences.h"
#include "runtime/world.h"

namespace mv {
namespace {

const SpriteRef sJapLCP{"sJapLCP"};
const SpriteRef sAiMarines{"sAiMarines"};

// oJapLCP's timers.
enum EnemyCraftTimer : int {
  kBeachTimer = 0,      // is it over an island yet?
  kCraftWakeTimer = 1,  // a wake mark
  kCraftAaTimer = 2,    // its machine gun
};
// oAiLcpMarines'.
enum LandingPartyTimer : int {
  kRifleTimer = 0,     // a volley at marines near by
  kPartyAaTimer = 1,   // the machine gun
  kGarrisonTimer = 2,  // at the flag point yet?
};

constexpr double kStartHp = 100;
// Craft and party make for the nearest flag point at one unit a frame.
constexpr double kPace = 1;
constexpr int kBeachPeriod = 10;
constexpr double kPartyDepth = -2;
// The craft's wake: a mark every 3 frames while it makes 0.3 or more.
constexpr int kWakePeriod = 3;
constexpr double kWakeSpeed = 0.3;
constexpr double kWakeDepth = 0;
// The machine gun fires at the player's aircraft within this edge distance.
constexpr int kAaPeriod = 30;
constexpr double kAaRange = 128;
constexpr double kAaBulletSpeed = 4;
// The riflemen fire at the player's marines and garrisons within this edge distance.
constexpr double kRifleRange = 128;
constexpr std::int64_t kRifleFrom = 30, kRifleTo = 60;
constexpr double kRifleBulletSpeed = 4;
// Within this edge distance of a flag point the party digs in.
constexpr double kDigInAt = 16;
constexpr int kGarrisonPeriod = 30;
constexpr double kWalkAnimation = 0.1;

// Successive parties spread over the flag points the player has taken, rather than
// all digging in on the one nearest their ship.
const Instance* flag_to_take(World& w, const Instance& self) {
  if (const Instance* theirs = w.nearest(oCaptureFlagUS, self.x, self.y)) return theirs;
  return w.nearest(oFlags, self.x, self.y);
}

// Ashore the party walks straight at its flag point.
void make_for_flag(World& w, Instance& self) {
  if (const Instance* flag = flag_to_take(w, self)) {
    w.head_for(self, flag->x, flag->y, kPace);
    self.angle = self.direction;
  } else {
    self.speed = 0;
  }
}

// Afloat the craft steers round the islands between it and its flag point's island,
// then runs straight up the beach nearest the flag.
void craft_frame(World& w, Instance& self) {
  const Instance* flag = flag_to_take(w, self);
  if (!flag) {
    self.speed = 0;
    return;
  }
  const World::Route r = w.route(self, flag->x, flag->y);
  const Point to = r.way == World::Course::Around ? r.to : Point{flag->x, flag->y};
  w.head_for(self, to.x, to.y, kPace);
  self.angle = self.direction;
}

void fire_at(World& w, const Instance& self, KindRef bullet, const Instance& target, double speed) {
  const double aim = point_direction(self.x, self.y, target.x, target.y);
  if (Instance* b = w.spawn(bullet, self.x, self.y, self.depth)) {
    b->direction = aim;
    b->angle = aim;
    b->speed = speed;
  }
}

// The craft's and the party's machine gun.
void fire_aa(World& w, Instance& self, int timer) {
  if (w.exists(oAllied_planes) && w.edge_distance(self, oAllied_planes) < kAaRange)
    if (const Instance* p = w.nearest(oAllied_planes, self.x, self.y))
      fire_at(w, self, oAA_mg, *p, kAaBulletSpeed);
  w.set_timer(self, timer, kAaPeriod);
}

// ---- the landing craft ----

void craft_create(World& w, Instance& self) {
  self.sprite = sJapLCP;
  self.frame = 0;
  self.frame_speed = 0;
  self[hp] = kStartHp;
  w.set_timer(self, kBeachTimer, kBeachPeriod);
  w.set_timer(self, kCraftWakeTimer, kWakePeriod);
  w.set_timer(self, kCraftAaTimer, kAaPeriod);
}

void craft_beach(World& w, Instance& self) {
  if (w.point_test(oIslandTerrain, self.x, self.y)) {
    w.spawn(oAiLcpMarines, self.x, self.y, kPartyDepth);
    w.remove(self);
    return;
  }
  w.set_timer(self, kBeachTimer, kBeachPeriod);
}

void craft_wake(World& w, Instance& self) {
  if (self.speed >= kWakeSpeed || self.speed <= -kWakeSpeed)
    if (Instance* mark = w.spawn(oLCP_wake, self.x, self.y, kWakeDepth)) mark->angle = self.angle;
  w.set_timer(self, kCraftWakeTimer, kWakePeriod);
}

// ---- the landing party ----

void party_create(World& w, Instance& self) {
  self.sprite = sAiMarines;
  self.frame_speed = kWalkAnimation;
  self[hp] = kStartHp;
  w.set_timer(self, kRifleTimer, static_cast<int>(w.random().irandom(kRifleFrom, kRifleTo)));
  w.set_timer(self, kPartyAaTimer, kAaPeriod);
  w.set_timer(self, kGarrisonTimer, kGarrisonPeriod);
}

void party_frame(World& w, Instance& self) {
  make_for_flag(w, self);
  if (!w.point_test(oIslandTerrain, self.x, self.y)) w.convert(self, oJapLCP);
}

void party_rifles(World& w, Instance& self) {
  for (KindRef k : {oMarines, oMarineGarrison}) {
    if (!w.exists(k) || w.edge_distance(self, k) >= kRifleRange) continue;
    if (const Instance* m = w.nearest(k, self.x, self.y)) {
      self.angle = point_direction(self.x, self.y, m->x, m->y);
      fire_at(w, self, oAiMarinesBullet, *m, kRifleBulletSpeed);
    }
  }
  w.set_timer(self, kRifleTimer, static_cast<int>(w.random().irandom(kRifleFrom, kRifleTo)));
}

void party_dig_in(World& w, Instance& self) {
  if (w.edge_distance(self, oFlags) < kDigInAt) {
    self.speed = 0;
    self.frame = 0;
    self.frame_speed = 0;
    w.convert(self, oAiMarines);
    return;
  }
  w.set_timer(self, kGarrisonTimer, kGarrisonPeriod);
}

}  // namespace

void register_landing_party(Registry& reg) {
  reg.kind(oJapLCP)
      .sprite(sJapLCP)
      .on_create(craft_create)
      .on_frame(craft_frame)
      .on_timer(kBeachTimer, craft_beach)
      .on_timer(kCraftWakeTimer, craft_wake)
      .on_timer(kCraftAaTimer, [](World& w, Instance& self) { fire_aa(w, self, kCraftAaTimer); })
      .on_draw(draw_with_shadow<2, -2>);
  reg.kind(oAiLcpMarines)
      .sprite(sAiMarines)
      .on_create(party_create)
      .on_frame(party_frame)
      .on_timer(kRifleTimer, party_rifles)
      .on_timer(kPartyAaTimer, [](World& w, Instance& self) { fire_aa(w, self, kPartyAaTimer); })
      .on_timer(kGarrisonTimer, party_dig_in)
      .on_draw(draw_with_shadow<1, -1>);
}

}  // namespace mv
