// SPDX-License-Identifier: GPL-3.0-or-later
// Which pieces of a ring drawn with Renderer::ring (surf round a piece of land) are
// wholly covered by the opaque body of what is drawn over it (the sand of the island's
// pieces), so that they are left out: at the widest view the surf is most of the pixels
// a frame blends, and most of it lies under the land.
//
// A piece counts as covered only when every point of it, at every scale the ring takes
// while it pulses, lies inside the outline of one covering instance, a margin inside
// the outline's edge (the soft rim of the sand, and a pixel or two of filtering). The
// answer is kept per ring and checked each frame against the instances that might cover
// it (position, look, removal), so nothing left out ever shows.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "runtime/instance.h"
#include "runtime/types.h"

namespace mv {

class World;

class RingCover {
 public:
  struct Ring {
    int sectors = 16;
    double inner = 0, outer = 0;  // sprite units round the origin, as Renderer::ring draws
    double grows = 0;             // the most its scale rises or falls from what it is now
  };
  struct Cover {
    KindRef kind;         // drawn over the ring, every instance of it opaque inside its outline
    double margin = 0;    // sprite units inside the outline that may not be opaque
    double depth_of = 0;  // only instances shallower than the ring cover it (drawn later)
  };
  // The bit mask of pieces of `ring` to leave out, `units_per_pixel` the view's scale.
  // Without a stored answer, at most a few rings a frame are worked out; the others are
  // drawn whole meanwhile.
  std::uint32_t hidden(World& w, const Instance& ring, const Ring& shape, const Cover& cover,
                       double units_per_pixel);
  void clear() { notes_.clear(); }
  // Rings with a stored answer, and the pieces those leave out.
  size_t size() const { return notes_.size(); }
  int pieces_hidden() const;

 private:
  struct Member {
    InstanceId id;
    std::uint64_t look;
  };
  struct Note {
    double x = 0, y = 0, angle = 0, lo = 0, hi = 0, margin = 0;
    std::uint32_t hidden = 0;
    std::uint64_t used = 0;
    std::vector<Member> covers;
  };
  static std::uint64_t look_of(const Instance& p);
  static bool still_holds(World& w, const Note& n);
  void work_out(World& w, const Instance& ring, const Ring& shape, const Cover& cover, double margin_px,
                Note& n);

  std::unordered_map<InstanceId, Note> notes_;
  std::uint64_t frame_ = ~0ull;
  int worked_ = 0;  // this frame
  std::uint64_t swept_ = 0;
};

}  // namespace mv
