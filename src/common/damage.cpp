// SPDX-License-Identifier: GPL-3.0-or-later
// The one rule by which anything in the battle is hurt, killed and wrecked.
#include "common/damage.h"

#include "battle_control/battle_control.h"
#include "battle_control/results.h"
#include "common/battle_look.h"
#include "common/fields.h"
#include "common/look.h"
#include "runtime/world.h"
#include "wrecks/wrecks.h"

namespace mv {
namespace {

void leave(World& w, Instance& victim, const Wreck& wreck) {
  switch (wreck.rule) {
    case Wreck::Rule::Nothing:
      w.remove(victim);
      break;
    case Wreck::Rule::TargetDest:
      leave_wreck(w, victim, wreck.depth);
      break;
    case Wreck::Rule::Ship:
      sink_ship(w, victim, wreck.kind);
      break;
    case Wreck::Rule::Aircraft:
      w.spawn(wreck.kind, wreck.at.x, wreck.at.y, wreck.depth);
      w.remove(victim);
      break;
    case Wreck::Rule::Bodies:
      for (int i = 0; i < kFallenPerSquad; ++i) {
        // The y offset is drawn before the x offset: the order the battle has always
        // drawn them in, whatever the compiler.
        const double dy = w.random().real(-wreck.spread, wreck.spread);
        const double dx = w.random().real(-wreck.spread, wreck.spread);
        w.spawn(wreck.kind, victim.x + dx, victim.y + dy, victim.depth);
      }
      w.remove(victim);
      break;
  }
}

}  // namespace

HitOutcome apply_hit(World& w, Instance& target, const Hit& hit) {
  if (target.removed()) return HitOutcome::Nothing;
  if (hit.cloud_cover && w.point_test(oCloud, target.x, target.y) && w.random().one_in(kCloudEscapeOdds))
    return HitOutcome::Escaped;
  if (hit.smoke) w.effect(EffectType::Smoke, *hit.smoke, hit.at.x, hit.at.y, look::kSmoke);
  // A spark where it strikes, so that a hit is seen at every zoom.
  if (hit.smoke) look::spark(w, hit.at.x, hit.at.y);
  if (hit.lands_one_in > 1 && !w.random().one_in(hit.lands_one_in)) return HitOutcome::Missed;
  if (hit.outright) {
    target[hp] = 0;
  } else {
    const bool drawn = hit.damage_to > hit.damage;
    target[hp] -= drawn ? static_cast<double>(w.random().irandom(static_cast<std::int64_t>(hit.damage),
                                                                 static_cast<std::int64_t>(hit.damage_to)))
                        : hit.damage;
    if (target.get(hp) > 0) return HitOutcome::Hurt;
    target[hp] = 0;
  }
  if (hit.explosion) w.effect(EffectType::Explosion, *hit.explosion, hit.at.x, hit.at.y, look::kFire);
  // What blows up shows a blast its own size, over the kill explosion.
  if (hit.explosion && hit.wreck.rule != Wreck::Rule::Bodies) look::blow_up(w, target);
  if (hit.on_kill) hit.on_kill(w, target);
  count_kill(w, target);
  leave(w, target, hit.wreck);
  if (hit.players_unit) {
    if (hit.engine) w.stop(hit.engine);
    return_camera_to_carrier(w);
  }
  if (hit.defeat_in > 0) set_defeat_timer(w, hit.defeat_in);
  return HitOutcome::Killed;
}

}  // namespace mv
