// SPDX-License-Identifier: GPL-3.0-or-later
// The World's views, drawing, sound state and globals.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "runtime/ini.h"
#include "runtime/world.h"

namespace mv {

// ---------------------------------------------------------------- views

Rect World::shown_rect(int n) const { return shown_rect(view(n)); }

Rect World::shown_rect(const View& v) const {
  const double pw = std::max(1e-6, v.port.w() * layout_.window_w);
  const double ph = std::max(1e-6, v.port.h() * layout_.window_h);
  const double port_aspect = pw / ph;
  const double w = std::max(1e-6, v.w), h = std::max(1e-6, v.h);
  const double cx = v.x + w / 2, cy = v.y + h / 2;
  if (port_aspect > w / h) {
    const double nw = h * port_aspect;
    return {cx - nw / 2, v.y, cx + nw / 2, v.y + h};
  }
  const double nh = w / port_aspect;
  return {v.x, cy - nh / 2, v.x + w, cy + nh / 2};
}

void World::follow_in_shown_views(InstanceId id) {
  for (auto& v : views_)
    if (v.shown) v.follow = id;
}

std::optional<Point> World::gui_to_world(Point, Point frac) const {
  const auto through = [&](const View& v) -> std::optional<Point> {
    if (!v.shown || !v.port.contains(frac.x, frac.y)) return std::nullopt;
    const Rect r = shown_rect(v);
    const double fx = (frac.x - v.port.x1) / std::max(1e-9, v.port.w());
    const double fy = (frac.y - v.port.y1) / std::max(1e-9, v.port.h());
    return Point{r.x1 + fx * r.w(), r.y1 + fy * r.h()};
  };
  // The map lies over the other views.
  if (auto p = through(map_)) return p;
  for (int n = kViewCount - 1; n >= 0; --n)
    if (auto p = through(view(n))) return p;
  return std::nullopt;
}

void World::follow(View& v) {
  if (v.follow == kNoInstance) return;
  const Instance* p = find(v.follow);
  if (!p) return;
  v.x = p->x - v.w / 2;
  v.y = p->y - v.h / 2;
  // The view keeps to the room, but for the open sea it may show past each edge; a
  // room smaller than that is shown whole, in the middle.
  const Rect r = shown_rect(v);
  const double per_x = r.w() / std::max(1e-9, v.port.w() * layout_.gui_width());
  const double per_y = r.h() / std::max(1e-9, v.port.h() * layout_.gui_height());
  const auto hold = [](double centre, double half, double lo_edge, double hi_edge) {
    const double lo = lo_edge + half, hi = hi_edge - half;
    return lo <= hi ? std::clamp(centre, lo, hi) : (lo_edge + hi_edge) / 2;
  };
  const double cx = hold(p->x, r.w() / 2, -v.pan_past.left * per_x, room_width() + v.pan_past.right * per_x);
  const double cy = hold(p->y, r.h() / 2, -v.pan_past.top * per_y, room_height() + v.pan_past.bottom * per_y);
  v.x = cx - v.w / 2;
  v.y = cy - v.h / 2;
}

void World::phase_views() {
  for (auto& v : views_) follow(v);
  follow(map_);
  effects_.step();
  phase_listen();
}

// ---------------------------------------------------------------- drawing

void World::draw_self(Instance& inst) {
  if (!inst.sprite) return;
  renderer_->sprite(inst.sprite, static_cast<int>(std::floor(inst.frame)), inst.x, inst.y, inst.xscale,
                    inst.yscale, inst.angle, inst.blend, inst.alpha);
}

void World::draw_shadow(Instance& inst, double dx, double dy, double scale, double alpha) {
  if (!inst.sprite) return;
  renderer_->shadow(inst.sprite, static_cast<int>(std::floor(inst.frame)), inst.x + dx, inst.y + dy,
                    inst.xscale * scale, inst.yscale * scale, inst.angle, alpha);
}

void World::gather_drawn(const Rect& cull, bool still, bool switched_off_too) {
  for (KindRef k : reg_.order()) {
    const Kind& kd = reg_.get(k);
    if (kd.still != still) continue;
    auto test = [&](Instance& p) {
      if (p.kind != k || p.removed_ || !(switched_off_too || active(p)) || !p.visible) return;
      if (!kd.draw && !p.sprite) return;
      if (has_box(p) && !bbox(p).overlaps(cull)) return;
      if (!has_box(p) && !kd.draw && !cull.contains(p.x, p.y)) return;
      draw_items_.push_back({std::min(p.depth, kd.drawn_no_deeper), p.seq_, &p});
      for (size_t n = 0; n < kd.draws_over.size(); ++n)
        draw_items_.push_back(
            {kd.draws_over[n].depth, p.seq_, &p, nullptr, static_cast<std::uint8_t>(n + 1)});
    };
    if (KindGrid* g = grid_for(k)) {
      g->visit(*this, cull, test);
      // Boxless instances with their own drawing sit at a point; the grid holds them there.
    } else {
      for (Instance* p : ks(k).list)
        if (p) test(*p);
    }
  }
}

void World::list_others() {
  others_.clear();
  for (const DrawItem& item : draw_items_) {
    const Instance& p = *item.inst;
    const Rect b = has_box(p) ? bbox(p) : Rect{p.x, p.y, p.x, p.y};
    // What an instance draws may reach past its box (shadows, wakes), as the culling allows.
    others_.push_back({item.depth, p.seq_, {b.x1 - 64, b.y1 - 64, b.x2 + 64, b.y2 + 64}});
  }
}

// The map view (`ground_only`) lies over the others: it covers its port with the sea's
// colour and shows the still ground from the kept pictures, nothing that moves.
void World::draw_view(const View& v, ViewPass pass) {
  const bool ground_only = pass == ViewPass::GroundOnly, rehearsal = pass == ViewPass::Rehearsal;
  const Rect r = shown_rect(v);
  // Things drawn a little outside their box (shadows, wakes) still show at the edge.
  const Rect cull{r.x1 - 64, r.y1 - 64, r.x2 + 64, r.y2 + 64};
  renderer_->begin_view(r, v.port);
  draw_items_.clear();
  // A rehearsal looks at what is switched off out of sight too: it is switched on when
  // the view is shown.
  const auto gather = [&](bool still) { gather_drawn(cull, still, rehearsal); };
  if (ground_only) {
    renderer_->rect(r, room_ ? room_->background : Color{0, 0, 0}, 1);
  } else {
    gather(false);
  }
  if (rehearsal) {
    // Every instance in sight, the still ones too, asks for its sprites at this size.
    gather(true);
  }
  // The still ground from kept pictures where the renderer keeps them.
  list_others();
  // The map's stretches each hold a great deal of the ground: a palm burnt away shows
  // on it a few frames late rather than every one of them being checked every frame.
  constexpr std::uint64_t kMapLooksForChanges = 15;
  const bool pictures = !rehearsal && ground_.prepare(*this, *renderer_, r, others_, ground_layers_,
                                                      !ground_only || frame_ % kMapLooksForChanges == 0);
  if (!rehearsal && !ground_only) draw_pulsing_from_pictures(r);
  if (room_ && room_->tile && !ground_only) {
    const SpriteInfo& t = sprites_->get(room_->tile);
    if (t.known && t.width >= 16 && t.height >= 16 &&
        (rehearsal || !sea_.draw(*renderer_, r, room_->tile, t)))
      SeaPictures::lay(*renderer_, r, room_->tile, t);
  }
  if (pictures) {
    for (const StillGround::Layer& l : ground_layers_)
      draw_items_.push_back({l.depth, l.seq, nullptr, &ground_});
  } else if (!rehearsal) {
    gather(true);
  }
  std::sort(draw_items_.begin(), draw_items_.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.seq < b.seq;
  });
  for (const DrawItem& item : draw_items_) {
    if (!item.inst) {
      item.pictures->draw_layer(*renderer_, item.depth);
      continue;
    }
    Instance* p = item.inst;
    if (!rehearsal && !active(*p)) continue;
    const Kind& kd = reg_.get(p->kind);
    if (item.over) {
      kd.draws_over[item.over - 1u].fn(*this, *p);
    } else if (kd.draw) {
      kd.draw(*this, *p);
    } else {
      draw_self(*p);
    }
  }
  if (!ground_only) effects_.draw(*renderer_, r);
}

