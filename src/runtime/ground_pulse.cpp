// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of a kind that pulses (the surf at the wide views): which are made again
// each frame, and the part of a stretch each is drawn in.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "runtime/ground.h"
#include "runtime/world.h"

namespace mv {
namespace {

// Stretches of a pulsing kind missing from a view that are all made in one frame.
constexpr size_t kFewMissing = 6;
// Pixels past the window's edge that a picture of a pulsing kind is drawn in, so that
// the view may scroll that far before its picture is due to be made again.
constexpr double kPartMargin = 32;

}  // namespace

StillGround::PixelBox StillGround::around_sight(const Chunk& c, double margin) const {
  const int t = renderer_ ? renderer_->picture_size() : 256;
  const auto at = [t](double v, int origin) {
    return std::clamp(static_cast<int>(std::floor(v)) - origin, 0, t);
  };
  return {at(sight_x1_ - margin, c.i * t), at(sight_y1_ - margin, c.j * t),
          at(sight_x2_ + margin + 1, c.i * t), at(sight_y2_ + margin + 1, c.j * t)};
}

StillGround::PixelBox StillGround::part_of(const Chunk& c) const {
  if (most_frames_old_ <= 0) {
    const int t = renderer_ ? renderer_->picture_size() : 256;
    return {0, 0, t, t};
  }
  return around_sight(c, kPartMargin);
}

StillGround::PixelBox StillGround::in_sight(const Chunk& c) const { return around_sight(c, 1); }

void StillGround::choose_due(World& w, Renderer& g, Scale& s) {
  const std::uint64_t now = w.frame();
  std::vector<std::pair<std::uint64_t, Chunk*>> order;
  for (Chunk* c : shown_) {
    c->due = false;
    if (c->layers.empty()) continue;
    bool missing = c->groups.empty(), stand_in = false;
    std::uint64_t oldest = now;
    const PixelBox seen = in_sight(*c);
    for (const Group& gr : c->groups) {
      // Drawn only in part, and the view has since moved past it.
      missing |= !gr.picture.baked || !gr.picture.part.holds(seen);
      stand_in |= gr.picture.stand_in && gr.picture.sprites_made != g.sprites_made();
      oldest = std::min(oldest, gr.picture.made_at);
    }
    // Drawn with a sprite at a near size, now made: before the others.
    order.emplace_back(missing ? ~0ull : stand_in ? ~0ull - 1 : now - oldest, c);
  }
  // The oldest first (the missing before them all), in the view's order among equals.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  const auto per_turn = static_cast<size_t>(most_frames_old_);
  size_t share = (order.size() + per_turn - 1) / per_turn;
  // A few stretches missing (come into sight as the view scrolls) are made at once with
  // the share; many (a new zoom) are made a share a frame, the kind drawn directly until
  // they all are, so that the first frame at a zoom costs little more than before.
  const auto missing = static_cast<size_t>(
      std::count_if(order.begin(), order.end(), [](const auto& o) { return o.first == ~0ull; }));
  if (missing <= std::max(share, kFewMissing)) share += missing;
  // A zoom's first frame, which makes its sprites and ground, leaves its share to the
  // next.
  if (s.since == use_ && missing > kFewMissing && !remake_all_) share = 0;
  for (size_t n = 0; n < order.size(); ++n) {
    const auto [age, c] = order[n];
    if (!remake_all_ && (n >= share || age == 0)) break;
    c->due = true;
    // Gathered again, for anything come or gone meanwhile, and drawn again.
    c->built = false;
    build(w, g, s, *c);
    for (Group& gr : c->groups) gr.picture.baked = false;
  }
}

bool StillGround::may_show(const World& w, const Chunk& c, int from, int to) const {
  for (const Group& gr : c.groups)
    if (gr.from == from && gr.to == to)
      return gr.picture.baked && gr.picture.part.holds(in_sight(c)) &&
             w.frame() - std::min(w.frame(), gr.picture.made_at) <=
                 static_cast<std::uint64_t>(most_frames_old_);
  return false;
}

void StillGround::forget_unused(Renderer& g, const Scale& in_use) {
  // Pictures not shown for as long as they may stay, or of another zoom, are of no
  // more use.
  for (Scale& sc : scales_)
    for (auto it = sc.chunks.begin(); it != sc.chunks.end();) {
      if (&sc != &in_use || it->second.last_used + static_cast<std::uint64_t>(most_frames_old_) < use_) {
        forget(g, it->second);
        it = sc.chunks.erase(it);
      } else {
        ++it;
      }
    }
  drop_empty_scales();
}

}  // namespace mv
