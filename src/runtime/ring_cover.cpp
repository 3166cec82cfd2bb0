// SPDX-License-Identifier: GPL-3.0-or-later
// Pieces of rings wholly under opaque ground, worked out once and checked each frame.
#include "runtime/ring_cover.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "runtime/media.h"
#include "runtime/world.h"

namespace mv {
namespace {

// Rings worked out in a frame at most: a view full of new surf is covered over a few
// frames, drawn whole meanwhile.
constexpr int kMostWorkedOut = 32;
// Sample spacing over a piece, in room units: each sample stands for the disc round it
// that holds its share of the piece.
constexpr double kSampleStep = 8;
// Pixels of filtering and rounding at an outline's edge, kept for a pixel of at least
// this many room units (the widest zoom on a window of 1152 pixels or more), so that
// an answer holds at every zoom.
constexpr double kEdgePixels = 2;
constexpr double kLeastUnitsPerPixel = 2.5;
// Notes of rings not drawn for this long are dropped.
constexpr std::uint64_t kForgetAfter = 600;

void mix(std::uint64_t& h, double d) {
  std::uint64_t v;
  std::memcpy(&v, &d, sizeof v);
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

// Is the point inside the polygon and at least `d` from each of its edges?
bool deep_inside(const std::vector<Point>& poly, double x, double y, double d) {
  bool in = false;
  const double d2 = d * d;
  const size_t n = poly.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point a = poly[j], b = poly[i];
    if ((b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x) in = !in;
    const double ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey;
    double t = len2 > 0 ? ((x - a.x) * ex + (y - a.y) * ey) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double qx = a.x + t * ex - x, qy = a.y + t * ey - y;
    if (qx * qx + qy * qy < d2) return false;
  }
  return in;
}

}  // namespace

std::uint64_t RingCover::look_of(const Instance& p) {
  std::uint64_t h = 1469598103934665603ull;
  for (double v : {p.x, p.y, p.angle, p.xscale, p.yscale, p.alpha, p.depth, std::floor(p.frame)}) mix(h, v);
  mix(h, static_cast<double>(p.sprite.id()) + (p.visible ? 0.5 : 0));
  return h;
}

int RingCover::pieces_hidden() const {
  int n = 0;
  for (const auto& [id, note] : notes_) n += std::popcount(note.hidden);
  return n;
}

bool RingCover::still_holds(World& w, const Note& n) {
  for (const Member& m : n.covers) {
    const Instance* p = w.find(m.id);
    if (!p || !w.active(*p) || look_of(*p) != m.look) return false;
  }
  return true;
}

std::uint32_t RingCover::hidden(World& w, const Instance& ring, const Ring& shape, const Cover& cover,
                                double units_per_pixel) {
  if (w.frame() != frame_) {
    frame_ = w.frame();
    worked_ = 0;
    if (frame_ >= swept_ + kForgetAfter) {
      swept_ = frame_;
      std::erase_if(notes_, [&](const auto& e) { return e.second.used + kForgetAfter < frame_; });
    }
  }
  const double s = std::fabs(ring.xscale);
  if (s != std::fabs(ring.yscale) || !(s > 0) || !(units_per_pixel > 0)) return 0;
  const double margin = kEdgePixels * std::max(units_per_pixel, kLeastUnitsPerPixel);
  auto it = notes_.find(ring.id);
  if (it != notes_.end()) {
    Note& n = it->second;
    if (n.x == ring.x && n.y == ring.y && n.angle == ring.angle && s >= n.lo && s <= n.hi &&
        n.margin >= margin && still_holds(w, n)) {
      n.used = frame_;
      return n.hidden;
    }
  }
  if (worked_ >= kMostWorkedOut) return 0;
  ++worked_;
  Note& n = notes_[ring.id];
  work_out(w, ring, shape, cover, margin, n);
  n.used = frame_;
  return n.hidden;
}

void RingCover::work_out(World& w, const Instance& ring, const Ring& shape, const Cover& cover,
                         double margin_px, Note& n) {
  const double s = std::fabs(ring.xscale);
  n = {};
  n.x = ring.x;
  n.y = ring.y;
  n.angle = ring.angle;
  n.lo = std::max(1e-3, s - shape.grows);
  n.hi = s + shape.grows;
  n.margin = margin_px;
  // Where any piece may reach at any of those scales: between these radii.
  const double half = kPi / shape.sectors;
  const double r_in = shape.inner * std::cos(half) * n.lo;
  const double r_out = shape.outer / std::cos(half) * n.hi;
  if (!(r_out > r_in) || shape.sectors < 3 || shape.sectors > 32) return;
  struct Candidate {
    const Instance* p;
    const std::vector<Point>* outline;
    Rect bounds;
    double ox, oy, c, sn, scale;
  };
  std::vector<Candidate> cands;
  const SpriteBook& book = w.sprites();
  for (Instance* p :
       w.in_rect(cover.kind, {ring.x - r_out, ring.y - r_out, ring.x + r_out, ring.y + r_out})) {
    if (p->removed() || !w.active(*p) || !p->visible || p->alpha < 1 || !(p->depth < cover.depth_of))
      continue;
    const double ps = std::fabs(p->xscale);
    if (ps != std::fabs(p->yscale) || !(ps > 0)) continue;
    const SpriteOutline* o = book.outline(p->sprite);
    const SpriteInfo& info = book.get(p->sprite);
    if (!o || !info.known) continue;
    const int count = static_cast<int>(o->frames.size());
    const int f = count == 1 ? 0 : ((static_cast<int>(std::floor(p->frame)) % count) + count) % count;
    if (o->frames[static_cast<size_t>(f)].size() < 3) continue;
    cands.push_back({p, &o->frames[static_cast<size_t>(f)], o->bounds[static_cast<size_t>(f)], info.origin_x,
                     info.origin_y, dcos(p->angle), dsin(p->angle), ps});
  }
  const double rc = dcos(ring.angle), rs = dsin(ring.angle);
  size_t last = 0;
  // A sample at (x, y) standing for the disc of radius `reach` round it: is that disc
  // inside one covering instance's opaque body?
  const auto covered = [&](double x, double y, double reach) {
    for (size_t t = 0; t < cands.size(); ++t) {
      const size_t i = (last + t) % cands.size();
      const Candidate& k = cands[i];
      const double dx = x - k.p->x, dy = y - k.p->y;
      const double lx = (dx * k.c - dy * k.sn) / k.scale + k.ox, ly = (dx * k.sn + dy * k.c) / k.scale + k.oy;
      const double d = (reach + margin_px) / k.scale + cover.margin;
      if (lx - d < k.bounds.x1 || lx + d > k.bounds.x2 || ly - d < k.bounds.y1 || ly + d > k.bounds.y2)
        continue;
      if (!deep_inside(*k.outline, lx, ly, d)) continue;
      last = i;
      return true;
    }
    return false;
  };
  // Every instance that might cover it: a change in any of them asks again.
  for (const Candidate& k : cands) n.covers.push_back({k.p->id, look_of(*k.p)});
  if (cands.empty()) return;
  const double step = 2 * half;
  const int nr = std::max(1, static_cast<int>(std::ceil((r_out - r_in) / kSampleStep)));
  const double dr = (r_out - r_in) / nr;
  for (int k = 0; k < shape.sectors; ++k) {
    const int nt = std::max(1, static_cast<int>(std::ceil(r_out * step / kSampleStep)));
    const double dt = step / nt;
    bool all = true;
    for (int a = 0; a < nr && all; ++a) {
      const double r = r_in + (a + 0.5) * dr;
      // The farthest any point of this cell lies from its middle.
      const double reach = std::hypot(dr / 2, (r + dr / 2) * dt / 2);
      for (int b = 0; b < nt && all; ++b) {
        const double t = k * step + (b + 0.5) * dt;
        // Round the ring's origin as Renderer::ring turns it.
        const double bx = r * std::cos(t), by = r * std::sin(t);
        all = covered(ring.x + bx * rc + by * rs, ring.y - bx * rs + by * rc, reach);
      }
    }
    if (all) n.hidden |= 1u << k;
  }
}

}  // namespace mv