// The view ahead, placed round the middle of the view shown now (a zoom keeps to what
// the view follows): its sprites rehearsed now and then, and a share of its ground
// pictures made each frame.
void World::get_ready_for(const View& ahead) {
  // Still things drawn into its pictures a frame, at most, the milliseconds after which
  // no more pictures are started, and how often its sprites are asked for again (for
  // things come into it since).
  constexpr int kAheadDrawings = 600;
  constexpr double kAheadMs = 3;
  constexpr std::uint64_t kRehearseEvery = 10;
  // A view just shown makes its own pictures and sprites first.
  constexpr std::uint64_t kSettle = 30;
  const View* shown = nullptr;
  for (const View& v : views_)
    if (v.shown) {
      shown = &v;
      break;
    }
  if (!shown) return;
  if (shown_size_.x != shown->w || shown_size_.y != shown->h) {
    shown_size_ = {shown->w, shown->h};
    shown_since_ = frame_;
  }
  if (frame_ < shown_since_ + kSettle) return;
  const Rect now = shown_rect(*shown);
  View v = ahead;
  v.x = (now.x1 + now.x2 - v.w) / 2;
  v.y = (now.y1 + now.y2 - v.h) / 2;
  const Rect r = shown_rect(v);
  if (renderer_->rehearses() &&
      (frame_ >= rehearsed_ + kRehearseEvery || rehearsed_size_.x != v.w || rehearsed_size_.y != v.h)) {
    rehearsed_ = frame_;
    rehearsed_size_ = {v.w, v.h};
    renderer_->set_rehearsing(true);
    draw_view(v, ViewPass::Rehearsal);
    renderer_->set_rehearsing(false);
  }
  renderer_->begin_view(r, v.port);
  draw_items_.clear();
  gather_drawn({r.x1 - 64, r.y1 - 64, r.x2 + 64, r.y2 + 64}, false);
  list_others();
  ground_.prepare_ahead(*this, *renderer_, r, others_, kAheadDrawings, kAheadMs);
}

