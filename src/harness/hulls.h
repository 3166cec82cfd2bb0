// SPDX-License-Identifier: GPL-3.0-or-later
// The hull watch: whether the ships that steer themselves (the enemy's warships,
// carriers, landing ships and landing craft, and the allied cruisers and escort carrier)
// make way while their orders are to close on something, and which of them lie held
// against a coast. It only looks; the battle runs the same with it or without it. The
// run report carries what it saw as its "hulls" object.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/names.h"
#include "runtime/types.h"

namespace mv {

class World;

class HullWatch {
 public:
  // The figures of one kind of hull, or of all of them.
  struct Tally {
    // Looks, 600 frames apart, at a hull that should have been closing on its goal at
    // the later one, and those of them in which it had made less than 8 units of way.
    std::uint64_t closing_samples = 0, still_samples = 0;
    std::uint64_t seen = 0;  // hulls of the kind seen over the run
    // Hulls held against a coast, while they should have been closing, for 600 frames
    // running or more, for 3600 or more, and the longest such hold, in frames.
    std::uint64_t held_600 = 0, held_3600 = 0, longest_hold = 0;
  };
  // How often the watch looks, in frames, and what counts as standing still at each look.
  static constexpr std::uint64_t kWayEvery = 600;
  static constexpr double kStillUnder = 8;
  static constexpr std::uint64_t kHoldEvery = 30;
  static constexpr double kNoWayUnder = 1;

  HullWatch();
  // Looks at the world as a frame has left it: call once after every frame.
  void after_frame(World& w);
  // The figures over every kind watched, and those of one kind (null if not watched).
  Tally total() const;
  std::optional<Tally> of(KindRef kind) const;
  // The report's "hulls" object: the figures, by kind and in all, and the landing ships
  // that came and how they lie at this frame.
  std::string json(World& w) const;

 private:
  struct Hull {
    InstanceId id = kNoInstance;
    std::uint8_t kind = 0;  // its row among the kinds watched
    // Where it was at the last look of each kind, and the frame of that look.
    double way_x = 0, way_y = 0, hold_x = 0, hold_y = 0;
    std::uint64_t way_frame = 0, hold_frame = 0;
    std::uint64_t hold = 0, longest_hold = 0;  // frames held against a coast: now, and the most
  };
  Hull& hull(InstanceId id, std::uint8_t kind);
  Tally tally(std::size_t row) const;
  std::vector<Hull> hulls_;  // by id
  std::array<Tally, 9> tallies_{};
};

}  // namespace mv
