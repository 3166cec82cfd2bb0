// SPDX-License-Identifier: GPL-3.0-or-later
// The pulsing kinds' kept pictures (the surf at the wide views): set up from the kinds'
// declarations, and put in the frame's depth order in place of their instances.
#include <algorithm>
#include <cmath>

#include "runtime/world.h"

namespace mv {

void World::set_up_pulsing() {
  for (KindRef k : reg_.order()) {
    const Pulse& p = reg_.get(k).pulse;
    if (p.most_frames_old <= 0) continue;
    PulsingLayer& l = pulsing_.emplace_back(PulsingLayer{k, p, std::make_unique<StillGround>()});
    l.pictures->hold({{k}, p.reach, p.most_frames_old});
  }
  // Every set counts against the renderer's one budget of pictures.
  for (PulsingLayer& l : pulsing_) {
    ground_.share_budget_with(l.pictures.get());
    l.pictures->share_budget_with(&ground_);
    for (const PulsingLayer& o : pulsing_)
      if (&o != &l) l.pictures->share_budget_with(o.pictures.get());
  }
}

StillGround* World::pulsing_pictures(KindRef k) {
  for (PulsingLayer& l : pulsing_)
    if (l.kind == k) return l.pictures.get();
  return nullptr;
}

void World::draw_pulsing_from_pictures(const Rect& shown) {
  const Point k = renderer_->view_scale();
  const double units_per_pixel = 1 / std::max(1e-9, std::min(k.x, k.y));
  for (PulsingLayer& l : pulsing_) {
    if (units_per_pixel < l.pulse.units_per_pixel) {
      // A nearer view draws the kind directly: its pictures are no more use.
      l.pictures->clear(renderer_);
      continue;
    }
    // A frame's change moves fewer pixels further out: pictures may be older there.
    const double further = std::clamp(units_per_pixel / l.pulse.units_per_pixel, 1.0, 2.0);
    l.pictures->set_most_frames_old(static_cast<int>(std::floor(l.pulse.most_frames_old * further)));
    if (!l.pictures->prepare(*this, *renderer_, shown, others_, pulsing_layers_)) continue;
    std::erase_if(draw_items_, [&](const DrawItem& d) { return d.inst && d.inst->kind == l.kind; });
    for (const StillGround::Layer& x : pulsing_layers_)
      draw_items_.push_back({x.depth, x.seq, nullptr, l.pictures.get()});
  }
}

}  // namespace mv
