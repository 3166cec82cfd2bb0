// SPDX-License-Identifier: GPL-3.0-or-later
// The world's health check for the enemy carrier and its fighters.
#include <string>

#include "common/fields.h"
#include "common/names.h"
#include "harness/audit.h"
#include "runtime/world.h"

namespace mv {
namespace {

const Field amount_zeros{"amount_zeros"};
const Field squadron{"squadron"};

// The biggest hull's hit points, the largest air strike, a squadron, a fighter's load.
constexpr double kMostCarrierHp = 200, kMostStrike = 24, kSquadron = 3;
// The lowest fuel is a bound of its own: a fighter's fuel is checked against 40 to 100, not from
// 0.
constexpr double kFighterHp = 100, kFullFuel = 100, kLowestFuel = 40, kFullBombs = 4, kFullTorpedos = 2;
constexpr double kFighterSpeed = 3;

std::string named(const Instance& p) { return p.kind.name() + " " + std::to_string(p.id); }

// Both ends count as inside. A NaN fails both comparisons, so it is reported as out of bounds.
bool within(double v, double lo, double hi) { return v >= lo && v <= hi; }

}  // namespace

std::string audit_enemy_air(World& w) {
  if (const int n = w.count_all(oAiCarrier); n > 1) return std::to_string(n) + " enemy carriers at once";
  for (Instance* cv : w.all_of(oAiCarrier)) {
    // Only the lower bound is checked here; the number of aircraft aboard has no upper limit in
    // this check.
    if (cv->get(planes) < 0)
      return named(*cv) + " has " + std::to_string(cv->get(planes)) + " aircraft aboard";
    if (!within(cv->get(hp), 0, kMostCarrierHp) || !within(cv->get(amount_zeros), 0, kMostStrike) ||
        !within(cv->get(squadron), 0, kSquadron))
      return named(*cv) + " has its hit points, strike or squadron out of bounds";
  }
  for (Instance* z : w.all_of(oZero)) {
    // An exact comparison works because 3 has an exact double value; a speed that came out a hair
    // off through arithmetic would be reported.
    if (z->speed != kFighterSpeed) return named(*z) + " flies at " + std::to_string(z->speed);
    if (!within(z->get(fuel), kLowestFuel, kFullFuel))
      return named(*z) + " has fuel " + std::to_string(z->get(fuel));
    // Bombs may be one short of a full load, so 3 to 4 passes and 2 is reported, while torpedoes
    // may run down to 0.
    if (!within(z->get(hp), 0, kFighterHp) || !within(z->get(bombs), kFullBombs - 1, kFullBombs) ||
        !within(z->get(torpedos), 0, kFullTorpedos))
      return named(*z) + " has its hit points, bombs or torpedoes out of bounds";
  }
  return "";
}

}  // namespace mv
