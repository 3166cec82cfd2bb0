// SPDX-License-Identifier: GPL-3.0-or-later
// The sortie planes' part of the world's health check: their fuel never below the
// reserve, one bomb at most gone, two torpedoes at most, and a mission they can fly;
// the same for the escort carrier's planes.
#include <cstdio>
#include <string>

#include "air_group/air_group.h"
#include "carrier/carrier.h"
#include "common/fields.h"
#include "common/names.h"
#include "harness/audit.h"
#include "runtime/world.h"

namespace mv {
namespace {

std::string figure(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

std::string audit_sorties(World& w) {
  std::string fault;
  w.for_each(oF4F, [&](Instance& f) {
    const std::string who = "oF4F " + std::to_string(f.id);
    const double m = f.get(sortie);
    if (f.get(fuel) < 40 || f.get(fuel) > 100) fault = who + " has " + figure(f.get(fuel)) + " fuel";
    if (f.get(bombs) < 3 || f.get(bombs) > 4) fault = who + " has dropped more than one bomb";
    if (f.get(torpedos) < 0 || f.get(torpedos) > 2)
      fault = who + " has " + figure(f.get(torpedos)) + " torpedoes";
    if (f.get(hp) <= 0) fault = who + " flies on with no hp";
    if (m < static_cast<double>(kSortieAntiShip) || m > static_cast<double>(kSortieReturn))
      fault = who + " has no mission";
    return fault.empty();
  });
  // The escort carrier's planes: the same airframe, on missions of their own.
  w.for_each(oF4F_cvl, [&](Instance& f) {
    const std::string who = "oF4F_cvl " + std::to_string(f.id);
    const auto m = f.word<EscortMission>(sortie);
    if (f.get(fuel) < 40 || f.get(fuel) > 100) fault = who + " has " + figure(f.get(fuel)) + " fuel";
    if (f.get(bombs) < 3 || f.get(bombs) > 4) fault = who + " has dropped more than one bomb";
    if (f.get(torpedos) < 0 || f.get(torpedos) > 2)
      fault = who + " has " + figure(f.get(torpedos)) + " torpedoes";
    if (f.get(hp) <= 0) fault = who + " flies on with no hp";
    if (m != EscortMission::Cv && m != EscortMission::Warships && m != EscortMission::Ground &&
        m != EscortMission::Air && m != EscortMission::Return)
      fault = who + " has no mission";
    return fault.empty();
  });
  return fault;
}

}  // namespace mv
