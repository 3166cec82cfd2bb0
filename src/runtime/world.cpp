// SPDX-License-Identifier: GPL-3.0-or-later
// The World's instances, rooms and frame loop.
#include "runtime/world.h"

#include <algorithm>
#include <chrono>

namespace mv {

World::World(Registry& registry, WorldOptions options)
    : reg_(registry),
      sprites_(options.sprites ? options.sprites : &SpriteBook::game()),
      sounds_(options.sounds ? options.sounds : &SoundBook::game()) {
  registry.finalize();
  kind_state_.resize(std::max<size_t>(reg_.size(), name_count(NameSpace::Kind) + 1u));
  for (KindRef k : reg_.order()) {
    if (reg_.get(k).solid) solid_kinds_.push_back(k);
    if (reg_.get(k).still) still_kinds_.push_back(k);
  }
  set_up_pulsing();
  if (options.seed_fixed) {
    rng_.fix_seed(options.seed);
  } else {
    rng_.randomize();
  }
  look_rng_.seed_with(rng_.seed() ^ 0x5eed5eedull);
  views_[0].shown = true;
}

World::~World() = default;

World::KindState& World::ks(KindRef k) {
  if (k.id() >= kind_state_.size()) kind_state_.resize(k.id() + 1u);
  return kind_state_[k.id()];
}

// ---------------------------------------------------------------- rooms

bool World::start(std::string_view first_room) {
  // Kept even when the room is not found, since a restart looks the first room up by this name
  // again.
  first_room_ = std::string(first_room);
  const RoomDef* r = reg_.find_room(first_room);
  if (!r) return false;
  enter_room(*r);
  run_game_start();
  return true;
}

// Only notes the name: a second call before apply_pending() replaces the first, and an empty name
// counts as no request.
void World::go_to_room(std::string_view name) { pending_room_ = std::string(name); }

void World::restart_game() { pending_restart_ = true; }

void World::apply_pending() {
  if (held_ && (pending_restart_ || !pending_room_.empty())) release_hold();
  if (pending_restart_) {
    pending_restart_ = false;
    pending_room_.clear();
    stop_all_sounds();
    globals_.clear();
    input_.clear_virtual_keys();
    if (const RoomDef* r = reg_.find_room(first_room_)) {
      enter_room(*r);
      run_game_start();
    }
    return;
  }
  if (!pending_room_.empty()) {
    const std::string name = std::move(pending_room_);
    pending_room_.clear();
    if (const RoomDef* r = reg_.find_room(name)) enter_room(*r);
  }
}

// Setup runs last, on an empty world with default views and room_ already set, so what it spawns
// and how it arranges the views is kept.
void World::enter_room(const RoomDef& room) {
  clear_instances();
  room_ = &room;
  drawn_in_room_ = false;
  input_.clear_virtual_keys();
  effects_.clear();
  for (auto& v : views_) v = View{};
  map_ = View{};
  views_[0].shown = true;
  // The first view starts no larger than the room: a room 600 wide gives a view 600 wide, one 2000
  // wide gives 800.
  views_[0].w = std::min(room.width, kGuiWidth);
  views_[0].h = std::min(room.height, kGuiHeight);
  if (room.setup) room.setup(*this);
}

void World::clear_instances() {
  for (Instance* p : order_) {
    if (!p) continue;
    if (!p->removed_) by_id_.drop(p->id);
    p->removed_ = true;
  }
  order_.clear();
  order_holes_ = 0;
  timed_.clear();
  graveyard_.clear();
  for (auto& k : kind_state_) {
    k.list.clear();
    k.holes = 0;
    k.alive = k.off = 0;
    k.off_stamp = 0;
    k.grid.reset();
  }
  pool_.clear();
  free_.clear();
  ground_.clear(renderer_);
  sea_.clear(renderer_);
  for (PulsingLayer& l : pulsing_) l.pictures->clear(renderer_);
  ring_cover_.clear();
  chart_.clear();
  charted_epoch_ = ~0u;
}

void World::run_game_start() {
  // Walks a copy because a handler that spawns appends to order_ and may move its storage.
  // Instances spawned here get no game start call of their own.
  std::vector<Instance*> snapshot = order_;
  for (Instance* p : snapshot) {
    if (!p || !active(*p)) continue;
    const Kind& kd = reg_.get(p->kind);
    if (!kd.game_start) continue;
    const Sounding sounding(*this, *p);
    kd.game_start(*this, *p);
  }
}

// ---------------------------------------------------------------- instances

Instance* World::alloc() {
  Instance* p;
  // Reused storage is reset to a fresh Instance, so a stale pointer sees a different seq_. The
  // pool is a deque, whose growth at the end leaves existing instances at their addresses.
  if (!free_.empty()) {
    p = free_.back();
    free_.pop_back();
    *p = Instance();
  } else {
    p = &pool_.emplace_back();
  }
  return p;
}

void World::attach(Instance& inst) {
  KindState& k = ks(inst.kind);
  inst.list_slot_ = static_cast<std::uint32_t>(k.list.size());
  k.list.push_back(&inst);
  ++k.alive;
  ++k.made;
  const Kind& kd = reg_.get(inst.kind);
  if (kd.still) ++still_epoch_;
  if (kd.solid) ++solid_epoch_;
  if (inst.off_) ++k.off;
  if (k.grid) k.grid->add(&inst);
}

void World::detach(Instance& inst) {
  KindState& k = ks(inst.kind);
  if (inst.list_slot_ < k.list.size() && k.list[inst.list_slot_] == &inst) {
    k.list[inst.list_slot_] = nullptr;
    ++k.holes;
  }
  --k.alive;
  if (reg_.get(inst.kind).solid) ++solid_epoch_;
  if (inst.off_) --k.off;
  if (k.grid) k.grid->forget();
}

Instance* World::spawn(KindRef kind, double x, double y, double depth) {
  if (!kind) return nullptr;
  const Kind& kd = reg_.get(kind);
  if (kd.is_group) return nullptr;
  Instance* p = alloc();
  p->id = by_id_.add(p);
  p->kind = kind;
  p->x = x;
  p->y = y;
  p->depth = depth;
  p->sprite = kd.sprite;
  p->frame_speed = kd.frame_speed;
  p->on_stamp_ = ++stamp_;
  p->seq_ = ++seq_;
  attach(*p);
  p->order_slot_ = static_cast<std::uint32_t>(order_.size());
  order_.push_back(p);
  if (kd.create) {
    const Sounding sounding(*this, *p);
    kd.create(*this, *p);
  }
  return p;
}

void World::remove(Instance& inst) {
  if (inst.removed_) return;
  detach(inst);
  inst.removed_ = true;
  if (inst.order_slot_ < order_.size() && order_[inst.order_slot_] == &inst) {
    order_[inst.order_slot_] = nullptr;
    ++order_holes_;
  }
  by_id_.drop(inst.id);
  graveyard_.push_back(&inst);
}

// Id, seq_ and the place in order_ stay; only the kind's list changes. A loop over the old kind
// notices by comparing p->kind after each handler.
void World::convert(Instance& inst, KindRef kind) {
  if (inst.removed_ || !kind || reg_.get(kind).is_group) return;
  const bool was_active = active(inst);
  detach(inst);
  inst.kind = kind;
  attach(inst);
  // The new kind may have been switched off after this instance's stamp was taken. Restamping
  // keeps an instance that was running from falling asleep by being converted.
  if (was_active && !active(inst)) inst.on_stamp_ = ++stamp_;
  const Kind& kd = reg_.get(kind);
  if (kd.create) {
    const Sounding sounding(*this, inst);
    kd.create(*this, inst);
  }
}

Instance* World::find(InstanceId id) {
  Instance* p = by_id_.get(id);
  return p && active(*p) ? p : nullptr;
}

const Instance* World::find(InstanceId id) const {
  const Instance* p = by_id_.get(id);
  return p && active(*p) ? p : nullptr;
}

InstanceId World::IdTable::add(Instance* p) {
  const InstanceId id = next_++;
  const std::size_t page = id >> kPageBits;
  if (page >= pages_.size()) pages_.resize(page + 1);
  if (!pages_[page]) pages_[page] = std::make_unique<Page>();
  pages_[page]->at[id & (kPageSize - 1)] = p;
  ++pages_[page]->live;
  return id;
}

void World::IdTable::drop(InstanceId id) {
  if (id == kNoInstance || id >= next_) return;
  const std::size_t page = id >> kPageBits;
  Page* pg = pages_[page].get();
  if (!pg || !pg->at[id & (kPageSize - 1)]) return;
  pg->at[id & (kPageSize - 1)] = nullptr;
  // The page still being filled stays; one whose ids are all given out and gone goes.
  if (--pg->live == 0 && page != (next_ >> kPageBits)) pages_[page].reset();
}

std::size_t World::IdTable::pages_held() const {
  std::size_t n = 0;
  for (const auto& p : pages_) n += p != nullptr;
  return n;
}

bool World::active(const Instance& inst) const {
  if (inst.removed_ || inst.off_) return false;
  const KindState* k = ks_if(inst.kind);
  // Switching a whole kind off needs no walk over its instances: those stamped at or before
  // off_stamp are inactive, later ones active.
  return !k || inst.on_stamp_ > k->off_stamp;
}

std::vector<Instance*> World::all_of(KindRef k) {
  std::vector<Instance*> out;
  for_each(k, [&](Instance& i) { out.push_back(&i); });
  return out;
}

Instance* World::first(KindRef k) {
  Instance* best = nullptr;
  for_each(k, [&](Instance& i) {
    if (!best || i.seq_ < best->seq_) best = &i;
  });
  return best;
}

int World::count(KindRef k) const {
  int n = 0;
  for_each_member(k, [&](KindRef m) {
    const KindState* s = ks_if(m);
    if (!s) return;
    // With no kind-wide switch-off the counters suffice: 10 alive and 3 off give 7. Otherwise each
    // instance's stamp has to be compared.
    if (s->off_stamp == 0) {
      n += s->alive - s->off;
      return;
    }
    for (const Instance* p : s->list)
      if (p && p->kind == m && active(*p)) ++n;
  });
  return n;
}

int World::count_all(KindRef k) const {
  int n = 0;
  for_each_member(k, [&](KindRef m) {
    if (const KindState* s = ks_if(m)) n += s->alive;
  });
  return n;
}

int World::count_off(KindRef k) const { return count_all(k) - count(k); }

std::vector<Instance*> World::all_instances() const {
  std::vector<Instance*> out;
  out.reserve(order_.size());
  for (Instance* p : order_)
    if (p) out.push_back(p);
  return out;
}

// ---------------------------------------------------------------- timers

void World::set_timer(Instance& inst, int n, int frames) {
  if (n < 0 || n >= kTimerCount) return;
  inst.timers[static_cast<size_t>(n)] = frames > 0 ? frames : 0;
  // The flag keeps an instance in timed_ once however many timers it sets; a second entry would
  // count its timers down twice a frame.
  if (frames > 0 && !inst.in_timed_ && !inst.removed_) {
    inst.in_timed_ = true;
    timed_.push_back(&inst);
  }
}

// ---------------------------------------------------------------- the frame

void World::hold(Hold h) {
  hold_ = std::move(h);
  if (!held_) audio_->pause(true);
  held_ = true;
  held_steps_ = 0;
}

// The hold's handlers stay until the next hold replaces them: a hold that ends itself
// is still running.
void World::release_hold() {
  if (!held_) return;
  held_ = false;
  held_steps_ = 0;
  audio_->pause(false);
}

void World::held_step() {
  ++held_steps_;
  input_.set_gui_size(layout_.gui_width(), layout_.gui_height());
  input_.begin_frame();
  if (hold_.step) hold_.step(*this);
  phase_draw();
  apply_pending();
}

void World::step() {
  if (held_) {
    held_step();
    return;
  }
  const auto t0 = std::chrono::steady_clock::now();
  ++frame_;
  // Every phase that asks questions starts with the moving kinds to be re-bucketed on
  // the first question, so what a query finds never hangs on whether the last frame
  // was drawn.
  ++motion_epoch_;
  phase_timers();
  ++motion_epoch_;
  phase_input();
  ++motion_epoch_;
  phase_frame();
  phase_motion();
  phase_contacts();
  phase_views();
  phase_draw();
  end_frame();
  last_frame_ms_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void World::phase_timers() {
  // Instances that join during the pass wait for the next frame. Within one instance timers go in
  // rising order, so if timer 2's handler sets timer 5 to 1, timer 5 runs out in this same pass.
  // Switched-off instances keep their counts.
  const size_t n = timed_.size();
  for (size_t i = 0; i < n; ++i) {
    Instance* p = timed_[i];
    if (p->removed_ || !active(*p)) continue;
    for (int t = 0; t < kTimerCount; ++t) {
      auto& v = p->timers[static_cast<size_t>(t)];
      if (v <= 0) continue;
      if (--v == 0) {
        // Looked up at the moment of running out, so after a conversion the new kind's handlers
        // answer the remaining timers.
        const Handler h = reg_.get(p->kind).timer[static_cast<size_t>(t)];
        if (h) {
          const Sounding sounding(*this, *p);
          h(*this, *p);
        }
        if (p->removed_ || !active(*p)) break;
      }
    }
  }
}

void World::phase_input() {
  input_.set_gui_size(layout_.gui_width(), layout_.gui_height());
  input_.begin_frame();
  const auto& down = input_.down_set();
  const auto& pressed = input_.pressed_set();
  const auto& released = input_.released_set();
  const bool any_key = down.any() || released.any();
  if (any_key) {
    // Marks this pass. An instance converted into a kind later in the order turns up again in that
    // kind's list, and its ran_serial_ keeps it from running twice.
    ++serial_;
    for (KindRef k : reg_.order()) {
      const Kind& kd = reg_.get(k);
      if (!kd.key_held && !kd.key_pressed && !kd.key_released) continue;
      KindState& s = ks(k);
      // Read when the kind's turn comes: instances added to this kind during its turn wait, while
      // those added to a later kind can still be reached in this pass.
      const size_t n = s.list.size();
      for (size_t i = 0; i < n; ++i) {
        Instance* p = s.list[i];
        if (!p || p->kind != k || !active(*p) || p->ran_serial_ == serial_) continue;
        p->ran_serial_ = serial_;
        const Sounding sounding(*this, *p);
        for (int key = 1; key < kKeyCount; ++key) {
          const auto b = static_cast<size_t>(key);
          const Key kk = static_cast<Key>(key);
          if (kd.key_held && down[b]) kd.key_held(*this, *p, kk);
          // Any of the handlers may remove, convert or switch off the instance, and kd would then
          // be the wrong kind, so this is checked after each one.
          if (p->removed_ || p->kind != k || !active(*p)) break;
          if (kd.key_pressed && pressed[b]) kd.key_pressed(*this, *p, kk);
          if (p->removed_ || p->kind != k || !active(*p)) break;
          if (kd.key_released && released[b]) kd.key_released(*this, *p, kk);
          if (p->removed_ || p->kind != k || !active(*p)) break;
        }
      }
    }
  }
  for (const Pointer& press : input_.presses()) {
    const std::optional<Point> wp = gui_to_world(press.gui, press.window_frac);
    // A press outside the shown views still reaches screen_pressed, with this far-off point as its
    // place in the room; clicked needs a real one.
    const Point world = wp.value_or(Point{-1e9, -1e9});
    for (KindRef k : reg_.order()) {
      const Kind& kd = reg_.get(k);
      if (!kd.clicked && !kd.screen_pressed) continue;
      KindState& s = ks(k);
      const size_t n = s.list.size();
      for (size_t i = 0; i < n; ++i) {
        Instance* p = s.list[i];
        if (!p || p->kind != k || !active(*p)) continue;
        const Sounding sounding(*this, *p);
        if (kd.screen_pressed) kd.screen_pressed(*this, *p, press.gui, world);
        if (!active(*p) || p->kind != k) continue;
        if (kd.clicked && wp && has_box(*p) && bbox(*p).contains(world.x, world.y))
          kd.clicked(*this, *p, press.gui, world);
      }
    }
  }
}

void World::phase_frame() {
  ++serial_;
  for (KindRef k : reg_.order()) {
    const Kind& kd = reg_.get(k);
    if (!kd.frame) continue;
    KindState& s = ks(k);
    const size_t n = s.list.size();
    for (size_t i = 0; i < n; ++i) {
      Instance* p = s.list[i];
      if (!p || p->kind != k || !active(*p) || p->ran_serial_ == serial_) continue;
      p->ran_serial_ = serial_;
      const Sounding sounding(*this, *p);
      kd.frame(*this, *p);
    }
  }
}

void World::phase_motion() {
  // Bumping before the moves is enough, because no handler, and so no query, runs until the moving
  // loop is done.
  ++motion_epoch_;
  // Many things of a kind go the same way (every cloud drifts west): the last heading's
  // cosine and sine serve again.
  double heading = 0, cos_h = 1, sin_h = 0;
  for (KindRef k : reg_.order()) {
    const Kind& kd = reg_.get(k);
    KindState& s = ks(k);
    // Skips the whole kind, so in such a kind an instance that sets its own frame_speed is not
    // animated.
    if (kd.stationary && kd.frame_speed == 0) continue;
    for (Instance* p : s.list) {
      if (!p || p->kind != k || !active(*p)) continue;
      if (p->speed != 0 && !kd.stationary) {
        if (p->direction != heading) {
          heading = p->direction;
          cos_h = dcos(heading);
          sin_h = dsin(heading);
        }
        p->x += p->speed * cos_h;
        // Subtracted because y grows downward: direction 90 at speed 2 lowers y by 2.
        p->y -= p->speed * sin_h;
      }
      if (p->frame_speed != 0) {
        const int frames = sprites_->get(p->sprite).frames;
        p->frame += p->frame_speed;
        if (frames > 0 && (p->frame >= frames || p->frame < 0)) {
          // Wraps both ways and keeps the fraction: with 4 frames, 4.5 becomes 0.5, and -0.5
          // becomes 3.5.
          p->frame = std::fmod(p->frame, static_cast<double>(frames));
          if (p->frame < 0) p->frame += frames;
        }
      }
    }
  }
  // The room's boundary: room edge while a box crosses it, left the room while a box
  // lies wholly outside.
  const Rect room{0, 0, room_width(), room_height()};
  // A new mark is needed, since instances that ran in phase_frame() still carry the last one and
  // would be passed over.
  ++serial_;
  for (KindRef k : reg_.order()) {
    const Kind& kd = reg_.get(k);
    if (!kd.room_edge && !kd.left_room) continue;
    KindState& s = ks(k);
    const size_t n = s.list.size();
    for (size_t i = 0; i < n; ++i) {
      Instance* p = s.list[i];
      if (!p || p->kind != k || !active(*p) || p->ran_serial_ == serial_) continue;
      p->ran_serial_ = serial_;
      const Rect b = bbox(*p);
      const bool boxed = has_box(*p);
      // With the room starting at 0, a box from x -10 to 0 only touches and is outside, -10 to 5
      // crosses the edge, and 0 to 15 is inside. Without a box the position decides, and such an
      // instance never gets room_edge.
      const bool outside = boxed ? !b.overlaps(room) : !room.contains(p->x, p->y);
      const bool inside =
          boxed ? (b.x1 >= room.x1 && b.x2 <= room.x2 && b.y1 >= room.y1 && b.y2 <= room.y2) : !outside;
      const Sounding sounding(*this, *p);
      if (kd.left_room && outside) kd.left_room(*this, *p);
      if (!active(*p) || p->kind != k) continue;
      if (kd.room_edge && !inside && !outside) kd.room_edge(*this, *p);
    }
  }
}

void World::phase_contacts() {
  using Pair = ContactPair;
  std::vector<Pair>& pairs = scratch_pairs_;
  std::vector<Instance*>& hits = scratch_hits_;
  for (KindRef k : reg_.order()) {
    const Kind& kd = reg_.get(k);
    if (kd.contacts.empty()) continue;
    for (const ContactRule& rule : kd.contacts) {
      const int mine = count_all(k), theirs = count_all(rule.other);
      if (mine == 0 || theirs == 0) continue;
      pairs.clear();
      // Asks from the side with fewer instances: 3 against 200 takes 3 searches instead of 200.
      const bool drive_self = mine <= theirs;
      if (drive_self) {
        for (Instance* a : ks(k).list) {
          if (!a || a->kind != k || !active(*a) || !has_box(*a)) continue;
          hits.clear();
          // Passes the asker as the one to leave out, which matters when the rule's other kind
          // includes its own.
          gather(rule.other, bbox(*a), hits, a);
          for (Instance* b : hits) pairs.push_back({a, b, a->seq_, b->seq_});
        }
      } else {
        for_each_member(rule.other, [&](KindRef m) {
          for (Instance* b : ks(m).list) {
            if (!b || b->kind != m || !active(*b) || !has_box(*b)) continue;
            hits.clear();
            gather(k, bbox(*b), hits, b);
            for (Instance* a : hits) pairs.push_back({a, b, a->seq_, b->seq_});
          }
        });
      }
      // Orders by creation, so the handlers run in the same order whichever side did the asking.
      std::sort(pairs.begin(), pairs.end(),
                [](const Pair& x, const Pair& y) { return x.sa != y.sa ? x.sa < y.sa : x.sb < y.sb; });
      // The pairs were gathered before any of this rule's handlers ran, so each is checked again.
      // The second may have become another kind, as long as it still belongs to the rule's.
      for (const Pair& pr : pairs) {
        if (pr.a->seq_ != pr.sa || pr.b->seq_ != pr.sb) continue;  // reclaimed
        if (!active(*pr.a) || pr.a->kind != k || !active(*pr.b) || !reg_.is_a(pr.b->kind, rule.other))
          continue;
        // The side that asked was tried by its box alone; its outline has a say too.
        if (!(drive_self ? outline_meets(*pr.a, bbox(*pr.b)) : outline_meets(*pr.b, bbox(*pr.a)))) continue;
        const Sounding sounding(*this, *pr.a);
        rule.fn(*this, *pr.a, *pr.b);
      }
    }
  }
}

namespace {
// Closes up a list's null entries once they are half of it, keeping the order of the
// rest, and tells each instance its new place. Closing up costs the list's length, so
// waiting until half of it is holes makes each removal cost a constant, however many
// instances stand in the list.
template <class SlotOf>
void close_up(std::vector<Instance*>& list, size_t& holes, SlotOf slot_of) {
  // Of 10 entries, 4 holes are left alone (8 is under 10) and 5 are closed up.
  if (holes == 0 || holes * 2 < list.size()) return;
  size_t n = 0;
  for (Instance* p : list)
    if (p) {
      slot_of(*p) = static_cast<std::uint32_t>(n);
      list[n++] = p;
    }
  list.resize(n);
  holes = 0;
}
}  // namespace

void World::end_frame() {
  lay_chart_some();
  for (auto& s : kind_state_)
    close_up(s.list, s.holes, [](Instance& p) -> std::uint32_t& { return p.list_slot_; });
  close_up(order_, order_holes_, [](Instance& p) -> std::uint32_t& { return p.order_slot_; });
  std::erase_if(timed_, [](Instance* p) {
    if (p->removed_) return true;
    for (auto t : p->timers)
      if (t > 0) return false;
    p->in_timed_ = false;
    return true;
  });
  for (Instance* p : graveyard_) free_.push_back(p);
  graveyard_.clear();
  apply_pending();
}

}  // namespace mv
