// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the still ground: stretches, their layers, checking and drawing them.
#include "runtime/ground.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "runtime/world.h"

namespace mv {
namespace {

// Shadows and outlines reach a little past an instance's box.
constexpr double kReach = 8;
// Member drawings spent each frame on stretches just out of sight, so that scrolling
// finds them ready, and the milliseconds after which no more of them is started.
constexpr int kPrefetchDrawings = 3000;
constexpr double kPrefetchMs = 3;
// Frames a stretch stays cut where something was last drawn between its layers.
constexpr std::uint64_t kHeldCutFrames = 180;
// A view needing more stretches than this is drawn directly (a window of absurd size).
constexpr int kMostShown = 4096;

double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::uint64_t key(int i, int j) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(i)) << 32) | static_cast<std::uint32_t>(j);
}

struct Hasher {
  std::uint64_t h = 1469598103934665603ull;
  void add(std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }
  void add(double d) {
    std::uint64_t v;
    std::memcpy(&v, &d, sizeof v);
    add(v);
  }
};

}  // namespace

void StillGround::hold(Holds h) {
  kinds_ = std::move(h.kinds);
  reach_ = kReach + std::max(0.0, h.reach);
  most_frames_old_ = std::max(0, h.most_frames_old);
}

std::uint32_t StillGround::epoch_of(const World& w) const {
  // Things that pulse are gathered again each time their pictures are made.
  return kinds_.empty() ? w.still_epoch_ : 0;
}

int StillGround::pictures_shared() const {
  int n = pictures_;
  for (const StillGround* o : sharing_) n += o->pictures();
  return n;
}

void StillGround::clear(Renderer* current) {
  if (current && current == renderer_)
    for (Scale& s : scales_)
      for (auto& [k, c] : s.chunks) forget(*current, c);
  scales_.clear();
  shown_.clear();
  shown_scale_ = nullptr;
  current_ = nullptr;
  pictures_ = 0;
}

StillGround::Scale& StillGround::scale_for(double kx, double ky) {
  for (Scale& s : scales_)
    if (std::fabs(s.kx - kx) <= 1e-9 * kx && std::fabs(s.ky - ky) <= 1e-9 * ky) return s;
  Scale& s = scales_.emplace_back();
  s.since = use_;
  s.kx = kx;
  s.ky = ky;
  return s;
}

Rect StillGround::chunk_rect(const Scale& s, int i, int j) const {
  const double t = renderer_ ? renderer_->picture_size() : 256;
  return {i * t / s.kx, j * t / s.ky, (i + 1) * t / s.kx, (j + 1) * t / s.ky};
}

void StillGround::gather(World& w, const Rect& r, std::vector<Member>& out) {
  out.clear();
  const Rect wide{r.x1 - reach_, r.y1 - reach_, r.x2 + reach_, r.y2 + reach_};
  const Rect near{r.x1 - 64, r.y1 - 64, r.x2 + 64, r.y2 + 64};
  for (KindRef k : kinds_.empty() ? w.still_kinds_ : kinds_) {
    auto test = [&](Instance& p) {
      if (p.removed_ || p.kind != k) return;
      if (w.has_box(p) ? !w.bbox(p).overlaps(wide) : !near.contains(p.x, p.y)) return;
      out.push_back({&p, p.seq_});
    };
    if (KindGrid* g = w.grid_for(k)) {
      g->visit(w, wide, test);
    } else {
      for (Instance* p : w.ks(k).list)
        if (p) test(*p);
    }
  }
  std::sort(out.begin(), out.end(), [](const Member& a, const Member& b) {
    return a.p->depth != b.p->depth ? a.p->depth > b.p->depth : a.seq < b.seq;
  });
}