void World::phase_draw() {
  if (!drawing_ || !renderer_->active()) return;
  renderer_->set_first_frame(!drawn_in_room_);
  drawn_in_room_ = true;
  renderer_->begin_frame(room_ ? room_->background : Color{0, 0, 0});
  // The next view's pictures first: drawn into while the frame holds nothing else, a
  // software driver need not finish the frame's drawing to switch to them.
  for (const View& v : views_)
    if (v.ahead && !v.shown) get_ready_for(v);
  for (const View& v : views_)
    if (v.shown) draw_view(v, ViewPass::Full);
  if (map_.shown) draw_view(map_, ViewPass::GroundOnly);
  renderer_->begin_gui();
  std::vector<Instance*>& vis = scratch_hits_;
  for (int pass = 0; pass < 2; ++pass) {
    vis.clear();
    for (KindRef k : reg_.order()) {
      const Kind& kd = reg_.get(k);
      if (!(pass == 0 ? kd.gui_draw : kd.gui_overlay)) continue;
      for (Instance* p : ks(k).list)
        if (p && p->kind == k && active(*p)) vis.push_back(p);
    }
    std::sort(vis.begin(), vis.end(), [](const Instance* a, const Instance* b) {
      return a->depth != b->depth ? a->depth > b->depth : a->seq_ < b->seq_;
    });
    for (Instance* p : vis) {
      if (!active(*p)) continue;
      const Kind& kd = reg_.get(p->kind);
      const Handler h = pass == 0 ? kd.gui_draw : kd.gui_overlay;
      if (h) h(*this, *p);
    }
  }
  if (held_ && hold_.draw) hold_.draw(*this);
  renderer_->end_frame();
}

void World::effect(EffectType type, EffectSize size, double x, double y, Color c) {
  effects_.burst(type, size, x, y, c, look_rng_);
}

void World::blast(double x, double y, double half_len, double half_wid, double angle, bool on_water) {
  effects_.blast(x, y, half_len, half_wid, angle, on_water, look_rng_);
}

// ---------------------------------------------------------------- globals

void World::set_global(std::string_view name, Value v) {
  for (auto& g : globals_)
    if (g.first == name) {
      g.second = std::move(v);
      return;
    }
  globals_.emplace_back(std::string(name), std::move(v));
}

