// SPDX-License-Identifier: GPL-3.0-or-later
// The autopilot's sorties, sent as a player sends them: a combat air patrol when enemy
// aircraft come, and over the carrier while a landing is out; strikes on warships coming
// on at the carrier, on the enemy carrier and on warships it has seen; and ground
// attacks while primary targets stand.
#include <cstdint>

#include "carrier/carrier.h"
#include "common/fields.h"
#include "common/names.h"
#include "harness/pilots.h"
#include "runtime/world.h"

namespace mv {
namespace {

// Frames between two launches, planes kept aboard for the player's own plane, and how
// many sorties of one mission are out at once.
constexpr std::uint64_t kLaunchGap = 300;
constexpr double kKeepAboard = 2;
constexpr int kPerMission = 2;
// A raid is met by more patrols: its torpedoes are what sinks the carrier.
constexpr int kCapOut = 4;
// Ground attacks go for the riflemen about the flags as well as the targets.
constexpr int kGroundOut = 8;
// While a landing is out the carrier lies stopped with its helm the landing's: this many
// patrols stay over it, sent this soon one after another, while enemy aircraft have
// been seen this lately or an enemy carrier, whose fighters and strikes come and go, is
// known to be out there.
constexpr int kCapOverLanding = 2;
constexpr std::uint64_t kCapOverLandingGap = 90;
constexpr std::uint64_t kAirAboutFor = 3000;
// Warships coming on at the carrier are met by more strikes: one unmet is at the
// carrier before its landing is done.
constexpr int kAntiShipComing = 4;

bool in_view(const World& w, const Instance& p) {
  for (int n = 0; n < kViewCount; ++n)
    if (w.view(n).shown && w.shown_rect(n).contains(p.x, p.y)) return true;
  return false;
}

bool any_in_view(World& w, KindRef k) {
  bool found = false;
  w.for_each(k, [&](Instance& p) {
    found = in_view(w, p);
    return !found;
  });
  return found;
}

int out_on(World& w, SortieMission m) {
  int n = 0;
  w.for_each(oF4F, [&](Instance& f) { n += f.get(sortie) == static_cast<double>(m); });
  return n;
}

}  // namespace

void Autopilot::send_sorties(World& w, std::uint64_t frame) {
  // A sortie that goes down is not a reason to call the rest home: the patrols over the
  // carrier are what keeps the bombers off it.
  const Instance* cv = w.first(oCarrier);
  if (!cv) return;
  const bool aircraft = any_in_view(w, oAiPlanes);
  if (aircraft) air_seen_at_ = frame;
  if (cv->get(planes) <= kKeepAboard) return;
  const bool raid = aircraft || w.exists(oAirstrikeIncoming) || w.exists(oG4M_airstrike);
  const bool landing_out = w.exists(oLCP) || w.exists(oMarines);
  const bool air_about =
      raid || (air_seen_at_ != 0 && frame - air_seen_at_ < kAirAboutFor) || enemy_carrier_known(w);
  const int caps = out_on(w, kSortieCap);
  const bool guard_landing = landing_out && air_about && caps < kCapOverLanding;
  if (frame - last_sortie_ < (guard_landing ? kCapOverLandingGap : kLaunchGap)) return;
  const bool carrier = any_in_view(w, oAiCarrier) || w.exists(oCvl_sighted);
  // The anti-ship sorties go for the warships alone: a patrol boat is below their notice.
  const Instance* coming = warship_coming_on(w, *cv);
  Key k = Key::None;
  if (guard_landing || (raid && caps < kCapOut))
    k = Key::F6;
  else if (coming && coming->kind != oPT && out_on(w, kSortieAntiShip) < kAntiShipComing)
    k = Key::F4;
  else if (carrier && out_on(w, kSortieAntiCarrier) < kPerMission)
    k = Key::F5;
  else if (any_in_view(w, oAiWarships) && out_on(w, kSortieAntiShip) < kPerMission)
    k = Key::F4;
  // With the targets gone ground attacks still strafe the riflemen about the enemy's flags.
  else if ((w.global_number("primarytargets") > 0 || w.global_number("captureflags") > 0) &&
           out_on(w, kSortieGround) < kGroundOut)
    k = Key::F7;
  if (k == Key::None) return;
  tap_key(w, k);
  last_sortie_ = frame;
}

}  // namespace mv