std::uint64_t StillGround::hash_of(const std::vector<Member>& members) {
  Hasher h;
  h.add(static_cast<std::uint64_t>(members.size()));
  for (const Member& m : members) {
    const Instance& p = *m.p;
    if (p.seq_ != m.seq || p.removed_) {
      h.add(std::uint64_t{0xdead});
      continue;
    }
    h.add(static_cast<std::uint64_t>(m.seq) | (static_cast<std::uint64_t>(p.kind.id()) << 32));
    h.add(p.x);
    h.add(p.y);
    h.add(p.depth);
    h.add(p.xscale);
    h.add(p.yscale);
    h.add(p.angle);
    h.add(p.alpha);
    h.add(static_cast<std::uint64_t>(std::floor(p.frame)));
    h.add(static_cast<std::uint64_t>(p.sprite.id()) | (static_cast<std::uint64_t>(p.blend.r) << 32) |
          (static_cast<std::uint64_t>(p.blend.g) << 40) | (static_cast<std::uint64_t>(p.blend.b) << 48) |
          (static_cast<std::uint64_t>(p.visible) << 56));
  }
  return h.h;
}

void StillGround::drop(Renderer& g, Picture& pic) {
  if (pic.id) {
    g.forget_picture(pic.id);
    --pictures_;
  }
  pic = {};
}

void StillGround::forget(Renderer& g, Chunk& c) {
  for (Group& gr : c.groups) drop(g, gr.picture);
  c.groups.clear();
  c.layers.clear();
  c.built = false;
}

bool StillGround::make_room(Renderer& g) {
  // Pictures that pulse keep within four fifths of the budget (at 1280 x 720 two texture
  // pages), taking room from the ground's stretches out of sight.
  const bool pulsing = most_frames_old_ > 0;
  // While pictures that pulse are kept the ground keeps to the same, so that they never
  // add a page.
  bool with_pulsing = pulsing;
  for (const StillGround* o : sharing_) with_pulsing |= o->most_frames_old_ > 0 && o->pictures_ > 0;
  const int budget = with_pulsing ? g.picture_budget() * 4 / 5 : g.picture_budget();
  if (pictures_shared() < budget) return true;
  // Drop the stretches used longest ago, down to nine tenths of the budget.
  struct Old {
    std::uint64_t used;
    Chunk* c;
    StillGround* owner;
  };
  std::vector<Old> old;
  const auto list = [&](StillGround& l) {
    for (Scale& s : l.scales_)
      for (auto& [k, c] : s.chunks)
        if (c.last_used < l.use_ && c.built) old.push_back({c.last_used, &c, &l});
  };
  list(*this);
  if (pulsing)
    for (StillGround* o : sharing_) list(*o);
  std::sort(old.begin(), old.end(), [](const Old& a, const Old& b) { return a.used < b.used; });
  for (const Old& o : old) {
    if (pictures_shared() < (pulsing ? budget : budget * 9 / 10)) break;
    o.owner->forget(g, *o.c);
  }
  tidy();
  if (pulsing)
    for (StillGround* o : sharing_) o->tidy();
  return pictures_shared() < budget;
}

void StillGround::tidy() {
  for (Scale& s : scales_)
    for (auto it = s.chunks.begin(); it != s.chunks.end();)
      it = it->second.last_used < use_ && !it->second.built ? s.chunks.erase(it) : std::next(it);
  drop_empty_scales();
}

void StillGround::drop_empty_scales() {
  // Scales left with nothing (an earlier window size) go, but never the one in use.
  scales_.remove_if([&](const Scale& s) { return s.chunks.empty() && &s != current_ && &s != shown_scale_; });
}

