// SPDX-License-Identifier: GPL-3.0-or-later
// What the enemy's torpedoes and shells do to the allied cruiser oUS_CL and escort
// carrier oUS_cvl, held as one table: a running torpedo raises a water column, a shell
// bursts into the player's side's blast where it struck, and a hull at 0 hp goes down
// into its wreck, its guns with it.
#include "allied/allied.h"
#include "common/damage.h"
#include "common/fields.h"
#include "common/names.h"
#include "common/rows.h"
#include "runtime/world.h"

namespace mv {
namespace {

// A torpedo hurts only while it runs at this speed; one still dropping is lost on the hull.
constexpr double kRunningTorpedoSpeed = 2;

struct HullHit {
  KindRef hull;
  KindRef by;
  double damage;
  bool torpedo;
};
// The escort carrier's armour takes a cruiser's shell worse and a battleship's better
// than the cruiser does.
const HullHit kHullHits[] = {
    {oUS_CL, oAiTorpedo, 25, true},       {oUS_CL, oG4M_Torpedoes, 100, true},
    {oUS_CL, oBigGunBullet, 10, false},   {oUS_CL, oCL_bullet, 15, false},
    {oUS_CL, oBB_bullet, 20, false},      {oUS_cvl, oAiTorpedo, 25, true},
    {oUS_cvl, oG4M_Torpedoes, 100, true}, {oUS_cvl, oBigGunBullet, 10, false},
    {oUS_cvl, oCL_bullet, 20, false},     {oUS_cvl, oBB_bullet, 15, false},
};

struct HullWreck {
  KindRef hull;
  KindRef wreck;
};
const HullWreck kHullWrecks[] = {{oUS_CL, oUS_CL_dest}, {oUS_cvl, oUS_cvl_dest}};

const HullHit* hit_row(KindRef hull, KindRef by) {
  for (const HullHit& r : kHullHits)
    if (r.hull == hull && r.by == by) return &r;
  return nullptr;
}

void struck(World& w, Instance& self, Instance& other) {
  const HullHit* row = hit_row(self.kind, other.kind);
  const HullWreck* wreck = row_for(kHullWrecks, &HullWreck::hull, self.kind);
  if (!row || !wreck) return;
  if (row->torpedo && other.speed != kRunningTorpedoSpeed) {
    w.remove(other);
    return;
  }
  w.spawn(row->torpedo ? oTorpedoExplosion : oExplosion, other.x, other.y, self.depth);
  w.remove(other);
  // A torpedo's water column is its own show: no smoke and no fire at the hull.
  Hit h{.damage = row->damage, .at = {self.x, self.y}, .wreck = Wreck::ship(wreck->wreck)};
  if (row->torpedo) h.smoke = h.explosion = std::nullopt;
  apply_hit(w, self, h);
}

}  // namespace

void register_allied_hits(Registry& reg) {
  for (const HullHit& r : kHullHits) reg.kind(r.hull).on_contact(r.by, struck);
}

}  // namespace mv
