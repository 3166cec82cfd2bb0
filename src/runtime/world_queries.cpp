// SPDX-License-Identifier: GPL-3.0-or-later
// The World's questions about where things are: boxes, nearest, edge distance,
// point and overlap tests, free tests, steering; and switching instances off and on.
#include <algorithm>
#include <cmath>

#include "runtime/world.h"

namespace mv {

// The kind's mask, where it has one, stands in for the instance's own sprite. A zero scale on
// either axis counts as no box; callers then skip the instance or fall back to its position.
bool World::has_box(const Instance& inst) const {
  const Kind& kd = reg_.get(inst.kind);
  const SpriteInfo& si = sprites_->get(kd.mask ? kd.mask : inst.sprite);
  return si.known && si.width > 0 && si.height > 0 && inst.xscale != 0 && inst.yscale != 0;
}

Rect World::bbox(const Instance& inst) const { return bbox_at(inst, inst.x, inst.y); }

// Gives the box inst would have at (x, y) without moving it, so a place can be tried before it is
// taken. An unknown sprite yields a rectangle of no size at that point.
Rect World::bbox_at(const Instance& inst, double x, double y) const {
  const Kind& kd = reg_.get(inst.kind);
  const SpriteInfo& si = sprites_->get(kd.mask ? kd.mask : inst.sprite);
  if (!si.known) return {x, y, x, y};
  double l = -si.origin_x * inst.xscale, r = (si.width - si.origin_x) * inst.xscale;
  double t = -si.origin_y * inst.yscale, b = (si.height - si.origin_y) * inst.yscale;
  // A negative scale mirrors the sprite and swaps its edges: width 32, origin 8 and xscale -1 give
  // l = 8 and r = -24, put back in order as -24 to 8.
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (inst.angle == 0) return {x + l, y + t, x + r, y + b};
  const double c = dcos(inst.angle), s = dsin(inst.angle);
  // The extremes start inside out so that the first corner replaces all four. At angle 90 a box of
  // 0..10 by 0..4 becomes 0..4 by -10..0: the upright rectangle round the turned one.
  double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
  const double cx[4] = {l, r, r, l}, cy[4] = {t, t, b, b};
  for (int i = 0; i < 4; ++i) {
    // Counterclockwise on screen with y down.
    const double px = cx[i] * c + cy[i] * s;
    const double py = -cx[i] * s + cy[i] * c;
    x1 = std::min(x1, px);
    x2 = std::max(x2, px);
    y1 = std::min(y1, py);
    y2 = std::max(y2, py);
  }
  return {x + x1, y + y1, x + x2, y + y2};
}

// Null means there is no room or the kind has too few instances, and the caller must walk the
// kind's list instead. The threshold guards only the making of a grid: one already made goes on
// being used when the count drops.
KindGrid* World::grid_for(KindRef k) {
  KindState& s = ks(k);
  if (!room_) return nullptr;
  if (!s.grid) {
    if (s.alive < kGridThreshold) return nullptr;
    s.grid = std::make_unique<KindGrid>(k, room_width(), room_height());
  }
  // Brought up to date on every request, before the caller visits it, since instances may have
  // moved or come and gone since the last one.
  s.grid->sync(*this, s.list, reg_.get(k).stationary, motion_epoch_);
  return s.grid.get();
}

// Gives the same answer as has_box followed by an overlap test of bbox, but looks the sprite up
// once and turns away distant rotated boxes cheaply.
bool World::box_meets(const Instance& inst, const Rect& r) const {
  const Kind& kd = reg_.get(inst.kind);
  const SpriteInfo& si = sprites_->get(kd.mask ? kd.mask : inst.sprite);
  if (!si.known || si.width <= 0 || si.height <= 0 || inst.xscale == 0 || inst.yscale == 0) return false;
  if (inst.angle != 0) {
    // A turned box lies within the circle through its farthest corner: most of what a
    // cell holds is told apart by that alone, without turning its corners.
    const double w = std::max(si.origin_x, si.width - si.origin_x) * std::abs(inst.xscale);
    const double h = std::max(si.origin_y, si.height - si.origin_y) * std::abs(inst.yscale);
    // A 32 by 24 sprite with its origin in the middle has w = 16 and h = 12, so reach is 20. The
    // tiny excess keeps rounding from rejecting a box that the exact test below would accept.
    const double reach = std::sqrt(w * w + h * h) * (1 + 1e-9) + 1e-9;
    if (!Rect{inst.x - reach, inst.y - reach, inst.x + reach, inst.y + reach}.overlaps(r)) return false;
  }
  return bbox(inst).overlaps(r);
}

// Appends to out the active instances whose box and outline both meet r. The cheaper box test
// comes first, and exclude may be null.
void World::gather(KindRef k, const Rect& r, std::vector<Instance*>& out, const Instance* exclude) {
  const size_t start = out.size();
  for_each_member(k, [&](KindRef m) {
    auto test = [&](Instance& p) {
      if (&p == exclude || p.kind != m || !active(p)) return;
      if (box_meets(p, r) && outline_meets(p, r)) out.push_back(&p);
    };
    if (KindGrid* g = grid_for(m)) {
      g->visit(*this, r, test);
    } else {
      for (Instance* p : ks(m).list)
        if (p) test(*p);
    }
  });
  // Only the part added here is sorted, so what the caller already had in out stays in place.
  // Sorting by seq_ makes the result the same whether grid or list supplied it.
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
            [](const Instance* a, const Instance* b) { return a->seq_ < b->seq_; });
}