bool StillGround::bake(World& w, Renderer& g, const Rect& area, const PixelBox& part, Picture& pic,
                       const ChunkLayer* from, const ChunkLayer* to) {
  const auto shows = [](const Member& m) { return m.p->seq_ == m.seq && !m.p->removed_ && m.p->visible; };
  bool any = false;
  for (const ChunkLayer* l = from; l != to && !any; ++l)
    any = std::any_of(l->members.begin(), l->members.end(), shows);
  if (!any) {
    // Nothing here shows: no picture.
    drop(g, pic);
    pic.baked = true;
    pic.made_at = w.frame();
    pic.part = {0, 0, g.picture_size(), g.picture_size()};
    return true;
  }
  if (!pic.id && !make_room(g)) return false;
  const int id = g.begin_picture(pic.id, area);
  if (!id) {
    drop(g, pic);
    return false;
  }
  if (!pic.id) ++pictures_;
  ++made_;
  pic.id = id;
  pic.cells = 0;
  pic.part = part;
  const int t = g.picture_size();
  // The squares the part reaches into.
  std::uint64_t in_part = 0;
  for (int cy = part.y1 * 8 / t; cy < 8 && cy * t < part.y2 * 8; ++cy)
    for (int cx = part.x1 * 8 / t; cx < 8 && cx * t < part.x2 * 8; ++cx)
      in_part |= std::uint64_t{1} << (cy * 8 + cx);
  if (!part.holds({0, 0, t, t})) g.clip_picture(part.x1, part.y1, part.x2, part.y2);
  const double cw = area.w() / 8, ch = area.h() / 8;
  for (const ChunkLayer* l = from; l != to; ++l) {
    for (const Member& m : l->members) {
      if (!shows(m)) continue;
      Instance& p = *m.p;
      const Rect b = w.has_box(p) ? w.bbox(p) : Rect{p.x - 64, p.y - 64, p.x + 64, p.y + 64};
      const int cx1 = std::clamp(static_cast<int>(std::floor((b.x1 - reach_ - area.x1) / cw)), 0, 7);
      const int cx2 = std::clamp(static_cast<int>(std::floor((b.x2 + reach_ - area.x1) / cw)), 0, 7);
      const int cy1 = std::clamp(static_cast<int>(std::floor((b.y1 - reach_ - area.y1) / ch)), 0, 7);
      const int cy2 = std::clamp(static_cast<int>(std::floor((b.y2 + reach_ - area.y1) / ch)), 0, 7);
      for (int cy = cy1; cy <= cy2; ++cy)
        for (int cx = cx1; cx <= cx2; ++cx) pic.cells |= std::uint64_t{1} << (cy * 8 + cx);
      const Kind& kd = w.reg_.get(p.kind);
      if (kd.draw) {
        kd.draw(w, p);
      } else {
        w.draw_self(p);
      }
    }
    prefetch_left_ -= static_cast<int>(l->members.size());
  }
  g.end_picture();
  pic.cells &= in_part;
  pic.baked = true;
  pic.made_at = w.frame();
  pic.stand_in = !g.last_picture_whole();
  pic.sprites_made = g.sprites_made();
  return true;
}

void StillGround::build(World& w, Renderer& g, Scale& s, Chunk& c, bool look_for_changes) {
  bool stale = !c.built || c.epoch != epoch_of(w);
  if (!stale && look_for_changes)
    for (const ChunkLayer& l : c.layers)
      if (hash_of(l.members) != l.hash) {
        stale = true;
        break;
      }
  if (stale) {
    // Gather the stretch's still things again.
    gather(w, chunk_rect(s, c.i, c.j), scratch_);
    std::vector<ChunkLayer> layers;
    for (size_t a = 0; a < scratch_.size();) {
      size_t b = a;
      while (b < scratch_.size() && scratch_[b].p->depth == scratch_[a].p->depth) ++b;
      ChunkLayer& l = layers.emplace_back();
      l.depth = scratch_[a].p->depth;
      l.members.assign(scratch_.begin() + static_cast<std::ptrdiff_t>(a),
                       scratch_.begin() + static_cast<std::ptrdiff_t>(b));
      for (const Member& m : l.members) l.max_seq = std::max(l.max_seq, m.seq);
      l.hash = hash_of(l.members);
      a = b;
    }
    // The pictures of runs whose layers all came out the same still hold; a change
    // in the depths there drops them all.
    bool same_depths = layers.size() == c.layers.size();
    for (size_t n = 0; same_depths && n < layers.size(); ++n)
      same_depths = layers[n].depth == c.layers[n].depth;
    if (same_depths) {
      for (Group& gr : c.groups)
        for (int n = gr.from; n <= gr.to; ++n)
          if (layers[static_cast<size_t>(n)].hash != c.layers[static_cast<size_t>(n)].hash)
            gr.picture.baked = false;
    } else {
      for (Group& gr : c.groups) drop(g, gr.picture);
      c.groups.clear();
    }
    c.layers = std::move(layers);
    c.built = true;
    c.epoch = epoch_of(w);
  }
}

void StillGround::drop_other_groups(Renderer& g, Chunk& c) {
  std::erase_if(c.groups, [&](Group& gr) {
    const bool cut_before = gr.from == 0 || (c.cuts >> (gr.from - 1) & 1u);
    const bool cut_after = gr.to + 1 >= static_cast<int>(c.layers.size()) || (c.cuts >> gr.to & 1u);
    const bool whole =
        ((std::uint64_t{c.cuts} >> gr.from) & ((std::uint64_t{1} << (gr.to - gr.from)) - 1)) == 0;
    if (cut_before && cut_after && whole) return false;
    drop(g, gr.picture);
    return true;
  });
}

