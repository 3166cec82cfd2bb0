// SPDX-License-Identifier: GPL-3.0-or-later
// The uniform grid of one kind.
#include "runtime/grid.h"

#include <algorithm>
#include <cmath>

#include "runtime/world.h"

namespace mv {

// Buckets one kind's instances by bounding box, with a two-cell margin around the room: a width of
// 1000 gives ceil(2024 / 256) = 8 columns. sync() rebuilds from the full list or just inserts what
// add() queued, so new instances are found only after it runs.
KindGrid::KindGrid(KindRef kind, double room_w, double room_h) : kind_(kind) {
  constexpr double kMargin = 2 * kCell;
  ox_ = -kMargin;
  oy_ = -kMargin;
  nx_ = std::clamp(static_cast<int>(std::ceil((std::max(room_w, 1.0) + 2 * kMargin) / kCell)), 1, 1024);
  ny_ = std::clamp(static_cast<int>(std::ceil((std::max(room_h, 1.0) + 2 * kMargin) / kCell)), 1, 1024);
  cells_.resize(static_cast<size_t>(nx_) * static_cast<size_t>(ny_));
  row_entries_.resize(static_cast<size_t>(ny_));
  column_entries_.resize(static_cast<size_t>(nx_));
}

int KindGrid::cx(double x) const {
  const double c = std::floor((x - ox_) / kCell);
  // Compared as a double before the cast, because converting NaN or an out-of-range value to int
  // is undefined.
  if (!(c >= 0)) return 0;  // also NaN
  return c >= nx_ ? nx_ - 1 : static_cast<int>(c);
}

int KindGrid::cy(double y) const {
  const double c = std::floor((y - oy_) / kCell);
  if (!(c >= 0)) return 0;
  return c >= ny_ ? ny_ - 1 : static_cast<int>(c);
}

void KindGrid::insert(World& w, Instance* p) {
  if (!p || p->removed() || p->kind != kind_) return;
  const Rect r = w.bbox(*p);
  const int x1 = cx(r.x1), x2 = cx(r.x2), y1 = cy(r.y1), y2 = cy(r.y2);
  for (int iy = y1; iy <= y2; ++iy)
    for (int ix = x1; ix <= x2; ++ix) {
      cell(ix, iy).push_back(p);
      ++row_entries_[static_cast<size_t>(iy)];
      ++column_entries_[static_cast<size_t>(ix)];
    }
  // Counts instances, not cells: a box over 2 x 2 cells adds 1 here but 2 to each row and column
  // it touches.
  ++entries_;
}

void KindGrid::rebuild(World& w, const std::vector<Instance*>& list) {
  for (auto& c : cells_) c.clear();
  std::fill(row_entries_.begin(), row_entries_.end(), 0);
  std::fill(column_entries_.begin(), column_entries_.end(), 0);
  entries_ = 0;
  stale_ = 0;
  // Dropped without inserting, so a queued instance must already be in `list` or it is lost.
  pending_.clear();
  for (Instance* p : list) insert(w, p);
}

void KindGrid::sync(World& w, const std::vector<Instance*>& list, bool stationary, std::uint32_t epoch) {
  // With 3000 entries, 1500 stale ones are tolerated and 1501 force a rebuild.
  if (!built_ || (!stationary && epoch != epoch_) || (stale_ > 1024 && stale_ * 2 > entries_)) {
    rebuild(w, list);
    built_ = true;
    epoch_ = epoch;
    return;
  }
  for (Instance* p : pending_) insert(w, p);
  pending_.clear();
}

// The counter belongs to the world, so marks left on instances by an earlier query don't match the
// new one.
std::uint32_t KindGrid::next_mark(World& w) { return ++w.query_mark_; }

}  // namespace mv