namespace {
// The better of two candidates: the smaller distance, the older instance on a tie.
bool better(double d, const Instance* p, double best_d, const Instance* best) {
  // Deciding ties by id keeps the choice independent of the order in which candidates are visited.
  return !best || d < best_d || (d == best_d && p->id < best->id);
}
}  // namespace

// Measures to each instance's position, not its box, and returns null if there is no candidate.
// The best so far carries over from one member kind to the next, so later grids can stop sooner.
Instance* World::nearest(KindRef k, double x, double y, const Instance* exclude) {
  Instance* best = nullptr;
  double best_d = 0;
  for_each_member(k, [&](KindRef m) {
    auto test = [&](Instance& p) {
      if (&p == exclude || p.kind != m || !active(p)) return;
      const double d = point_distance(x, y, p.x, p.y);
      if (better(d, &p, best_d, best)) {
        best = &p;
        best_d = d;
      }
    };
    if (KindGrid* g = grid_for(m)) {
      const Rect at{x, y, x, y};
      const std::uint32_t mark = g->next_mark(*this);
      for (int ring = 0;; ++ring) {
        if (!g->visit_ring(at, ring, mark, test)) break;
        // An unvisited ring could still hold something nearer until the best is within the
        // distance already covered. A best at 1.5 cells does not end the search after ring 1, but
        // does after ring 2.
        if (best && best_d <= ring * KindGrid::kCell) break;
      }
    } else {
      for (Instance* p : ks(m).list)
        if (p) test(*p);
    }
  });
  return best;
}

// Measures from box to box, with the rings spreading from the whole box of from rather than its
// position. An instance with an unknown sprite counts as a point, and kFar means nothing was
// found.
double World::edge_distance(const Instance& from, KindRef k) {
  const Rect box = bbox(from);
  const Instance* best = nullptr;
  double best_d = kFar;
  for_each_member(k, [&](KindRef m) {
    auto test = [&](Instance& p) {
      if (&p == &from || p.kind != m || !active(p)) return;
      const double d = rect_distance(box, bbox(p));
      if (better(d, &p, best_d, best)) {
        best = &p;
        best_d = d;
      }
    };
    if (KindGrid* g = grid_for(m)) {
      const std::uint32_t mark = g->next_mark(*this);
      for (int ring = 0;; ++ring) {
        if (!g->visit_ring(box, ring, mark, test)) break;
        if (best && best_d <= ring * KindGrid::kCell) break;
      }
    } else {
      for (Instance* p : ks(m).list)
        if (p) test(*p);
    }
  });
  return best ? best_d : kFar;
}

