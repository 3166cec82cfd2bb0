// SPDX-License-Identifier: GPL-3.0-or-later
// The chart ships steer by: its laying from the islands, the bodies of water, sight
// lines and the route fields made a share a frame.
#include "runtime/sea_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace mv {
namespace {

// The eight ways out of a cell, the straight ones first; a diagonal costs 3 to a
// straight 2 (near enough the square root of two), and is taken only where both
// straight cells beside it are open, so no route cuts a corner of land.
struct Way {
  int dx, dy, cost;
};
constexpr Way kWays[8] = {{1, 0, 2}, {-1, 0, 2}, {0, 1, 2},  {0, -1, 2},
                          {1, 1, 3}, {-1, 1, 3}, {1, -1, 3}, {-1, -1, 3}};

}  // namespace

void SeaChart::clear() {
  cols_ = rows_ = 0;
  laid_ = false;
  waters_found_ = 0;
  land_.clear();
  next_land_ = 0;
  clear_.clear();
  for (auto& b : bodies_) b.clear();
  fields_.clear();
  nearest_kept_.clear();
  budget_frame_ = ~0ull;
  budget_left_ = 0;
}

int SeaChart::need_for(double reach) {
  // Anywhere within a cell the hull's origin lies at most half a cell from its centre,
  // and land begins half a cell short of the nearest land cell's centre.
  return std::clamp(static_cast<int>(std::ceil(reach / kCell + 1.0)), 1, kMostNeed);
}

void SeaChart::lay(double room_w, double room_h, std::vector<Body> land) {
  begin(room_w, room_h, std::move(land));
  lay_some(land_.size());
}

void SeaChart::begin(double room_w, double room_h, std::vector<Body> land) {
  clear();
  x0_ = -kMargin;
  y0_ = -kMargin;
  cols_ = std::max(1, static_cast<int>(std::ceil((room_w + 2 * kMargin) / kCell)));
  rows_ = std::max(1, static_cast<int>(std::ceil((room_h + 2 * kMargin) / kCell)));
  clear_.assign(static_cast<std::size_t>(cells()), static_cast<std::uint8_t>(kMostNeed));
  land_ = std::move(land);
}

void SeaChart::lay_some(std::size_t bodies_now) {
  if (!laying()) return;
  const std::size_t until = std::min(land_.size(), next_land_ + bodies_now);
  for (; next_land_ < until; ++next_land_) mark(land_[next_land_]);
  if (next_land_ < land_.size()) return;
  std::vector<Body>().swap(land_);
  next_land_ = 0;
  measure_clearance();
  laid_ = true;
}

void SeaChart::mark(const Body& b) {
  const int cx1 = std::max(0, static_cast<int>(std::floor((b.box.x1 - x0_) / kCell)));
  const int cy1 = std::max(0, static_cast<int>(std::floor((b.box.y1 - y0_) / kCell)));
  const int cx2 = std::min(cols_ - 1, static_cast<int>(std::floor((b.box.x2 - x0_) / kCell)));
  const int cy2 = std::min(rows_ - 1, static_cast<int>(std::floor((b.box.y2 - y0_) / kCell)));
  for (int cy = cy1; cy <= cy2; ++cy)
    for (int cx = cx1; cx <= cx2; ++cx) {
      std::uint8_t& v = clear_[static_cast<std::size_t>(cy * cols_ + cx)];
      if (v == 0) continue;
      const Rect cell{x0_ + cx * kCell, y0_ + cy * kCell, x0_ + (cx + 1) * kCell, y0_ + (cy + 1) * kCell};
      if (b.meets(cell)) v = 0;
    }
}