bool StillGround::ready(World& w, Renderer& g, const Scale& s, Chunk& c, int from, int to) {
  auto it = std::find_if(c.groups.begin(), c.groups.end(),
                         [&](const Group& gr) { return gr.from == from && gr.to == to; });
  if (it == c.groups.end()) it = c.groups.insert(c.groups.end(), Group{from, to, {}});
  Picture& pic = it->picture;
  if (pic.baked && pic.stand_in && pic.sprites_made != g.sprites_made()) pic.baked = false;
  if (pic.baked) return true;
  return bake(w, g, chunk_rect(s, c.i, c.j), part_of(c), pic, c.layers.data() + from,
              c.layers.data() + to + 1);
}

bool StillGround::prepare(World& w, Renderer& g, const Rect& shown, const std::vector<Other>& others,
                          std::vector<Layer>& layers, bool look_for_changes) {
  layers.clear();
  shown_.clear();
  shown_scale_ = nullptr;
  // Stretches in sight in any view of this frame are kept: the frame is their mark.
  use_ = w.frame() + 1;
  if (&g != renderer_ || g.picture_generation() != generation_) {
    // Pictures of another renderer, or lost ones: nothing to forget, all to make anew.
    scales_.clear();
    current_ = nullptr;
    pictures_ = 0;
    renderer_ = &g;
    generation_ = g.picture_generation();
  }
  if (!g.keeps_pictures() || (kinds_.empty() && w.still_kinds_.empty())) return false;
  const Point k = g.view_scale();
  const double t = g.picture_size();
  if (!(k.x > 0) || !(k.y > 0) || !(t >= 16)) return false;
  const int i1 = static_cast<int>(std::floor((shown.x1 * k.x - 1) / t));
  const int i2 = static_cast<int>(std::floor((shown.x2 * k.x + 1) / t));
  const int j1 = static_cast<int>(std::floor((shown.y1 * k.y - 1) / t));
  const int j2 = static_cast<int>(std::floor((shown.y2 * k.y + 1) / t));
  if (static_cast<long long>(i2 - i1 + 1) * (j2 - j1 + 1) > kMostShown) return false;
  Scale& s = scale_for(k.x, k.y);
  current_ = &s;
  sight_x1_ = shown.x1 * k.x;
  sight_y1_ = shown.y1 * k.y;
  sight_x2_ = shown.x2 * k.x;
  sight_y2_ = shown.y2 * k.y;
  if (most_frames_old_ > 0) forget_unused(g, s);
  // Mark every stretch in sight as used first, so that making room never drops one.
  for (int j = j1; j <= j2; ++j)
    for (int i = i1; i <= i2; ++i) {
      Chunk& c = s.chunks[key(i, j)];
      c.i = i;
      c.j = j;
      c.last_used = use_;
      c.cuts = 0;
    }
  for (int j = j1; j <= j2; ++j)
    for (int i = i1; i <= i2; ++i) {
      Chunk& c = s.chunks[key(i, j)];
      build(w, g, s, c, look_for_changes);
      shown_.push_back(&c);
    }
  if (most_frames_old_ > 0) {
    choose_due(w, g, s);
  } else if (remake_all_) {
    for (Chunk* c : shown_)
      for (Group& gr : c->groups) gr.picture.baked = false;
  }
  remake_all_ = false;
  find_cuts(k, t, i1, i2, j1, j2, shown_, others, layers);
  bool whole = true;
  oldest_shown_ = 0;
  for (Chunk* c : shown_) {
    const int n = static_cast<int>(c->layers.size());
    for (int from = 0; from < n;) {
      int to = from;
      while (to + 1 < n && !(c->cuts >> to & 1u)) ++to;
      if (most_frames_old_ > 0 && !c->due && !may_show(w, *c, from, to)) {
        // Made in its turn; drawn directly meanwhile.
        whole = false;
      } else if (!ready(w, g, s, *c, from, to)) {
        shown_.clear();
        return false;
      }
      from = to + 1;
    }
    drop_other_groups(g, *c);
    for (const Group& gr : c->groups)
      if (gr.picture.id)
        oldest_shown_ = std::max(oldest_shown_, w.frame() - std::min(w.frame(), gr.picture.made_at));
  }
  if (!whole) {
    shown_.clear();
    return false;
  }
  // Pictures that pulse would be too old by the time a scroll shows them.
  if (most_frames_old_ > 0) {
    shown_scale_ = &s;
    return true;
  }
  // The ring just out of sight, as far as this frame's allowance goes.
  const auto ring_start = std::chrono::steady_clock::now();
  prefetch_left_ = kPrefetchDrawings;
  for (int j = j1 - 1; j <= j2 + 1 && prefetch_left_ > 0; ++j)
    for (int i = i1 - 1; i <= i2 + 1 && prefetch_left_ > 0; ++i) {
      if (i >= i1 && i <= i2 && j >= j1 && j <= j2) continue;
      auto it = s.chunks.find(key(i, j));
      if (it != s.chunks.end() && it->second.built && it->second.epoch == epoch_of(w)) continue;
      Chunk& c = s.chunks[key(i, j)];
      c.i = i;
      c.j = j;
      c.last_used = use_;
      build(w, g, s, c);
      if (!c.layers.empty() && !ready(w, g, s, c, 0, static_cast<int>(c.layers.size()) - 1)) break;
      if (ms_since(ring_start) >= kPrefetchMs) break;
    }
  shown_scale_ = &s;
  return true;
}

