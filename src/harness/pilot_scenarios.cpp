// SPDX-License-Identifier: GPL-3.0-or-later
// The autopilot in a scenario: the plane armed and sent at what the scenario's goal
// asks for (the convoy's cargo ships, the enemy carrier, the bombers of a raid), where
// an ordinary battle would send it at the nearest primary target.
#include "common/fields.h"
#include "common/names.h"
#include "harness/pilots.h"
#include "runtime/world.h"
#include "scenarios/scenarios.h"

namespace mv {

Instance* Autopilot::scenario_quarry(World& w, const Instance& plane) {
  const Scenario* s = current_scenario(w);
  if (!s) return nullptr;
  const bool armed = plane.get(bombs) > 0 || plane.get(torpedos) > 0;
  if (s->goal == Goal::SinkAll && s->quarry == oCargoShip && armed)
    return w.nearest(oCargoShip, plane.x, plane.y);
  // A raid is met wherever it is over the sea, not only once it is close.
  if (s->goal == Goal::Survive && plane.get(mg) > 0) return w.nearest(oG4M, plane.x, plane.y);
  return nullptr;
}

bool Autopilot::scenario_loadout(World& w, Key& k) {
  const Scenario* s = current_scenario(w);
  if (!s) return false;
  switch (s->goal) {
    case Goal::SinkAll:
      k = s->quarry == oAiCarrier ? Key::Num9 : Key::Num1;  // torpedoes; bombs and torpedoes
      return true;
    case Goal::Survive:
      k = Key::Num4;  // guns only, for the bombers
      return true;
    default:
      return false;
  }
}

}  // namespace mv