void SeaChart::measure_clearance() {
  // Clearance: cells to the nearest land along the larger axis (boxes are square to the
  // axes, so this is the distance a box can grow before it meets land), two passes.
  auto at = [&](int cx, int cy) -> std::uint8_t& {
    return clear_[static_cast<std::size_t>(cy * cols_ + cx)];
  };
  auto lower = [&](std::uint8_t& v, int cx, int cy) {
    if (cx < 0 || cy < 0 || cx >= cols_ || cy >= rows_) return;
    v = std::min<std::uint8_t>(v, static_cast<std::uint8_t>(at(cx, cy) + 1));
  };
  for (int cy = 0; cy < rows_; ++cy)
    for (int cx = 0; cx < cols_; ++cx) {
      std::uint8_t& v = at(cx, cy);
      if (v == 0) continue;
      lower(v, cx - 1, cy);
      lower(v, cx - 1, cy - 1);
      lower(v, cx, cy - 1);
      lower(v, cx + 1, cy - 1);
    }
  for (int cy = rows_ - 1; cy >= 0; --cy)
    for (int cx = cols_ - 1; cx >= 0; --cx) {
      std::uint8_t& v = at(cx, cy);
      if (v == 0) continue;
      lower(v, cx + 1, cy);
      lower(v, cx + 1, cy + 1);
      lower(v, cx, cy + 1);
      lower(v, cx - 1, cy + 1);
    }
}

int SeaChart::cell_of(double x, double y) const {
  const int cx = std::clamp(static_cast<int>(std::floor((x - x0_) / kCell)), 0, cols_ - 1);
  const int cy = std::clamp(static_cast<int>(std::floor((y - y0_) / kCell)), 0, rows_ - 1);
  return cy * cols_ + cx;
}

Point SeaChart::centre(int c) const {
  return {x0_ + (c % cols_ + 0.5) * kCell, y0_ + (c / cols_ + 0.5) * kCell};
}

int SeaChart::cells_apart(int a, int b) const {
  return std::max(std::abs(a % cols_ - b % cols_), std::abs(a / cols_ - b / cols_));
}

bool SeaChart::sight(Point a, Point b, int need) const { return first_closed(a, b, need) < 0; }

int SeaChart::first_closed(Point a, Point b, int need) const {
  // The cells the line crosses, one after another; where it passes exactly through a
  // corner, both cells beside the corner are asked too.
  const double lim_x = cols_ - 1e-6, lim_y = rows_ - 1e-6;
  const double ux = std::clamp((a.x - x0_) / kCell, 0.0, lim_x),
               uy = std::clamp((a.y - y0_) / kCell, 0.0, lim_y);
  const double vx = std::clamp((b.x - x0_) / kCell, 0.0, lim_x),
               vy = std::clamp((b.y - y0_) / kCell, 0.0, lim_y);
  int cx = static_cast<int>(ux), cy = static_cast<int>(uy);
  const int ex = static_cast<int>(vx), ey = static_cast<int>(vy);
  const double dx = vx - ux, dy = vy - uy;
  const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
  constexpr double kNever = std::numeric_limits<double>::infinity();
  const double tdx = dx != 0 ? 1.0 / std::abs(dx) : kNever, tdy = dy != 0 ? 1.0 / std::abs(dy) : kNever;
  double tx = dx > 0 ? (cx + 1 - ux) * tdx : dx < 0 ? (ux - cx) * tdx : kNever;
  double ty = dy > 0 ? (cy + 1 - uy) * tdy : dy < 0 ? (uy - cy) * tdy : kNever;
  auto ok = [&](int x, int y) {
    return x < 0 || y < 0 || x >= cols_ || y >= rows_ || open(y * cols_ + x, need);
  };
  for (int steps = cols_ + rows_ + 2; steps > 0; --steps) {
    if (!ok(cx, cy)) return cy * cols_ + cx;
    if (cx == ex && cy == ey) return -1;
    if (std::abs(tx - ty) < 1e-12) {
      if (!ok(cx + sx, cy)) return cy * cols_ + cx + sx;
      if (!ok(cx, cy + sy)) return (cy + sy) * cols_ + cx;
      cx += sx;
      cy += sy;
      tx += tdx;
      ty += tdy;
    } else if (tx < ty) {
      cx += sx;
      tx += tdx;
    } else {
      cy += sy;
      ty += tdy;
    }
  }
  return -1;
}

