// SPDX-License-Identifier: GPL-3.0-or-later
// The world's health check for what a fight leaves behind: every blast, flash, burning
// wreck, plume and lifeboat counting down to its end, and every sinking ship fading out
// and gone before it is quite clear.
#include <string>

#include "common/names.h"
#include "harness/audit.h"
#include "runtime/ini.h"
#include "runtime/world.h"

namespace mv {
namespace {

const Field sink{"sink"};

// Each timed effect, the timer that ends it and the frames it is armed with.
struct Timed {
  KindRef kind;
  int timer, frames;
};
const Timed kTimed[] = {
    {oExplosion, 0, 20},   {oAiExplosion, 0, 20},   {oTorpedoExplosion, 0, 20}, {oDeckGunFlash, 0, 10},
    {oTargetDest, 1, 300}, {oLargeSmokeUp, 1, 300}, {oLifeboatShip, 0, 300},
};
// A raft lies 240 frames, then sinks out of sight.
constexpr int kRaftLies = 240;
// The wrecks of ships, which fade as they settle and go when they are gone from sight.
const KindRef kShipWrecks[] = {oAiBB_dest,       oAiCL_dest,  oDD_dest,     oAiCarrierDest, oCargoShipDest,
                               oLandingShipDest, oUS_CL_dest, oUS_cvl_dest, oCarrierDest};

std::string named(const Instance& p) { return p.kind.name() + " " + std::to_string(p.id); }

}  // namespace

std::string audit_effects(World& w) {
  for (const Timed& t : kTimed)
    for (Instance* p : w.all_of(t.kind))
      if (p->timers[t.timer] < 1 || p->timers[t.timer] > t.frames)
        return named(*p) + " has " + std::to_string(p->timers[t.timer]) + " frames left";
  for (Instance* r : w.all_of(oLifeboat)) {
    if (!r->flag(sink) && (r->timers[0] < 1 || r->timers[0] > kRaftLies))
      return named(*r) + " has " + std::to_string(r->timers[0]) + " frames left afloat";
    if (!(r->alpha > 0 && r->alpha <= 1)) return named(*r) + " shows at " + format_real(r->alpha);
  }
  for (KindRef k : kShipWrecks)
    for (Instance* d : w.all_of(k))
      if (!(d->alpha > 0 && d->alpha <= 1)) return named(*d) + " shows at " + format_real(d->alpha);
  return "";
}

}  // namespace mv
