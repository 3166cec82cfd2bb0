// SPDX-License-Identifier: GPL-3.0-or-later
// The world's health check for the decorations: none of them switched off, since what
// the views show must never change the battle, and every cloud still over the room,
// come in again at the east edge once it drifted out past the west.
#include <string>

#include "common/names.h"
#include "harness/audit.h"
#include "runtime/world.h"

namespace mv {

std::string audit_decorations(World& w) {
  for (KindRef k : {oCloud, oPalm, oGrass, oSeaoats, oRocks, oShoreWaves, oWave})
    if (const int off = w.count_off(k); off > 0)
      return std::to_string(off) + " of " + k.name() + " switched off";
  // A cloud drifts a tenth of a unit a frame: one past the west edge by more than a
  // frame's drift, or anywhere east of the room, has been lost from the sky.
  constexpr double kDrift = 0.1;
  for (Instance* c : w.all_of(oCloud)) {
    const Rect b = w.bbox(*c);
    if (b.x2 < -2 * kDrift || b.x1 > w.room_width())
      return "oCloud " + std::to_string(c->id) + " drifted out of the room at x " + std::to_string(c->x);
  }
  return "";
}

}  // namespace mv