std::vector<std::int32_t>& SeaChart::bodies(int need) {
  std::vector<std::int32_t>& lab = bodies_[static_cast<std::size_t>(need)];
  if (!lab.empty()) return lab;
  lab.assign(static_cast<std::size_t>(cells()), -1);
  std::vector<int> stack;
  std::int32_t next = 0;
  for (int start = 0; start < cells(); ++start) {
    if (lab[static_cast<std::size_t>(start)] >= 0 || !open(start, need)) continue;
    lab[static_cast<std::size_t>(start)] = next;
    stack.push_back(start);
    while (!stack.empty()) {
      const int c = stack.back();
      stack.pop_back();
      const int cx = c % cols_, cy = c / cols_;
      for (const Way& wy : kWays) {
        const int nx = cx + wy.dx, ny = cy + wy.dy;
        if (nx < 0 || ny < 0 || nx >= cols_ || ny >= rows_) continue;
        const int n = ny * cols_ + nx;
        if (lab[static_cast<std::size_t>(n)] >= 0 || !open(n, need)) continue;
        if (wy.dx && wy.dy && (!open(cy * cols_ + nx, need) || !open(ny * cols_ + cx, need))) continue;
        lab[static_cast<std::size_t>(n)] = next;
        stack.push_back(n);
      }
    }
    ++next;
  }
  return lab;
}

bool SeaChart::find_waters() {
  if (!laid_ || waters_found_ >= kNeedsFoundAhead) return false;
  bodies(++waters_found_);
  return true;
}

int SeaChart::body(int c, int need) { return bodies(need)[static_cast<std::size_t>(c)]; }

namespace {
// The cell of `grid` nearest the point that `fits`, searched ring by ring out from the
// point's cell until no nearer one can lie farther out.
template <class Fits>
int nearest_cell(int cols, int rows, double x0, double y0, double cell, Point p, int from, Fits fits) {
  const int fx = from % cols, fy = from / cols;
  int best = -1;
  double best_d = 0;
  const int most = std::max(cols, rows);
  for (int r = 0; r <= most; ++r) {
    if (best >= 0 && (r - 0.5) * cell > best_d) break;
    for (int y = fy - r; y <= fy + r; ++y) {
      if (y < 0 || y >= rows) continue;
      const bool edge_row = y == fy - r || y == fy + r;
      for (int x = fx - r; x <= fx + r; x += edge_row ? 1 : 2 * r) {
        if (x >= 0 && x < cols) {
          const int c = y * cols + x;
          if (fits(c)) {
            const double d = std::hypot(x0 + (x + 0.5) * cell - p.x, y0 + (y + 0.5) * cell - p.y);
            if (best < 0 || d < best_d) {
              best = c;
              best_d = d;
            }
          }
        }
        if (r == 0) break;
      }
    }
  }
  return best;
}
}  // namespace

int SeaChart::nearest_in_body(Point p, int need, int body_id) {
  const int from = cell_of(p.x, p.y);
  const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32) |
                            (static_cast<std::uint64_t>(need) << 24) | static_cast<std::uint32_t>(body_id);
  if (auto it = nearest_kept_.find(key); it != nearest_kept_.end()) return it->second;
  const std::vector<std::int32_t>& lab = bodies(need);
  const Point at = centre(from);
  const int found = nearest_cell(cols_, rows_, x0_, y0_, kCell, at, from,
                                 [&](int c) { return lab[static_cast<std::size_t>(c)] == body_id; });
  constexpr std::size_t kKept = 4096;
  if (nearest_kept_.size() >= kKept) nearest_kept_.clear();
  nearest_kept_.emplace(key, found);
  return found;
}

int SeaChart::nearest_open(int c, int need) {
  return nearest_cell(cols_, rows_, x0_, y0_, kCell, centre(c), c, [&](int n) { return open(n, need); });
}