void StillGround::find_cuts(const Point& k, double t, int i1, int i2, int j1, int j2,
                            const std::vector<Chunk*>& grid, const std::vector<Other>& others,
                            std::vector<Layer>& layers) {
  static const std::vector<ChunkLayer> kNone;
  layers.clear();
  // The depths in sight, each placed after the latest of its still things.
  for (const Chunk* c : grid)
    for (const ChunkLayer& l : c ? c->layers : kNone) {
      auto it =
          std::find_if(layers.begin(), layers.end(), [&](const Layer& x) { return x.depth == l.depth; });
      if (it == layers.end()) {
        layers.push_back({l.depth, l.max_seq});
      } else {
        it->seq = std::max(it->seq, l.max_seq);
      }
    }
  const auto seq_of = [&](double depth) {
    for (const Layer& l : layers)
      if (l.depth == depth) return l.seq;
    return std::uint32_t{0};
  };
  // Something drawn between two layers of a stretch, where it may reach, cuts the run
  // of that stretch's layers there.
  const auto before = [](double d1, std::uint32_t s1, double d2, std::uint32_t s2) {
    return d1 != d2 ? d1 > d2 : s1 < s2;
  };
  for (const Other& o : others) {
    const double x1 = o.reach.x1 * k.x, x2 = o.reach.x2 * k.x, y1 = o.reach.y1 * k.y, y2 = o.reach.y2 * k.y;
    const int a1 = std::max(i1, static_cast<int>(std::floor(x1 / t)));
    const int a2 = std::min(i2, static_cast<int>(std::floor(x2 / t)));
    const int b1 = std::max(j1, static_cast<int>(std::floor(y1 / t)));
    const int b2 = std::min(j2, static_cast<int>(std::floor(y2 / t)));
    for (int j = b1; j <= b2; ++j)
      for (int i = a1; i <= a2; ++i) {
        Chunk* cp = grid[static_cast<size_t>((j - j1) * (i2 - i1 + 1) + (i - i1))];
        if (!cp) continue;
        Chunk& c = *cp;
        for (size_t n = 0; n + 1 < c.layers.size(); ++n) {
          const double d1 = c.layers[n].depth, d2 = c.layers[n + 1].depth;
          if (before(d1, seq_of(d1), o.depth, o.seq) && before(o.depth, o.seq, d2, seq_of(d2))) {
            c.cuts |= 1u << n;
            break;
          }
        }
      }
  }
  // A cut is held for a while after what made it has gone: shots and riflemen passing
  // through a stretch would otherwise have its pictures made again nearly every frame.
  // Cut where nothing lies between, the pictures show the same.
  for (Chunk* c : grid) {
    if (!c) continue;
    if (c->cuts & ~c->held_cuts) {
      c->held_cuts |= c->cuts;
      c->held_until = use_ + kHeldCutFrames;
    } else if (use_ > c->held_until) {
      c->held_cuts = c->cuts;
    }
    c->cuts = c->held_cuts;
  }
}