const Value* World::global(std::string_view name) const {
  for (const auto& g : globals_)
    if (g.first == name) return &g.second;
  return nullptr;
}

std::string World::global_text(std::string_view name, std::string_view fallback) const {
  const Value* v = global(name);
  if (!v) return std::string(fallback);
  if (const auto* s = std::get_if<std::string>(v)) return *s;
  return format_real(std::get<double>(*v));
}

double World::global_number(std::string_view name, double fallback) const {
  const Value* v = global(name);
  if (!v) return fallback;
  if (const auto* d = std::get_if<double>(v)) return *d;
  return fallback;
}

// ---------------------------------------------------------------- sound

void World::start_sound(SoundRef s, bool loop, const SoundSpot* at) {
  if (sounds_playing_.size() <= s.id()) sounds_playing_.resize(s.id() + 1u);
  const std::uint64_t until = loop ? std::numeric_limits<std::uint64_t>::max()
                                   : frame_ + static_cast<std::uint64_t>(sounds_->frames(s));
  sounds_playing_[s.id()] = {loop ? 0 : until, loop};
  if (!reg_.audible(*this, s)) return;
  if (!at) {
    audio_->play(s, loop);
    return;
  }
  audio_->play_at(s, loop, *at);
  if (at->source == kNoInstance) return;
  // The same instance often sounds again before its last sound ends: one entry serves.
  // A loop, which lasts, is looked for among them all; a shot among the last few.
  const std::ptrdiff_t look = loop ? static_cast<std::ptrdiff_t>(heard_.size()) : 4;
  for (auto it = heard_.rbegin(); it != heard_.rend() && it - heard_.rbegin() < look; ++it)
    if (it->source == at->source && it->sound == s) {
      it->until = std::max(it->until, until);
      return;
    }
  heard_.push_back({at->source, s, until});
}

void World::play(SoundRef s) {
  if (!s) return;
  if (!sounding_) return start_sound(s, false, nullptr);
  const SoundSpot at{sounding_->x, sounding_->y, sounding_->id};
  start_sound(s, false, &at);
}

void World::loop(SoundRef s) {
  if (!s) return;
  if (!sounding_) return start_sound(s, true, nullptr);
  const SoundSpot at{sounding_->x, sounding_->y, sounding_->id};
  start_sound(s, true, &at);
}

void World::play_at(SoundRef s, double x, double y) {
  if (!s) return;
  const SoundSpot at{x, y, kNoInstance};
  start_sound(s, false, &at);
}

// What the player sees, and where the instances whose sounds still play have gone; an
// instance removed leaves its sound where it last was.
void World::phase_listen() {
  std::optional<Rect> seen;
  for (int n = 0; n < kViewCount && !seen; ++n)
    if (views_[static_cast<size_t>(n)].shown) seen = shown_rect(n);
  audio_->listen(seen);
  std::erase_if(heard_, [&](const Heard& h) {
    if (h.until <= frame_) return true;
    const Instance* p = find(h.source);
    if (!p) return true;
    audio_->move(h.source, p->x, p->y);
    return false;
  });
}

void World::stop(SoundRef s) {
  if (!s) return;
  if (s.id() < sounds_playing_.size()) sounds_playing_[s.id()] = {};
  std::erase_if(heard_, [&](const Heard& h) { return h.sound == s; });
  audio_->stop(s);
}

void World::hush(SoundRef s) {
  if (!s) return;
  std::erase_if(heard_, [&](const Heard& h) { return h.sound == s; });
  audio_->stop(s);
}

bool World::playing(SoundRef s) const {
  if (s.id() >= sounds_playing_.size()) return false;
  const SoundState& st = sounds_playing_[s.id()];
  return st.looping || frame_ < st.until;
}

std::uint64_t World::frames_left(SoundRef s) const {
  if (s.id() >= sounds_playing_.size()) return 0;
  const SoundState& st = sounds_playing_[s.id()];
  return st.looping || frame_ >= st.until ? 0 : st.until - frame_;
}

void World::stop_all_sounds() {
  sounds_playing_.clear();
  heard_.clear();
  audio_->stop_all();
}

}  // namespace mv