void SeaChart::grow(Field& f, int budget) {
  int done_here = 0;
  while (f.queued > 0 && done_here < budget) {
    std::vector<int>& bucket = f.front[f.at % 4];
    if (bucket.empty()) {
      ++f.at;
      continue;
    }
    const int c = bucket.back();
    bucket.pop_back();
    --f.queued;
    if (f.dist[static_cast<std::size_t>(c)] != f.at) continue;  // reached sooner since
    ++done_here;
    const int cx = c % cols_, cy = c / cols_;
    for (const Way& wy : kWays) {
      const int nx = cx + wy.dx, ny = cy + wy.dy;
      if (nx < 0 || ny < 0 || nx >= cols_ || ny >= rows_) continue;
      const int n = ny * cols_ + nx;
      if (!open(n, f.need)) continue;
      if (wy.dx && wy.dy && (!open(cy * cols_ + nx, f.need) || !open(ny * cols_ + cx, f.need))) continue;
      const std::uint32_t nd = f.at + static_cast<std::uint32_t>(wy.cost);
      if (nd >= f.dist[static_cast<std::size_t>(n)]) continue;
      f.dist[static_cast<std::size_t>(n)] = nd;
      f.front[nd % 4].push_back(n);
      ++f.queued;
    }
  }
  budget_left_ -= done_here;
  counts_.cells_searched += static_cast<std::uint64_t>(done_here);
  if (f.queued == 0) {
    f.done = true;
    for (auto& b : f.front) std::vector<int>().swap(b);
    ++counts_.fields_made;
  }
}

const SeaChart::Field* SeaChart::field(int goal, int need, int reuse, std::uint64_t frame) {
  if (budget_frame_ != frame) {
    if (budget_frame_ != ~0ull)
      counts_.most_cells_a_frame = std::max(counts_.most_cells_a_frame, kCellsAFrame - budget_left_);
    budget_frame_ = frame;
    budget_left_ = kCellsAFrame;
  }
  Field* near = nullptr;
  Field* exact = nullptr;
  for (Field& f : fields_) {
    if (f.need != need) continue;
    if (f.goal == goal) exact = &f;
    const int apart = cells_apart(f.goal, goal);
    if (f.done && apart <= reuse && (!near || apart < cells_apart(near->goal, goal))) near = &f;
  }
  if (near) {
    near->used = frame;
    return near;
  }
  if (!exact) {
    if (static_cast<int>(fields_.size()) >= kFieldsKept) {
      auto oldest = std::min_element(fields_.begin(), fields_.end(),
                                     [](const Field& a, const Field& b) { return a.used < b.used; });
      fields_.erase(oldest);
    }
    Field& f = fields_.emplace_back();
    f.goal = goal;
    f.need = need;
    f.dist.assign(static_cast<std::size_t>(cells()), kUnreached);
    f.dist[static_cast<std::size_t>(goal)] = 0;
    f.front[0].push_back(goal);
    f.queued = 1;
    exact = &f;
  }
  exact->used = frame;
  if (!exact->done && budget_left_ > 0) grow(*exact, budget_left_);
  return exact->done ? exact : nullptr;
}

int SeaChart::downhill(const Field& f, int c) const {
  const std::uint32_t here = f.dist[static_cast<std::size_t>(c)];
  if (here == kUnreached) return c;
  int best = c;
  std::uint32_t best_d = here;
  const int cx = c % cols_, cy = c / cols_;
  for (const Way& wy : kWays) {
    const int nx = cx + wy.dx, ny = cy + wy.dy;
    if (nx < 0 || ny < 0 || nx >= cols_ || ny >= rows_) continue;
    const int n = ny * cols_ + nx;
    if (wy.dx && wy.dy && (!open(cy * cols_ + nx, f.need) || !open(ny * cols_ + cx, f.need))) continue;
    if (f.dist[static_cast<std::size_t>(n)] < best_d) {
      best = n;
      best_d = f.dist[static_cast<std::size_t>(n)];
    }
  }
  return best;
}

int SeaChart::waypoint(const Field& f, Point from, int look) const {
  std::array<int, 64> chain{};
  const int most = std::clamp(look, 1, static_cast<int>(chain.size()));
  int n = 0;
  for (int c = downhill(f, cell_of(from.x, from.y)); n < most; c = downhill(f, c)) {
    chain[static_cast<std::size_t>(n++)] = c;
    if (c == f.goal || downhill(f, c) == c) break;
  }
  for (int i = n - 1; i > 0; --i)
    if (sight(from, centre(chain[static_cast<std::size_t>(i)]), f.need))
      return chain[static_cast<std::size_t>(i)];
  return chain[0];
}

}  // namespace mv
