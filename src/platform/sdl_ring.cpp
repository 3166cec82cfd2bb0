// SPDX-License-Identifier: GPL-3.0-or-later
// Sprites drawn as rings: a band of pieces round the origin, the empty middle, the
// empty corners and the pieces covered from above left out.
#include <algorithm>
#include <cmath>

#include "platform/sdl_renderer.h"

namespace mv::platform {

// Takes the sprite's picture from the cache, builds each visible sector as a four-cornered piece
// in the sprite's own units, trims it to the inked box, then scales, turns and moves it into
// window pixels for polygon(). Sprites that cannot be drawn this way go to sprite() with the same
// arguments. While rehearsing, it only asks the cache for the size and draws nothing.
void SdlRenderer::ring(SpriteRef s, int frame, double x, double y, double xscale, double yscale, double angle,
                       Color blend, double alpha, int sectors, double inner, double outer,
                       std::uint32_t hidden) {
  if (!(alpha > 0) || !s) return;
  const SpriteInfo* info = info_of(s);
  const double px_per_unit = xf_.k() * std::max(std::fabs(xscale), std::fabs(yscale));
  if (rehearsing_) {
    if (info) sprites_.warm(s, px_per_unit);
    return;
  }
  const SpriteFrame* pic = info ? sprites_.frame(s, frame, px_per_unit) : nullptr;
  // The negated comparisons also send NaN radii to sprite(). `hidden` has 32 bits, one a piece,
  // hence the upper limit on sectors.
  if (!rings_ || !pic || !(inner >= 0) || !(outer > inner) || sectors < 3 || sectors > 32) {
    sprite(s, frame, x, y, xscale, yscale, angle, blend, alpha);
    return;
  }
  // An empty region means a frame without ink, or a picture still being made in the background.
  if (!pic->region) return;
  // The inked part of the frame round the origin, and where it lies on the page.
  const double ax1 = pic->x1 * info->width - info->origin_x, ax2 = pic->x2 * info->width - info->origin_x;
  // Fractions of the frame become units from the origin: with width 100, origin 50 and x1 0.1, ax1
  // is -40.
  const double ay1 = pic->y1 * info->height - info->origin_y, ay2 = pic->y2 * info->height - info->origin_y;
  const AtlasRegion& r = pic->region;
  const double du = (r.u2 - r.u1) / (ax2 - ax1), dv = (r.v2 - r.v1) / (ay2 - ay1);
  double c = 1, sn = 0;
  if (angle != 0) {
    c = dcos(angle);
    sn = dsin(angle);
  }
  // The whole sprite's corners, for culling.
  {
    const double lx[4] = {ax1, ax2, ax2, ax1}, ly[4] = {ay1, ay1, ay2, ay2};
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) {
      const double bx = lx[i] * xscale, by = ly[i] * yscale;
      p[i] = xf_.at(x + bx * c + by * sn, y - bx * sn + by * c);
    }
    if (culled(p, 4)) return;
  }
  // Must come before polygon(), which adds to the current batch's texture.
  use(r.texture);
  const SDL_Color col{blend.r, blend.g, blend.b,
                      static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255))};
  // Each piece is cut to the inked part, so that it samples nothing else on the page.
  const auto cut = [](std::vector<Point>& in, std::vector<Point>& out, auto inside, auto meet) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
      const Point a = in[i], b = in[(i + 1) % in.size()];
      const bool ia = inside(a), ib = inside(b);
      if (ia) out.push_back(a);
      // `meet` runs only when the edge crosses the side, so its divisor is never zero.
      if (ia != ib) out.push_back(meet(a, b));
    }
    in.swap(out);
  };
  std::vector<Point>& piece = ring_a_;
  std::vector<Point>& spare = ring_b_;
  for (int k = 0; k < sectors; ++k) {
    if (hidden >> k & 1u) continue;
    piece.clear();
    for (int n = 0; n < 4; ++n) piece.push_back(ring_corner(k, n, sectors, inner, outer));
    const auto at_x = [](double edge) {
      return [edge](Point a, Point b) { return Point{edge, a.y + (b.y - a.y) * (edge - a.x) / (b.x - a.x)}; };
    };
    const auto at_y = [](double edge) {
      return [edge](Point a, Point b) { return Point{a.x + (b.x - a.x) * (edge - a.y) / (b.y - a.y), edge}; };
    };
    // Cut before scaling and turning, while the box's sides are still upright: with ax2 40, the
    // edge from (30, 0) to (50, 10) ends at (40, 5).
    cut(
        piece, spare, [&](Point p) { return p.x >= ax1; }, at_x(ax1));
    cut(
        piece, spare, [&](Point p) { return p.x <= ax2; }, at_x(ax2));
    cut(
        piece, spare, [&](Point p) { return p.y >= ay1; }, at_y(ay1));
    cut(
        piece, spare, [&](Point p) { return p.y <= ay2; }, at_y(ay2));
    // Nothing of this piece lies over ink.
    if (piece.size() < 3) continue;
    poly_.clear();
    for (const Point& q : piece) {
      const double bx = q.x * xscale, by = q.y * yscale;
      // Texture coordinates come from the unscaled point, so a negative scale mirrors the picture.
      poly_.push_back(
          {xf_.at(x + bx * c + by * sn, y - bx * sn + by * c),
           col,
           {static_cast<float>(r.u1 + (q.x - ax1) * du), static_cast<float>(r.v1 + (q.y - ay1) * dv)}});
    }
    polygon(poly_.data(), static_cast<int>(poly_.size()));
  }
  ++stats_.quads;
}

}  // namespace mv::platform
