// SPDX-License-Identifier: GPL-3.0-or-later
// The hull watch of the run report: which self-steering ships make way while they should
// be closing on their goal, and which lie held against a coast.
#include "harness/hulls.h"

#include <algorithm>

#include "common/fields.h"
#include "common/names.h"
#include "harness/report.h"
#include "runtime/world.h"

namespace mv {
namespace {

// What each hull is after, as its own frame handler has it.
enum class Orders {
  Warship,        // the nearest of the player's ships, to 160, while a main gun is left
  EnemyCarrier,   // the nearest of the player's ships, to 1200, while it has aircraft aboard
  LandingShip,    // within launching range of a flag point while laden; home once empty
  LandingCraft,   // the nearest flag point, while there is one
  AlliedCruiser,  // the nearest enemy warship or carrier, to 160, while a light gun is left
  EscortCarrier,  // the enemy carrier, to 1200, with planes aboard and no enemy warship as near
};
struct Watched {
  KindRef kind;
  Orders orders;
};
const Watched kWatched[] = {
    {oAi_BB, Orders::Warship},       {oAi_CL, Orders::Warship},          {oDD, Orders::Warship},
    {oPT, Orders::Warship},          {oAiCarrier, Orders::EnemyCarrier}, {oLandingShip, Orders::LandingShip},
    {oJapLCP, Orders::LandingCraft}, {oUS_CL, Orders::AlliedCruiser},    {oUS_cvl, Orders::EscortCarrier},
};
static_assert(std::size(kWatched) == 9, "one tally a kind watched");

// The distances at which each closes no more.
constexpr double kWarshipStandOff = 160;
constexpr double kCarrierStandOff = 1200;
// A landing ship farther than this from every flag point cannot put its craft ashore.
constexpr double kLaunchRange = 400;
// A hull's box this near an island's lies against its coast: the hulls steer with a look
// 64 units ahead and stop where the look meets land, so a hull held by a coast lies
// anywhere from touching it to about that far off (bounding boxes are coarse, and most
// held hulls' boxes touch an island's).
constexpr double kCoastWithin = 64;
// Holds of ten seconds and of a minute.
constexpr std::uint64_t kHeldLong = 600, kHeldVeryLong = 3600;

const Field& marines() {
  static const Field f{"marines"};  // made when first used: the landing ship's field by then
  return f;
}

bool should_close(World& w, const Instance& hull, Orders orders) {
  switch (orders) {
    case Orders::Warship: {
      const bool armed = w.find(hull.ref(gun1)) || (hull.kind == oAi_BB && w.find(hull.ref(gun4)));
      return armed && w.edge_distance(hull, oUS_ships) > kWarshipStandOff && w.exists(oUS_ships);
    }
    case Orders::EnemyCarrier:
      return hull.get(planes) > 0 && w.exists(oUS_ships) &&
             w.edge_distance(hull, oUS_ships) > kCarrierStandOff;
    case Orders::LandingShip:
      // Empty, it steams out of the battle; laden, it closes until it can launch (it
      // may then lie at the beach, putting its craft into the water, short of 160).
      if (hull.get(marines()) <= 0) return true;
      return w.exists(oFlags) && w.edge_distance(hull, oFlags) > kLaunchRange;
    case Orders::LandingCraft:
      return w.exists(oFlags);
    case Orders::AlliedCruiser: {
      if (!w.find(hull.ref(gun1)) && !w.find(hull.ref(gun4))) return false;
      const bool ship = w.exists(oAiWarships), carrier = w.exists(oAiCarrier);
      const double d_ship = w.edge_distance(hull, oAiWarships);
      const double d_carrier = w.edge_distance(hull, oAiCarrier);
      // Between a warship and a carrier at the same distance it goes for neither.
      if (ship && carrier)
        return d_ship > kWarshipStandOff && d_carrier > kWarshipStandOff && d_ship != d_carrier;
      if (ship) return d_ship > kWarshipStandOff;
      return carrier && d_carrier > kWarshipStandOff;
    }
    case Orders::EscortCarrier:
      // An enemy warship as near as the carrier it stops for holds it too.
      return hull.get(planes) > 0 && w.exists(oAiCarrier) &&
             w.edge_distance(hull, oAiCarrier) > kCarrierStandOff &&
             w.edge_distance(hull, oAiWarships) > kCarrierStandOff;
  }
  return false;
}

bool against_coast(World& w, const Instance& hull) {
  return w.edge_distance(hull, oIslandTerrain) <= kCoastWithin;
}

// Whether a hull was looked at the last time the watch looked, `every` frames before now
// (never looked at is 0: the watch looks first at frame 30).
bool looked_at_last(std::uint64_t then, std::uint64_t now, std::uint64_t every) {
  return then != 0 && then + every == now;
}

std::string tally_json(const HullWatch::Tally& t) {
  return "{\"closing_samples\": " + std::to_string(t.closing_samples) +
         ", \"still_samples\": " + std::to_string(t.still_samples) + ", \"seen\": " + std::to_string(t.seen) +
         ", \"held_600\": " + std::to_string(t.held_600) + ", \"held_3600\": " + std::to_string(t.held_3600) +
         ", \"longest_hold\": " + std::to_string(t.longest_hold) + "}";
}

}  // namespace

HullWatch::HullWatch() { hulls_.reserve(256); }

HullWatch::Hull& HullWatch::hull(InstanceId id, std::uint8_t kind) {
  auto it = std::lower_bound(hulls_.begin(), hulls_.end(), id,
                             [](const Hull& h, InstanceId i) { return h.id < i; });
  if (it == hulls_.end() || it->id != id) {
    it = hulls_.insert(it, Hull{});
    it->id = id;
    it->kind = kind;
    ++tallies_[kind].seen;
  }
  return *it;
}

void HullWatch::after_frame(World& w) {
  const std::uint64_t frame = w.frame();
  const bool way_look = frame >= kWayEvery && frame % kWayEvery == 0;
  if (frame == 0 || frame % kHoldEvery != 0) return;
  for (std::uint8_t row = 0; row < std::size(kWatched); ++row) {
    const Watched& watched = kWatched[row];
    w.for_each(watched.kind, [&](Instance& p) {
      Hull& h = hull(p.id, row);
      if (h.kind != row) return;  // the same id as another kind watched: not the same hull
      const bool closing = should_close(w, p, watched.orders);
      if (way_look) {
        if (closing && looked_at_last(h.way_frame, frame, kWayEvery)) {
          Tally& t = tallies_[row];
          ++t.closing_samples;
          if (point_distance(h.way_x, h.way_y, p.x, p.y) < kStillUnder) ++t.still_samples;
        }
        h.way_x = p.x;
        h.way_y = p.y;
        h.way_frame = frame;
      }
      const bool no_way = looked_at_last(h.hold_frame, frame, kHoldEvery) &&
                          point_distance(h.hold_x, h.hold_y, p.x, p.y) < kNoWayUnder;
      if (closing && no_way && against_coast(w, p)) {
        h.hold += kHoldEvery;
        h.longest_hold = std::max(h.longest_hold, h.hold);
      } else {
        h.hold = 0;
      }
      h.hold_x = p.x;
      h.hold_y = p.y;
      h.hold_frame = frame;
    });
  }
}

HullWatch::Tally HullWatch::tally(std::size_t row) const {
  Tally t = tallies_[row];
  for (const Hull& h : hulls_) {
    if (h.kind != row) continue;
    t.held_600 += h.longest_hold >= kHeldLong;
    t.held_3600 += h.longest_hold >= kHeldVeryLong;
    t.longest_hold = std::max(t.longest_hold, h.longest_hold);
  }
  return t;
}

std::optional<HullWatch::Tally> HullWatch::of(KindRef kind) const {
  for (std::size_t row = 0; row < std::size(kWatched); ++row)
    if (kWatched[row].kind == kind) return tally(row);
  return std::nullopt;
}

HullWatch::Tally HullWatch::total() const {
  Tally all;
  for (std::size_t row = 0; row < std::size(kWatched); ++row) {
    const Tally t = tally(row);
    all.closing_samples += t.closing_samples;
    all.still_samples += t.still_samples;
    all.seen += t.seen;
    all.held_600 += t.held_600;
    all.held_3600 += t.held_3600;
    all.longest_hold = std::max(all.longest_hold, t.longest_hold);
  }
  return all;
}

std::string HullWatch::json(World& w) const {
  std::string o = "{\"all\": " + tally_json(total()) + ", \"by_kind\": {";
  for (std::size_t row = 0; row < std::size(kWatched); ++row)
    o += (row ? ", " : "") + json_string(kWatched[row].kind.name()) + ": " + tally_json(tally(row));
  // The landing ships afloat now: empty, or laden but too far from every flag point to
  // put a craft into the water.
  int afloat = 0, empty = 0, laden_far = 0;
  w.for_each(oLandingShip, [&](Instance& ship) {
    ++afloat;
    if (ship.get(marines()) <= 0)
      ++empty;
    else if (w.edge_distance(ship, oFlags) > kLaunchRange)
      ++laden_far;
  });
  o += "}, \"landing_ships\": {\"arrived\": " + std::to_string(of(oLandingShip)->seen) +
       ", \"afloat\": " + std::to_string(afloat) + ", \"empty\": " + std::to_string(empty) +
       ", \"laden_far\": " + std::to_string(laden_far) + "}";
  // What their charts cost: routes made, the cells searched for them, and the most in
  // any one frame (held to the chart's budget).
  const SeaChart::Counts& c = w.chart().counts();
  o += ", \"routes\": {\"fields_made\": " + std::to_string(c.fields_made) +
       ", \"cells_searched\": " + std::to_string(c.cells_searched) +
       ", \"most_cells_a_frame\": " + std::to_string(c.most_cells_a_frame) + "}}";
  return o;
}

}  // namespace mv
