// A uniform grid over the room for one kind with many instances (terrain pieces,
// palms, flak bursts), so that point, overlap, nearest and contact questions cost in
// proportion to the instances near the question. Instances are bucketed into every
// cell their bounding box covers; instances outside the room fall into the border
// cells. Moving kinds are re-bucketed when asked after things have moved; stationary
// kinds are bucketed once when placed. Buckets may hold stale entries (removed or
// converted instances): every hit is checked by the caller against the real box.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/instance.h"
#include "runtime/types.h"

namespace mv {

class World;

class KindGrid {
 public:
  static constexpr double kCell = 256.0;

  KindGrid(KindRef kind, double room_w, double room_h);

  // Brings the buckets up to date with `list` (the kind's instances).
  void sync(World& w, const std::vector<Instance*>& list, bool stationary, std::uint32_t epoch);
  // A new instance, bucketed at the next sync.
  void add(Instance* p) { pending_.push_back(p); }
  // An instance removed or converted away; many of these trigger a rebuild.
  void forget() { ++stale_; }
  // Forces a full rebuild at the next sync (a stationary instance moved by hand).
  void invalidate() { built_ = false; }

  // Calls fn(Instance&) once for each bucketed instance whose cells meet `r`.
  template <class Fn>
  void visit(World& w, const Rect& r, Fn&& fn) {
    const std::uint32_t mark = next_mark(w);
    const int x1 = cx(r.x1), x2 = cx(r.x2), y1 = cy(r.y1), y2 = cy(r.y2);
    for (int iy = y1; iy <= y2; ++iy)
      for (int ix = x1; ix <= x2; ++ix)
        for (Instance* p : cell(ix, iy)) {
          if (p->query_mark_ == mark) continue;
          p->query_mark_ = mark;
          fn(*p);
        }
  }
  // Calls fn(Instance&) for the instances in the ring of cells at Chebyshev
  // distance `ring` around the cells of `r`. `mark` de-duplicates across the rings
  // of one search. Returns false once the ring lies wholly outside the grid.
  template <class Fn>
  bool visit_ring(const Rect& r, int ring, std::uint32_t mark, Fn&& fn) {
    const int x1 = cx(r.x1) - ring, x2 = cx(r.x2) + ring, y1 = cy(r.y1) - ring, y2 = cy(r.y2) + ring;
    if (ring > 0 && x1 + 1 <= 0 && y1 + 1 <= 0 && x2 - 1 >= nx_ - 1 && y2 - 1 >= ny_ - 1) return false;
    for (int iy = y1; iy <= y2; ++iy) {
      if (iy < 0 || iy >= ny_) continue;
      const bool edge_row = (iy == y1 || iy == y2);
      for (int ix = x1; ix <= x2; ++ix) {
        if (ix < 0 || ix >= nx_) continue;
        if (!edge_row && ix != x1 && ix != x2) continue;
        for (Instance* p : cell(ix, iy)) {
          if (p->query_mark_ == mark) continue;
          p->query_mark_ = mark;
          fn(*p);
        }
      }
    }
    return true;
  }
  std::uint32_t next_mark(World& w);

 private:
  int cx(double x) const;
  int cy(double y) const;
  std::vector<Instance*>& cell(int ix, int iy) { return cells_[static_cast<size_t>(iy * nx_ + ix)]; }
  void insert(World& w, Instance* p);
  void rebuild(World& w, const std::vector<Instance*>& list);

  KindRef kind_;
  double ox_, oy_;  // grid origin (room origin minus a margin)
  int nx_, ny_;
  std::vector<std::vector<Instance*>> cells_;
  std::vector<Instance*> pending_;
  std::uint32_t epoch_ = 0;
  size_t entries_ = 0, stale_ = 0;
  bool built_ = false;
};

}  // namespace mv
