// SPDX-License-Identifier: GPL-3.0-or-later
// The world's health check for the battle's banners and alerts: one alert at a time, and
// each timed one counting down to its end, so that none stays on the screen for good.
#include <string>

#include "common/names.h"
#include "harness/audit.h"
#include "runtime/world.h"

namespace mv {
namespace {

// Each timed banner and the frames it shows for; its timer is its first.
struct Timed {
  KindRef kind;
  int frames;
};
const Timed kTimed[] = {
    {oCvl_sighted, 240},    {oAirstrikeIncoming, 240}, {oG4M_airstrike, 240},
    {oUS_cvl_arrives, 240}, {oLST_enters, 240},        {oRecaptureFlag, 240},
    {oSortieReturned, 90},  {oOutsideTheater, 210},    {oCameraToCv, 90},
};

}  // namespace

std::string audit_banners(World& w) {
  // An alert is raised only while none shows.
  if (const int n = w.count_all(oMessageBoxes); n > 1) return std::to_string(n) + " alerts at once";
  if (const int n = w.count_all(oCameraToCv); n > 1) return std::to_string(n) + " of oCameraToCv at once";
  for (const Timed& t : kTimed)
    for (Instance* b : w.all_of(t.kind))
      if (b->timers[0] < 1 || b->timers[0] > t.frames)
        return t.kind.name() + " " + std::to_string(b->id) + " has " + std::to_string(b->timers[0]) +
               " frames left to show";
  return "";
}

}  // namespace mv