void StillGround::prepare_ahead(World& w, Renderer& g, const Rect& ahead, const std::vector<Other>& others,
                                int drawings, double most_ms) {
  const auto start = std::chrono::steady_clock::now();
  // Stretches gathered a frame, at most, before any is drawn.
  constexpr int kMostGathered = 8;
  // Pictures of another renderer or lost ones are for prepare() to sort out.
  if (&g != renderer_ || g.picture_generation() != generation_) return;
  if (!g.keeps_pictures() || w.still_kinds_.empty() || drawings <= 0) return;
  const Point k = g.view_scale();
  const double t = g.picture_size();
  if (!(k.x > 0) || !(k.y > 0) || !(t >= 16)) return;
  const int i1 = static_cast<int>(std::floor((ahead.x1 * k.x - 1) / t));
  const int i2 = static_cast<int>(std::floor((ahead.x2 * k.x + 1) / t));
  const int j1 = static_cast<int>(std::floor((ahead.y1 * k.y - 1) / t));
  const int j2 = static_cast<int>(std::floor((ahead.y2 * k.y + 1) / t));
  if (static_cast<long long>(i2 - i1 + 1) * (j2 - j1 + 1) > kMostShown) return;
  Scale& s = scale_for(k.x, k.y);
  // The stretches of the view shown now keep their cuts for draw_layer.
  if (&s == shown_scale_) return;
  // Kept like the stretches in sight, gathered a few at a time, looked over for changes
  // only when shown.
  std::vector<Chunk*> grid;
  int gathered = 0;
  for (int j = j1; j <= j2; ++j)
    for (int i = i1; i <= i2; ++i) {
      Chunk& c = s.chunks[key(i, j)];
      c.i = i;
      c.j = j;
      c.last_used = use_;
      c.cuts = 0;
      if ((!c.built || c.epoch != epoch_of(w)) && gathered < kMostGathered) {
        build(w, g, s, c, false);
        ++gathered;
      }
      grid.push_back(c.built && c.epoch == epoch_of(w) ? &c : nullptr);
    }
  std::vector<Layer> layers;
  find_cuts(k, t, i1, i2, j1, j2, grid, others, layers);
  // From the middle out, so that what is made first is what is surely seen.
  const double ci = (i1 + i2) / 2.0, cj = (j1 + j2) / 2.0;
  std::vector<std::pair<double, Chunk*>> order;
  for (Chunk* c : grid)
    if (c && !c->layers.empty()) order.emplace_back(std::hypot(c->i - ci, c->j - cj), c);
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  prefetch_left_ = drawings;
  for (const auto& [d, c] : order) {
    const int n = static_cast<int>(c->layers.size());
    for (int from = 0; from < n && prefetch_left_ > 0;) {
      int to = from;
      while (to + 1 < n && !(c->cuts >> to & 1u)) ++to;
      if (!ready(w, g, s, *c, from, to)) return;
      // A sprite still being made: the rest waits for it rather than being drawn twice.
      const auto gr = std::find_if(c->groups.begin(), c->groups.end(),
                                   [&](const Group& x) { return x.from == from && x.to == to; });
      if (gr != c->groups.end() && gr->picture.stand_in) return;
      from = to + 1;
      if (ms_since(start) >= most_ms) return;
    }
    if (prefetch_left_ <= 0) return;
  }
}

void StillGround::draw_layer(Renderer& g, double depth) {
  if (!shown_scale_) return;
  for (const Chunk* c : shown_) {
    const int n = static_cast<int>(c->layers.size());
    for (int from = 0; from < n;) {
      int to = from;
      while (to + 1 < n && !(c->cuts >> to & 1u)) ++to;
      if (c->layers[static_cast<size_t>(from)].depth == depth)
        for (const Group& gr : c->groups)
          if (gr.from == from && gr.to == to && gr.picture.id) {
            g.picture(gr.picture.id, chunk_rect(*shown_scale_, c->i, c->j), gr.picture.cells);
            ++drawn_;
          }
      from = to + 1;
    }
  }
}

}  // namespace mv
