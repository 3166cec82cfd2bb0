// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the room's sea: made once per stretch of the view, shown every frame.
#include "runtime/sea.h"

#include <cmath>

namespace mv {
namespace {

// A view needing more stretches than this is drawn directly (a window of absurd size).
constexpr long long kMostShown = 4096;
// Frames a picture is kept out of sight (the view scrolls back and forth).
constexpr std::uint64_t kKeptOutOfSight = 60;
// Pictures made in a frame at most: a new zoom's are made over a few frames, the tile
// laid directly until they all are, and none in its first, which makes its ground.
constexpr int kMostMadeAFrame = 8;

std::uint64_t key(int i, int j) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(i)) << 32) | static_cast<std::uint32_t>(j);
}

}  // namespace

void SeaPictures::lay(Renderer& g, const Rect& area, SpriteRef tile, const SpriteInfo& t) {
  // Each tile a hair larger than its step, so that rounding to pixels leaves no seam;
  // a tile's hair reaches a unit or two past its step, so the one before counts too.
  const double sx = 1 + 2 / t.width, sy = 1 + 2 / t.height;
  const double x0 = std::floor((area.x1 - 2) / t.width) * t.width;
  const double y0 = std::floor((area.y1 - 2) / t.height) * t.height;
  for (double ty = y0; ty < area.y2; ty += t.height)
    for (double tx = x0; tx < area.x2; tx += t.width)
      g.sprite(tile, 0, tx + t.origin_x, ty + t.origin_y, sx, sy, 0, kWhite, 1);
}

void SeaPictures::clear(Renderer* current) {
  if (current && current == renderer_)
    for (auto& [k, p] : kept_) current->forget_picture(p.id);
  kept_.clear();
}

bool SeaPictures::draw(Renderer& g, const Rect& shown, SpriteRef tile, const SpriteInfo& info) {
  ++frame_;
  if (&g != renderer_ || g.picture_generation() != generation_) {
    // Pictures of another renderer, or lost ones: nothing to give back.
    kept_.clear();
    renderer_ = &g;
    generation_ = g.picture_generation();
  }
  if (!g.keeps_pictures()) return false;
  const Point k = g.view_scale();
  const double t = g.picture_size();
  if (!(k.x > 0) || !(k.y > 0) || !(t >= 16)) return false;
  if (k.x != kx_ || k.y != ky_ || tile != tile_) {
    // Another zoom or another sea: the old pictures are of no more use.
    clear(&g);
    kx_ = k.x;
    ky_ = k.y;
    tile_ = tile;
    return false;
  }
  const int i1 = static_cast<int>(std::floor((shown.x1 * k.x - 1) / t));
  const int i2 = static_cast<int>(std::floor((shown.x2 * k.x + 1) / t));
  const int j1 = static_cast<int>(std::floor((shown.y1 * k.y - 1) / t));
  const int j2 = static_cast<int>(std::floor((shown.y2 * k.y + 1) / t));
  if (static_cast<long long>(i2 - i1 + 1) * (j2 - j1 + 1) > kMostShown) return false;
  const auto area_of = [&](int i, int j) {
    return Rect{i * t / k.x, j * t / k.y, (i + 1) * t / k.x, (j + 1) * t / k.y};
  };
  // Those out of sight a while go first, so that the view's own always find room.
  for (auto it = kept_.begin(); it != kept_.end();) {
    if (it->second.seen + kKeptOutOfSight < frame_) {
      g.forget_picture(it->second.id);
      it = kept_.erase(it);
    } else {
      ++it;
    }
  }
  int made = 0;
  bool whole = true;
  for (int j = j1; j <= j2; ++j)
    for (int i = i1; i <= i2; ++i) {
      Kept& p = kept_[key(i, j)];
      p.seen = frame_;
      if (p.id) continue;
      if (made == kMostMadeAFrame) {
        whole = false;
        continue;
      }
      ++made;
      const Rect area = area_of(i, j);
      p.id = g.begin_picture(0, area);
      if (!p.id) {
        kept_.erase(key(i, j));
        return false;
      }
      lay(g, area, tile, info);
      g.end_picture();
      ++made_;
    }
  if (!whole) return false;
  for (int j = j1; j <= j2; ++j)
    for (int i = i1; i <= i2; ++i) g.opaque_picture(kept_[key(i, j)].id, area_of(i, j));
  return true;
}

}  // namespace mv
