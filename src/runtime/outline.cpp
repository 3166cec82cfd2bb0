// SPDX-License-Identifier: GPL-3.0-or-later
// Outlines: the shape of a sprite's drawn body that contacts and point tests see, where
// the whole frame would reach well past it (an island's sand blob, turned and scaled,
// leaves most of its frame's box over open water). Tests meet the box first; only
// what passes it is tried against the outline.
#include <algorithm>
#include <cmath>

#include "runtime/world.h"

namespace mv {

SpriteOutline::SpriteOutline(std::vector<std::vector<Point>> outlines) : frames(std::move(outlines)) {
  for (const std::vector<Point>& o : frames) {
    Rect b{1e300, 1e300, -1e300, -1e300};
    for (const Point& p : o)
      b = {std::min(b.x1, p.x), std::min(b.y1, p.y), std::max(b.x2, p.x), std::max(b.y2, p.y)};
    bounds.push_back(o.empty() ? Rect{} : b);
  }
}

void SpriteBook::set_outline(SpriteRef s, SpriteOutline o) {
  if (!s) return;
  if (outline_.size() <= s.id()) outline_.resize(s.id() + 1u);
  outline_[s.id()] = std::move(o);
}

namespace {

// From the room into a frame's own units: the inverse of the turn, scale and origin
// that place the frame.
struct ToFrame {
  double x, y, c, s, kx, ky, ox, oy;
  Point operator()(double wx, double wy) const {
    const double dx = wx - x, dy = wy - y;
    return {(dx * c - dy * s) / kx + ox, (dx * s + dy * c) / ky + oy};
  }
};

// Even-odd: does the closed outline hold the point?
bool holds(const std::vector<Point>& o, Point q) {
  bool in = false;
  for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
    const Point& a = o[i];
    const Point& b = o[j];
    if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool cross_over(Point a, Point b, Point c, Point d) {
  const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// Inside the four-cornered shape (a box turned into the frame's units: convex, in
// either winding)?
bool in_quad(const Point (&q)[4], Point p) {
  bool neg = false, pos = false;
  for (int i = 0; i < 4; ++i) {
    const double c = cross(q[i], q[(i + 1) % 4], p);
    neg |= c < 0;
    pos |= c > 0;
  }
  return !(neg && pos);
}

}  // namespace

namespace {
struct Found {
  const std::vector<Point>* outline = nullptr;
  const Rect* bounds = nullptr;
  ToFrame to{};
};

Found find_outline(const SpriteBook& book, SpriteRef sprite, const Instance& inst) {
  Found f;
  const SpriteOutline* ol = book.outline(sprite);
  if (!ol || inst.xscale == 0 || inst.yscale == 0) return f;
  const SpriteInfo& si = book.get(sprite);
  const int n = static_cast<int>(ol->frames.size());
  int frame = 0;
  if (n > 1) {
    const double fl = std::floor(inst.frame);
    frame = std::isfinite(fl) ? static_cast<int>(std::fmod(fl, static_cast<double>(n))) : 0;
    if (frame < 0) frame += n;
  }
  if (ol->frames[static_cast<size_t>(frame)].size() < 3) return f;
  f.outline = &ol->frames[static_cast<size_t>(frame)];
  f.bounds = &ol->bounds[static_cast<size_t>(frame)];
  const double c = inst.angle == 0 ? 1 : dcos(inst.angle), s = inst.angle == 0 ? 0 : dsin(inst.angle);
  f.to = {inst.x, inst.y, c, s, inst.xscale, inst.yscale, si.origin_x, si.origin_y};
  return f;
}
}  // namespace

bool World::outline_covers(const Instance& inst, double x, double y) const {
  const Kind& kd = reg_.get(inst.kind);
  const Found f = find_outline(*sprites_, kd.mask ? kd.mask : inst.sprite, inst);
  if (!f.outline) return true;
  const Point q = f.to(x, y);
  if (!f.bounds->contains(q.x, q.y)) return false;
  return holds(*f.outline, q);
}

bool World::outline_meets(const Instance& inst, const Rect& r) const {
  const Kind& kd = reg_.get(inst.kind);
  const Found f = find_outline(*sprites_, kd.mask ? kd.mask : inst.sprite, inst);
  if (!f.outline) return true;
  const Point q[4] = {f.to(r.x1, r.y1), f.to(r.x2, r.y1), f.to(r.x2, r.y2), f.to(r.x1, r.y2)};
  const Rect& b = *f.bounds;
  double x1 = q[0].x, x2 = q[0].x, y1 = q[0].y, y2 = q[0].y;
  for (const Point& p : q) {
    x1 = std::min(x1, p.x);
    x2 = std::max(x2, p.x);
    y1 = std::min(y1, p.y);
    y2 = std::max(y2, p.y);
  }
  if (x2 < b.x1 || b.x2 < x1 || y2 < b.y1 || b.y2 < y1) return false;
  const std::vector<Point>& o = *f.outline;
  // A corner of the box on the body, a point of the outline inside the box, or an edge
  // of each crossing.
  if (holds(o, q[0]) || in_quad(q, o.front())) return true;
  for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
    const Point& a = o[j];
    const Point& c = o[i];
    // Most edges of the outline lie wholly to one side of the box.
    if ((a.x < x1 && c.x < x1) || (a.x > x2 && c.x > x2) || (a.y < y1 && c.y < y1) || (a.y > y2 && c.y > y2))
      continue;
    for (int k = 0; k < 4; ++k)
      if (cross_over(a, c, q[k], q[(k + 1) % 4])) return true;
  }
  return false;
}

}  // namespace mv
