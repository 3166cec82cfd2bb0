// SPDX-License-Identifier: GPL-3.0-or-later
// The flag points of the battle: the spawner oAiMarineSpawn that sets each one up with its
// guard of enemy marines, the enemy-held flag oCaptureFlag and the player-held flag
// oCaptureFlagUS. A flag point is one instance that changes kind as it changes hands.
#include <span>

#include "battle_control/battle_control.h"
#include "battle_control/results.h"
#include "common/game_sound.h"
#include "common/names.h"
#include "island_defences/island_defences.h"
#include "landing_force/landing_force.h"
#include "runtime/world.h"

namespace mv {
namespace {

const SpriteRef sCaptureFlag{"sCaptureFlag"};

// The one timer of each side's flag: its next check for the other side's units.
enum CaptureFlagTimer : int { kCaptureTimer = 0 };
enum CaptureFlagUSTimer : int { kRecaptureTimer = 0 };

constexpr int kCheckPeriod = 30;
// The sprite's frames: the enemy's flag and the player's.
constexpr double kEnemyFrame = 0, kPlayerFrame = 1;
// Flags stand above the marines and land targets about them.
constexpr double kFlagDepth = -4;
constexpr double kGuardDepth = -2;
// The guard: one to four enemy marines within this distance of the flag.
constexpr std::int64_t kMinGuard = 1, kMaxGuard = 4;
constexpr double kGuardSpread = 64;

// The player's units that take a flag point, and the enemy's that take it back, in the
// order each check looks for them.
const KindRef kCapturers[] = {oMarines, oMarineGarrison};
const KindRef kRecapturers[] = {oAiLcpMarines, oAiMarines};
// What a new enemy flag may not share its spot with.
const KindRef kNotUnderAFlag[] = {oPrimaryTargets, oSandbags, oCaptureFlag};

bool in_capture_range(World& w, const Instance& flag, std::span<const KindRef> units) {
  for (KindRef k : units)
    if (w.edge_distance(flag, k) < kCaptureRange) return true;
  return false;
}

// On the spot of a new enemy flag the flag stays and what lay there gives way: a flag
// point is the battle's objective and keeps its guard about it, and a flag taken back
// must not vanish from the map. What gives way goes whole (an AA gun with its sandbags,
// a coast gun with its mount) and leaves nothing. A cargo ship passing close inshore as
// a flag is taken back only passes: it keeps its way.
void clear_the_spot(World& w, Instance& flag) {
  for (KindRef k : kNotUnderAFlag)
    for (Instance* p : w.overlapping(flag, k))
      if (p->kind != oCargoShip && !p->removed()) remove_installation(w, *p);
}

// ---- the spawner ----

void spawner_create(World& w, Instance& self) {
  w.spawn(oCaptureFlag, self.x, self.y, kFlagDepth);
  const std::int64_t guard = w.random().irandom(kMinGuard, kMaxGuard);
  for (std::int64_t i = 0; i < guard; ++i) {
    const double d = w.random().real(0, kGuardSpread);
    const double a = w.random().real(0, 360);
    const Point at = offset(self.x, self.y, d, a);
    w.spawn(oAiMarines, at.x, at.y, kGuardDepth);
  }
}

// ---- the enemy's flag ----

void enemy_flag_create(World& w, Instance& self) {
  self.frame = kEnemyFrame;
  self.speed = 0;
  clear_the_spot(w, self);
  w.set_timer(self, kCaptureTimer, kCheckPeriod);
}

void capture_check(World& w, Instance& self) {
  if (in_capture_range(w, self, kCapturers)) {
    play_effect(w, sndFlagCapture);
    tally(w, Tally::FlagsTaken);
    w.convert(self, oCaptureFlagUS);
    return;
  }
  w.set_timer(self, kCaptureTimer, kCheckPeriod);
}

// ---- the player's flag ----

void player_flag_create(World& w, Instance& self) {
  self.frame = kPlayerFrame;
  self.speed = 0;
  w.set_timer(self, kRecaptureTimer, kCheckPeriod);
}

void recapture_check(World& w, Instance& self) {
  if (in_capture_range(w, self, kRecapturers)) {
    tally(w, Tally::FlagsLost);
    w.convert(self, oCaptureFlag);
    // Only while no other alert shows; a recapture plays no sound.
    raise_alert(w, oRecaptureFlag);
    return;
  }
  w.set_timer(self, kRecaptureTimer, kCheckPeriod);
}

}  // namespace

void register_flags(Registry& reg) {
  reg.kind(oAiMarineSpawn).on_create(spawner_create);
  reg.kind(oCaptureFlag)
      .sprite(sCaptureFlag)
      .groups({oFlags})
      .stationary()
      .on_create(enemy_flag_create)
      .on_timer(kCaptureTimer, capture_check)
      .on_draw(draw_with_shadow<1, -1>);
  reg.kind(oCaptureFlagUS)
      .sprite(sCaptureFlag)
      .groups({oFlags})
      .stationary()
      .on_create(player_flag_create)
      .on_timer(kRecaptureTimer, recapture_check)
      .on_draw(draw_with_shadow<1, -1>);
}

}  // namespace mv
