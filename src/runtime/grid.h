// SPDX-License-Identifier: GPL-3.0-or-later
// A uniform grid over the room for one kind with many instances (terrain pieces,
// palms, flak bursts), so that point, overlap, nearest and contact questions cost in
// proportion to the instances near the question. Instances are bucketed into every
// cell their bounding box covers; instances outside the room fall into the border
// cells. Moving kinds are re-bucketed when asked after things have moved; stationary
// kinds are bucketed once when placed. Buckets may hold stale entries (removed or
// converted instances): every hit is checked by the caller against the real box.
#pragma once

#include <algorithm>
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
  // distance `ring` around the cells of `r` (ring 0: all of those cells). `mark`
  // de-duplicates across the rings of one search. Returns false once the ring lies
  // wholly outside the grid. Only the ring's own cells are walked, and its rows and
  // columns that hold nothing are passed over whole, so a search that reaches across
  // the map (a gun looking for a bunch of aircraft far away) costs little more than the
  // cells that hold something.
  template <class Fn>
  bool visit_ring(const Rect& r, int ring, std::uint32_t mark, Fn&& fn) {
    const int x1 = cx(r.x1) - ring, x2 = cx(r.x2) + ring, y1 = cy(r.y1) - ring, y2 = cy(r.y2) + ring;
    if (ring > 0 && x1 + 1 <= 0 && y1 + 1 <= 0 && x2 - 1 >= nx_ - 1 && y2 - 1 >= ny_ - 1) return false;
    const int lx = std::max(x1, 0), hx = std::min(x2, nx_ - 1);
    auto row = [&](int iy) {
      if (iy < 0 || iy >= ny_ || row_entries_[static_cast<size_t>(iy)] == 0) return;
      for (int ix = lx; ix <= hx; ++ix) visit_cell(ix, iy, mark, fn);
    };
    if (ring == 0) {
      for (int iy = y1; iy <= y2; ++iy) row(iy);
      return true;
    }
    row(y1);
    row(y2);
    const int ly = std::max(y1 + 1, 0), hy = std::min(y2 - 1, ny_ - 1);
    for (int ix : {x1, x2}) {
      if (ix < 0 || ix >= nx_ || column_entries_[static_cast<size_t>(ix)] == 0) continue;
      for (int iy = ly; iy <= hy; ++iy) visit_cell(ix, iy, mark, fn);
    }
    return true;
  }
  std::uint32_t next_mark(World& w);

 private:
  int cx(double x) const;
  int cy(double y) const;
  std::vector<Instance*>& cell(int ix, int iy) { return cells_[static_cast<size_t>(iy * nx_ + ix)]; }
  template <class Fn>
  void visit_cell(int ix, int iy, std::uint32_t mark, Fn& fn) {
    for (Instance* p : cell(ix, iy)) {
      if (p->query_mark_ == mark) continue;
      p->query_mark_ = mark;
      fn(*p);
    }
  }
  void insert(World& w, Instance* p);
  void rebuild(World& w, const std::vector<Instance*>& list);

  KindRef kind_;
  double ox_, oy_;  // grid origin (room origin minus a margin)
  int nx_, ny_;
  std::vector<std::vector<Instance*>> cells_;
  std::vector<size_t> row_entries_, column_entries_;  // bucket entries in each row and column
  std::vector<Instance*> pending_;
  std::uint32_t epoch_ = 0;
  size_t entries_ = 0, stale_ = 0;
  bool built_ = false;
};

}  // namespace mv
