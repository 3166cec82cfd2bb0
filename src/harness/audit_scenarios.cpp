// SPDX-License-Identifier: GPL-3.0-or-later
// The world's health check for a scenario's battle: one goal keeper, and a decided
// scenario showing its banner.
#include <string>

#include "common/names.h"
#include "harness/audit.h"
#include "runtime/world.h"
#include "scenarios/scenarios.h"

namespace mv {

std::string audit_scenarios(World& w) {
  const int keepers = w.count_all(oScenarioGoal);
  if (keepers > 1) return std::to_string(keepers) + " scenario goal keepers";
  const bool battle = w.exists(oMapCreator);
  if (battle && current_scenario(w) && keepers == 0) return "a scenario's battle without its goal keeper";
  if (keepers == 1 && !current_scenario(w)) return "a goal keeper in a battle that is no scenario";
  const Instance* g = w.first(oScenarioGoal);
  if (!g) return "";
  const Field verdict{"verdict"};
  const int v = static_cast<int>(g->get(verdict));
  if (v < 0 || v > 2) return "the scenario's verdict is " + std::to_string(v);
  if (v == static_cast<int>(Verdict::Won) && w.made(oMissionWin) == 0)
    return "a scenario won with no win banner";
  return "";
}

}  // namespace mv
