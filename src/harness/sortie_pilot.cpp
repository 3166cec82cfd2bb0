// The autopilot's sorties, sent as a player sends them: a combat air patrol when enemy
// aircraft come, strikes on the enemy carrier and warships it has seen, and ground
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
  if (!cv || cv->get(planes) <= kKeepAboard || frame - last_sortie_ < kLaunchGap) return;
  const bool raid = any_in_view(w, oAiPlanes) || w.exists(oAirstrikeIncoming) || w.exists(oG4M_airstrike);
  const bool carrier = any_in_view(w, oAiCarrier) || w.exists(oCvl_sighted);
  Key k = Key::None;
  if (raid && out_on(w, kSortieCap) < kCapOut)
    k = Key::F6;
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