// Where several cover the point, the one with the lowest seq_ wins. Boxless instances are passed
// over, even one standing exactly there.
Instance* World::at_point(KindRef k, double x, double y) {
  Instance* best = nullptr;
  for_each_member(k, [&](KindRef m) {
    auto test = [&](Instance& p) {
      if (p.kind != m || !active(p) || !has_box(p)) return;
      if (!bbox(p).contains(x, y) || !outline_covers(p, x, y)) return;
      if (!best || p.seq_ < best->seq_) best = &p;
    };
    if (KindGrid* g = grid_for(m)) {
      g->visit(*this, Rect{x, y, x, y}, test);
    } else {
      for (Instance* p : ks(m).list)
        if (p) test(*p);
    }
  });
  return best;
}

// Tries self's upright box at (x, y) against the others' boxes and outlines; self's own outline is
// not consulted. The first hit is the one with the lowest seq_.
Instance* World::overlap_at(const Instance& self, double x, double y, KindRef k) {
  if (!has_box(self)) return nullptr;
  std::vector<Instance*> hits;
  gather(k, bbox_at(self, x, y), hits, &self);
  return hits.empty() ? nullptr : hits.front();
}

std::vector<Instance*> World::overlapping(const Instance& self, KindRef k) {
  std::vector<Instance*> hits;
  if (has_box(self)) gather(k, bbox(self), hits, &self);
  return hits;
}

// Unlike gather, this counts boxless instances by their position and does not look at outlines, so
// a box that merely touches r with an empty corner is included.
std::vector<Instance*> World::in_rect(KindRef k, const Rect& r) {
  std::vector<Instance*> out;
  for_each_member(k, [&](KindRef m) {
    auto test = [&](Instance& p) {
      if (p.kind != m || !active(p)) return;
      if (has_box(p) ? bbox(p).overlaps(r) : r.contains(p.x, p.y)) out.push_back(&p);
    };
    if (KindGrid* g = grid_for(m)) {
      g->visit(*this, r, test);
    } else {
      for (Instance* p : ks(m).list)
        if (p) test(*p);
    }
  });
  std::sort(out.begin(), out.end(), [](const Instance* a, const Instance* b) { return a->seq_ < b->seq_; });
  return out;
}

bool World::point_free(double x, double y) {
  for (KindRef k : solid_kinds_)
    if (at_point(k, x, y)) return false;
  return true;
}

// A self without a box finds every place free, because overlap_at then reports no hit.
bool World::place_free(const Instance& self, double x, double y) {
  for (KindRef k : solid_kinds_)
    if (overlap_at(self, x, y, k)) return false;
  return true;
}

void World::head_for(Instance& inst, double x, double y, double spd) {
  inst.direction = point_direction(inst.x, inst.y, x, y);
  inst.speed = spd;
}

