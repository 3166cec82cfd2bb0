// SPDX-License-Identifier: GPL-3.0-or-later
// The health of the reinforcements: the map creator keeps its three timers running, and
// what it sends (bombers, landing ships, their craft and torpedoes) stays within its
// bounds.
#include <string>

#include "battle_map/battle_map.h"
#include "common/fields.h"
#include "common/names.h"
#include "enemy_air/enemy_air.h"
#include "enemy_fleet/enemy_fleet.h"
#include "harness/audit.h"
#include "runtime/ini.h"
#include "runtime/world.h"

namespace mv {

std::string audit_reinforcements(World& w) {
  // The longest span a timer is armed with: the raids' on "Few".
  constexpr int kLongestPeriod = 8500;
  if (const Instance* mc = w.first(oMapCreator))
    for (int t : {kWarshipsTimer, kUsShipsTimer, kRaidTimer})
      if (w.timer(*mc, t) <= 0 || w.timer(*mc, t) > kLongestPeriod)
        return "the map creator's timer " + std::to_string(t) + " stands at " +
               std::to_string(w.timer(*mc, t));
  if (std::string fault = audit_bombers(w); !fault.empty()) return fault;
  if (std::string fault = audit_landing_ships(w); !fault.empty()) return fault;
  std::string fault;
  // Nothing hurts a landing craft afloat, and a torpedo lies still or runs at 2.
  w.for_each(oJapLCP, [&](Instance& c) {
    if (c.get(hp) != 100) fault = "oJapLCP " + std::to_string(c.id) + " has hp " + format_real(c.get(hp));
    return fault.empty();
  });
  w.for_each(oG4M_Torpedoes, [&](Instance& t) {
    if (t.speed != 0 && t.speed != 2)
      fault = "oG4M_Torpedoes " + std::to_string(t.id) + " runs at " + format_real(t.speed);
    return fault.empty();
  });
  return fault;
}

}  // namespace mv
