// SPDX-License-Identifier: GPL-3.0-or-later
// The world's health check for the tutorial.
#include <string>

#include "common/fields.h"
#include "common/names.h"
#include "harness/audit.h"
#include "runtime/world.h"
#include "tutorial/tutorial.h"

namespace mv {

// Reports the first broken rule of a running tutorial as text, or an empty string when there is no
// tutorial or nothing is wrong. It goes from the controller to its message, then the box's place,
// then the enemy, so each step can lean on the ones before.
std::string audit_tutorial(World& w) {
  if (w.count_all(oTutorial) == 0) return "";
  if (w.count_all(oTutorial) > 1) return std::to_string(w.count_all(oTutorial)) + " tutorial controllers";
  if (w.count_all(oTutorialBox) > 1) return std::to_string(w.count_all(oTutorialBox)) + " tutorial boxes";
  const Instance* t = w.first(oTutorial);
  // One was counted above, so a null here means it exists but is not active.
  if (!t) return "the tutorial controller is switched off";
  const double m = t->get(msg);
  // The cast drops any fraction, so 2.5 becomes 2, differs and is reported.
  if (m < 1 || m > kMessageCount || m != static_cast<int>(m))
    return "the tutorial is on message " + std::to_string(m);
  const Instance* b = tutorial_box(w);
  if (!b) return "";
  const bool first = b->x == kBoxFirstPlace.x && b->y == kBoxFirstPlace.y;
  const bool second = b->x == kBoxSecondPlace.x && b->y == kBoxSecondPlace.y;
  if (!first && !second)
    return "the tutorial box stands at " + std::to_string(b->x) + ", " + std::to_string(b->y);
  // Once this flag is set, the enemy kinds below are allowed.
  if (t->flag(enemy_on)) return "";
  for (KindRef k : {oPrimaryTargets, oAiMarines, oCaptureFlag, oCargoShip, oAA_gun, oCoastGun})
    if (w.exists(k)) return k.name() + " runs before the tutorial lets the enemy loose";
  if (w.exists(oAiMarinesBullet) || w.exists(oAA_bullet) || w.exists(oBigGunBullet))
    return "the enemy fires before the tutorial lets it loose";
  return "";
}

}  // namespace mv