bool World::steer_toward(Instance& inst, double gx, double gy, double step, const SteerSettings& s) {
  const double d = point_distance(inst.x, inst.y, gx, gy);
  if (d <= step) {
    if (place_free(inst, gx, gy)) {
      inst.x = gx;
      inst.y = gy;
    }
    return true;
  }
  const double goal = point_direction(inst.x, inst.y, gx, gy);
  const double cur = inst.direction;
  const double max_turn = std::max(0.0, s.max_turn);
  const double turn_step = std::max(1.0, s.turn_step);
  const double want = angle_difference(goal, cur);
  const double first = std::abs(want) > max_turn ? cur + (want > 0 ? max_turn : -max_turn) : goal;
  const double ahead = step * std::max(1.0, s.look_ahead);
  // Open water on the chart is free at any heading: the land is asked only near it.
  auto free = [&](const Point& p) { return charted_open(inst, p.x, p.y) || place_free(inst, p.x, p.y); };
  auto clear = [&](double dir) {
    return free(offset(inst.x, inst.y, step, dir)) && free(offset(inst.x, inst.y, ahead, dir));
  };
  // Directions fanning out from the preferred one, nearer the goal first. The first
  // clear one is taken if the turn allows it; otherwise the ship turns toward it on
  // the spot, so that a ship blocked by a coast keeps turning the same way.
  const double side = want >= 0 ? 1.0 : -1.0;
  for (double off = 0; off <= 180.0; off += turn_step) {
    for (double sign : {side, -side}) {
      if (off == 0 && sign != side) continue;
      const double dir = first + sign * off;
      if (!clear(dir)) continue;
      const double turn = angle_difference(dir, cur);
      if (std::abs(turn) <= max_turn + 1e-9) {
        const Point p = offset(inst.x, inst.y, step, dir);
        inst.x = p.x;
        inst.y = p.y;
        inst.direction = wrap_angle(dir);
        return false;
      }
      const double limited = cur + (turn > 0 ? max_turn : -max_turn);
      if (s.on_spot) {
        inst.direction = wrap_angle(limited);
      } else if (clear(limited)) {
        const Point p = offset(inst.x, inst.y, step, limited);
        inst.x = p.x;
        inst.y = p.y;
        inst.direction = wrap_angle(limited);
      }
      return false;
    }
  }
  // Boxed in on every side: turn on the spot.
  if (s.on_spot) inst.direction = wrap_angle(cur + side * std::max(turn_step, max_turn));
  return false;
}

// ---------------------------------------------------------------- switching

void World::switch_off(KindRef k) {
  // One stamp per member kind does the switching, with no walk over instances; their own off_
  // flags and the off count are left alone.
  for_each_member(k, [&](KindRef m) { ks(m).off_stamp = ++stamp_; });
}

void World::switch_on(KindRef k) {
  for_each_member(k, [&](KindRef m) {
    KindState& s = ks(m);
    s.off_stamp = 0;
    // The off count tells how many instances are flagged one by one, so the walk is skipped when
    // there are none.
    if (s.off > 0)
      for (Instance* p : s.list)
        if (p && !p->removed_ && p->kind == m && p->off_) {
          p->off_ = false;
          --s.off;
        }
  });
}

void World::switch_off(Instance& inst) {
  // Leaving early on a repeated call keeps the kind's off count at one per flagged instance.
  if (inst.removed_ || inst.off_) return;
  inst.off_ = true;
  ++ks(inst.kind).off;
}

void World::switch_on(Instance& inst) {
  if (inst.removed_) return;
  if (inst.off_) {
    inst.off_ = false;
    --ks(inst.kind).off;
  }
  // Still inactive with its own flag cleared, the instance is held by its kind's stamp. A fresh
  // stamp, higher than that one, brings back this instance alone.
  if (!active(inst)) inst.on_stamp_ = ++stamp_;
}

// With inside false, the instances that do not meet r are switched off instead. Boxless ones are
// judged by their position.
void World::switch_off_region(KindRef k, const Rect& r, bool inside) {
  for_each_member(k, [&](KindRef m) {
    for (Instance* p : ks(m).list) {
      if (!p || p->removed_ || p->kind != m || !active(*p)) continue;
      const bool in = has_box(*p) ? bbox(*p).overlaps(r) : r.contains(p->x, p->y);
      if (in == inside) switch_off(*p);
    }
  });
}

void World::switch_on_region(KindRef k, const Rect& r, bool inside) {
  for_each_member(k, [&](KindRef m) {
    auto test = [&](Instance& p) {
      if (p.removed_ || p.kind != m || active(p)) return;
      const bool in = has_box(p) ? bbox(p).overlaps(r) : r.contains(p.x, p.y);
      if (in == inside) switch_on(p);
    };
    // The grid is asked only about what is near r, so switching on what lies outside needs the
    // full list.
    KindGrid* g = inside ? grid_for(m) : nullptr;
    if (g) {
      g->visit(*this, r, test);
    } else {
      for (Instance* p : ks(m).list)
        if (p) test(*p);
    }
  });
}

}  // namespace mv
