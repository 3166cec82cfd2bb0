// SPDX-License-Identifier: GPL-3.0-or-later
// The World: every instance of the running game, the room, the four views, the
// random generator, the globals and settings, input and sound state, and the frame
// loop that runs the kinds' handlers in their fixed order.
//
// One frame (World::step):
//   1. timers that run out          5. contacts of overlapping pairs
//   2. key and touch handlers       6. views follow, effects age
//   3. frame handlers               7. drawing in depth order (lower depth on top),
//   4. motion by speed/direction,      the GUI layer, the GUI overlays
//      room-edge and left-room      8. removed instances reclaimed; room changes
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "runtime/effects.h"
#include "runtime/grid.h"
#include "runtime/ground.h"
#include "runtime/input.h"
#include "runtime/instance.h"
#include "runtime/kind.h"
#include "runtime/media.h"
#include "runtime/random.h"
#include "runtime/ring_cover.h"
#include "runtime/sea.h"
#include "runtime/sea_chart.h"

namespace mv {

// A world view: the room rectangle it shows and where on the window it shows it.
struct View {
  bool shown = false;
  double x = 0, y = 0, w = 800, h = 450;  // world extent
  Rect port{0, 0, 1, 1};                  // fractions of the window
  InstanceId follow = kNoInstance;
  // GUI units by which a view that follows may show open sea past each room edge, so
  // that the unit it follows stays clear of the controls laid over that side of the
  // screen even when the unit is at the edge.
  struct Edges {
    double left = 0, top = 0, right = 0, bottom = 0;
  } pan_past{};
  // Not shown yet but likely next (the next zoom): its ground pictures and the sizes
  // of its sprites are made ahead, a little each frame, round the view shown now.
  bool ahead = false;
  Rect world_rect() const { return Rect::xywh(x, y, w, h); }
};
inline constexpr int kViewCount = 4;

// A global value: the settings hold text (and guiAlpha a number), battle globals
// hold numbers.
using Value = std::variant<double, std::string>;

// Settings of the potential-field step used by ships that steer around islands.
struct SteerSettings {
  double max_turn = 30;   // most degrees turned toward the goal in one step
  double turn_step = 10;  // degrees between the directions tried
  double look_ahead = 3;  // steps looked ahead for obstacles
  bool on_spot = true;    // turn on the spot when every direction is blocked
};

struct WorldOptions {
  std::uint64_t seed = 0;
  bool seed_fixed = false;
  const SpriteBook* sprites = nullptr;  // defaults to SpriteBook::game()
  const SoundBook* sounds = nullptr;    // defaults to SoundBook::game()
};

class World {
 public:
  World(Registry& registry, WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- platform ----
  void set_renderer(Renderer* r) { renderer_ = r ? r : &null_renderer_; }
  void set_audio(AudioOut* a) { audio_ = a ? a : &null_audio_; }
  AudioOut& audio() { return *audio_; }
  Renderer& gfx() { return *renderer_; }
  Input& input() { return input_; }
  ScreenLayout& layout() { return layout_; }
  const ScreenLayout& layout() const { return layout_; }
  const SpriteBook& sprites() const { return *sprites_; }
  const Registry& registry() const { return reg_; }
  // Skips the drawing phases even with a renderer (simulation-only runs).
  void set_drawing(bool on) { drawing_ = on; }
  // What the host offers the game: the settings file's path (empty: kept in memory)
  // and the system browser.
  struct Host {
    std::string settings_file;
    std::string settings_kept;  // the settings' text when there is no file to keep them in
    std::string records_file;   // the scenarios' best results (empty: kept in memory)
    std::string records_kept;
    std::function<void(const std::string& url)> open_url;
    std::function<void(const std::string& line)> warn;  // one line to the player's terminal
    // The game's pause, for a platform whose player steps away (the window loses focus,
    // the browser tab is hidden): true when the game paused.
    std::function<bool()> pause;
    std::string data_dir;  // the folder the art was read from; empty for the art built in
    // A desktop machine with a keyboard: the touch buttons wait for a first touch.
    bool desktop = false;
    // The name a keyboard key at a place bears on the player's own keyboard.
    std::function<std::string(int scancode)> key_name;
  };
  Host& host() { return host_; }

  // ---- the game's life ----
  // Enters the first room and runs the game start handlers (launch).
  // False when the room does not exist.
  bool start(std::string_view first_room);
  void step();
  // Draws the current frame again without advancing anything.
  void redraw() { phase_draw(); }
  std::uint64_t frame() const { return frame_; }
  // Takes effect at the end of the current frame (or at once between frames).
  void go_to_room(std::string_view name);
  // Every instance removed and the game begun again in the first room, its game
  // start handlers included. Takes effect at the end of the frame.
  void restart_game();
  void quit() { quit_ = true; }
  bool quitting() const { return quit_; }
  const RoomDef& room() const { return *room_; }
  double room_width() const { return room_->width; }
  double room_height() const { return room_->height; }
  // Runs a room change or restart requested between frames right away.
  void apply_pending();

  // ---- a hold on the game (the pause) ----
  // While a hold is set, step() runs no frame of the game: the frame counter stands
  // and no timer, handler, motion or contact runs, so nothing in the game moves and
  // the sounds stand still too (the audio device is paused). Each step reads the input
  // and hands it to the hold, then draws the frame as it stands with the hold's
  // picture over it. A room change or a restart asked for by the hold ends it.
  struct Hold {
    std::function<void(World&)> step;  // reads input(); may end the hold
    std::function<void(World&)> draw;  // on the GUI layer, over everything
  };
  void hold(Hold h);
  void release_hold();
  bool held() const { return held_; }
  // Steps run under the present hold, this one included once it runs (0 when none).
  std::uint64_t held_steps() const { return held_ ? held_steps_ : 0; }

  // ---- instances ----
  // Spawns an instance; its create handler runs at once, and queries find it.
  Instance* spawn(KindRef kind, double x, double y, double depth = 0);
  // From this moment the instance runs no handler and no query finds it.
  void remove(Instance& inst);
  // Converts in place: fields, timers and position stay; the new kind's create runs.
  void convert(Instance& inst, KindRef kind);
  Instance* find(InstanceId id);
  // Pages of the id table held now (each for 512 ids): a measure of what ids cost.
  std::size_t id_pages_held() const { return by_id_.pages_held(); }
  const Instance* find(InstanceId id) const;
  bool active(const Instance& inst) const;

  // Visits every instance of a kind or group that is switched on; spawning and
  // removing inside `fn` is safe. Return false from fn to stop early (a bool fn).
  template <class Fn>
  void for_each(KindRef k, Fn&& fn);
  std::vector<Instance*> all_of(KindRef k);
  Instance* first(KindRef k);  // the oldest switched-on instance, or null
  int count(KindRef k) const;  // switched-on instances
  bool exists(KindRef k) const { return count(k) > 0; }
  // Instances switched on or off (the report's counts).
  int count_all(KindRef k) const;
  int count_off(KindRef k) const;
  // Instances that became kind `k` (spawned or converted into it) since the World was
  // made, across rooms and restarts.
  std::uint64_t made(KindRef k) const {
    const KindState* s = ks_if(k);
    return s ? s->made : 0;
  }

  // ---- queries ----
  Rect bbox(const Instance& inst) const;
  Rect bbox_at(const Instance& inst, double x, double y) const;
  bool has_box(const Instance& inst) const;
  // Whether the instance's outline, where its sprite has one, covers the point or
  // meets the box; without an outline, true (its box alone decides).
  bool outline_covers(const Instance& inst, double x, double y) const;
  bool outline_meets(const Instance& inst, const Rect& r) const;
  Instance* nearest(KindRef k, double x, double y, const Instance* exclude = nullptr);
  // Edge distance between bounding boxes from `from` to the nearest instance of `k`;
  // kFar when none exists.
  double edge_distance(const Instance& from, KindRef k);
  static constexpr double kFar = 1e9;
  // The instance of `k` whose box covers the point, or null.
  Instance* at_point(KindRef k, double x, double y);
  bool point_test(KindRef k, double x, double y) { return at_point(k, x, y) != nullptr; }
  // The instance of `k` that `self` would overlap if placed at (x, y), or null.
  Instance* overlap_at(const Instance& self, double x, double y, KindRef k);
  std::vector<Instance*> overlapping(const Instance& self, KindRef k);
  std::vector<Instance*> in_rect(KindRef k, const Rect& r);
  // Is the point free of solid instances? Is `self`'s box at (x, y)?
  bool point_free(double x, double y);
  bool place_free(const Instance& self, double x, double y);
  // Sets direction toward the point and the given speed.
  void head_for(Instance& inst, double x, double y, double speed);
  // One potential-field step of `step` units toward (gx, gy), turning away from
  // solid instances ahead; leaves `speed` alone. True when it reached the goal.
  bool steer_toward(Instance& inst, double gx, double gy, double step, const SteerSettings& s = {});
  // How a hull made its way this frame: straight at the goal as steer_toward would;
  // round the land by the chart; at (or for) the nearest water to a goal it cannot
  // reach; or not at all.
  enum class Course { Straight, Around, Nearest, Held };
  // One step of `step` units toward (gx, gy) by the sea chart: straight at the goal
  // (one steer_toward step) while the open water between is clear, otherwise round
  // the islands in straight runs and gentle turns; a goal no open water reaches is
  // sailed for as far as the hull's own water goes. Leaves `speed` alone.
  Course navigate(Instance& inst, double gx, double gy, double step, const SteerSettings& s = {});
  // The way navigate takes, without moving: the point to steer for this frame (the
  // goal itself when straight or at its nearest water; Held while its route is made).
  // A kind that moves by its own means (a landing craft making for a beach) heads for it.
  struct Route {
    Course way;
    Point to;
  };
  Route route(const Instance& inst, double gx, double gy, bool straight_blocked = false);
  // How near the point the hull's own open water comes: 0 where it reaches the point,
  // the distance to its nearest open water otherwise (a flag inland, a lagoon).
  double nearest_water(const Instance& inst, double x, double y);
  // The chart of the room's sea, laid from its solid instances (again when they change).
  SeaChart& chart();
  // Begins laying the chart now, a share each frame, so that no frame pays for it whole
  // (a battle map asks for it as it is built).
  void prepare_chart();
  // How far the instance's box reaches from its origin at any heading.
  double reach(const Instance& inst) const;

  // ---- switching off and on ----
  void switch_off(KindRef k);
  void switch_on(KindRef k);
  void switch_off(Instance& inst);
  void switch_on(Instance& inst);
  // Instances whose box overlaps the region (inside) or lies wholly outside it.
  void switch_off_region(KindRef k, const Rect& r, bool inside = true);
  void switch_on_region(KindRef k, const Rect& r, bool inside = true);

  // ---- timers ----
  void set_timer(Instance& inst, int n, int frames);
  int timer(const Instance& inst, int n) const { return inst.timers[static_cast<size_t>(n)]; }

  // ---- views ----
  View& view(int n) { return views_.at(static_cast<size_t>(n)); }
  const View& view(int n) const { return views_.at(static_cast<size_t>(n)); }
  // The room rectangle a view shows on this window (the extent widened or
  // heightened to the port's shape, so nothing is stretched).
  Rect shown_rect(int n) const;
  // The map view: shown over the other views, drawn from the still ground alone (the
  // game marks the units on it). It is none of the four views above, so the camera
  // rule and everything that asks what the views show leave it out.
  View& map_view() { return map_; }
  const View& map_view() const { return map_; }
  // The room rectangle the map view shows on this window.
  Rect map_shown_rect() const { return shown_rect(map_); }
  // Every shown view follows the instance.
  void follow_in_shown_views(InstanceId id);
  // The room point under a GUI point, through the first shown view holding it.
  std::optional<Point> gui_to_world(Point gui, Point window_frac) const;

  // ---- effects ----
  void effect(EffectType type, EffectSize size, double x, double y, Color c);
  // Something of the given half length and width blowing up, lying along `angle`, on
  // the water or ashore.
  void blast(double x, double y, double half_len, double half_wid, double angle, bool on_water);
  Effects& effects() { return effects_; }

  // ---- randomness ----
  Random& random() { return rng_; }
  // Randomness for looks alone (draw handlers, particles): never changes the game.
  Random& look_random() { return look_rng_; }

  // ---- globals (settings and battle globals) ----
  void set_global(std::string_view name, Value v);
  const Value* global(std::string_view name) const;
  std::string global_text(std::string_view name, std::string_view fallback = "") const;
  double global_number(std::string_view name, double fallback = 0) const;
  const std::vector<std::pair<std::string, Value>>& globals() const { return globals_; }

  // ---- sound ----
  // A sound played from a handler is heard from the instance whose handler runs, and
  // follows it while it plays; from anywhere else it has no place (the audio device
  // then plays it centred).
  void play(SoundRef s);
  void loop(SoundRef s);
  // A sound heard from a point of the room, whoever plays it.
  void play_at(SoundRef s, double x, double y);
  void stop(SoundRef s);
  // Silences a sound on the speakers alone: for the world it plays on to its end.
  void hush(SoundRef s);
  bool playing(SoundRef s) const;
  // Frames until a sound played once ends; 0 when it is not playing or loops.
  std::uint64_t frames_left(SoundRef s) const;
  void stop_all_sounds();

  // ---- drawing helpers for handlers ----
  void draw_self(Instance& inst);
  // Draws the instance's sprite as a black copy at `alpha`, offset and scaled.
  void draw_shadow(Instance& inst, double dx, double dy, double scale = 1.0, double alpha = 0.5);

  // Phase timings of the last frame, milliseconds.
  double last_frame_ms() const { return last_frame_ms_; }
  // Every instance alive (switched on or off), in creation order.
  std::vector<Instance*> all_instances() const;
  // The kept pictures of the still ground (figures for benchmarks and tests).
  StillGround& ground() { return ground_; }
  SeaPictures& sea() { return sea_; }
  // The kept pictures of a pulsing kind (the surf), or null.
  StillGround* pulsing_pictures(KindRef k);
  RingCover& ring_cover() { return ring_cover_; }

 private:
  struct KindState {
    std::vector<Instance*> list;  // creation order; null where one was removed or converted away
    size_t holes = 0;             // null entries in `list`, closed up once they are half of it
    int alive = 0;                // switched on or off, not removed
    int off = 0;                  // switched off on their own
    std::uint32_t off_stamp = 0;  // switch_off(kind) stamp
    std::unique_ptr<KindGrid> grid;
    std::uint64_t made = 0;  // instances that became this kind (spawned or converted) over the run
  };
  friend class KindGrid;
  friend class StillGround;
  template <class Fn>
  void for_each_member(KindRef k, Fn&& fn) const;
  KindState& ks(KindRef k);
  const KindState* ks_if(KindRef k) const {
    return k.id() < kind_state_.size() ? &kind_state_[k.id()] : nullptr;
  }
  // Whether the instance has a box and it meets `r`.
  bool box_meets(const Instance& inst, const Rect& r) const;
  // Instances of kind or group `k` whose box meets `r` (switched on), in creation order.
  void gather(KindRef k, const Rect& r, std::vector<Instance*>& out, const Instance* exclude);
  std::vector<KindRef> solid_kinds_;
  std::uint32_t solid_epoch_ = 0;      // bumped when a solid instance comes or goes
  std::uint32_t charted_epoch_ = ~0u;  // the epoch the chart was laid at
  SeaChart chart_;
  // Moves a hull one step toward a point, turning at most a few degrees a frame where
  // the way allows; false when every way near it is blocked.
  // `closing` keeps to the straight way, as a hull edging up to a beach does.
  bool sail(Instance& inst, Point to, double step, bool closing = false);
  // Whether the instance's box, lying at `heading`, would be clear of solid instances at (x, y).
  bool free_at_heading(Instance& inst, double x, double y, double heading);
  // Whether the chart, laid from the land as it stands, has the point in water open to the hull.
  bool charted_open(const Instance& inst, double x, double y);
  void lay_chart_some();
  // Where a hull stands on the chart toward a goal: the open water it needs, its cell
  // and the open cell by which it joins its water (-1 for none), whether the goal lies
  // in that water, and the open cell it makes for (the goal's, or its water's nearest).
  struct Bearings {
    int need = 0, here = -1, from = -1, target = -1;
    bool afloat = false, reachable = false;
  };
  Bearings bearings(const Instance& inst, double gx, double gy);
  struct ContactPair {
    Instance* a;
    Instance* b;
    std::uint32_t sa, sb;
  };
  std::vector<ContactPair> scratch_pairs_;
  std::vector<Instance*> scratch_hits_;
  KindGrid* grid_for(KindRef k);  // null for kinds small enough to scan
  void enter_room(const RoomDef& room);
  void clear_instances();
  void run_game_start();
  void phase_timers();
  void phase_input();
  void phase_frame();
  void phase_motion();
  void phase_contacts();
  void phase_views();
  void phase_draw();
  Rect shown_rect(const View& v) const;
  void follow(View& v);
  // How a view is drawn: in full, its ground alone (the map), or rehearsed (nothing
  // drawn, its sprites made ready at their sizes).
  enum class ViewPass { Full, GroundOnly, Rehearsal };
  void draw_view(const View& v, ViewPass pass);
  void get_ready_for(const View& ahead);
  // Lists in draw_items_ the instances, still or not, that a view over `cull` draws; and
  // in others_ where those may draw.
  void gather_drawn(const Rect& cull, bool still, bool switched_off_too = false);
  void list_others();
  std::uint64_t rehearsed_ = 0;  // the frame the view ahead was last rehearsed
  Point rehearsed_size_{};
  Point shown_size_{};  // of the view shown, and since when
  std::uint64_t shown_since_ = 0;
  bool drawn_in_room_ = false;  // a frame of this room has been drawn
  void end_frame();
  void attach(Instance& inst);  // joins its kind's list and grid
  void detach(Instance& inst);  // leaves its kind's list (its entry cleared, closed up later)
  Instance* alloc();

  const Registry& reg_;
  const SpriteBook* sprites_;
  const SoundBook* sounds_;
  NullRenderer null_renderer_;
  NullAudio null_audio_;
  Renderer* renderer_ = &null_renderer_;
  AudioOut* audio_ = &null_audio_;
  bool drawing_ = true;
  Host host_;

  std::deque<Instance> pool_;
  std::vector<Instance*> free_;
  // Instances by id. Ids only grow, and most instances (shells, bursts, smoke) live a few
  // seconds: the table is kept in pages of ids, and a page whose instances are all gone is
  // let go, so that a long run keeps only the pages of what still lives.
  class IdTable {
   public:
    static constexpr std::uint32_t kPageBits = 9, kPageSize = 1u << kPageBits;
    InstanceId next() const { return next_; }
    InstanceId add(Instance* p);
    void drop(InstanceId id);
    Instance* get(InstanceId id) const {
      if (id == kNoInstance || id >= next_ || (id >> kPageBits) >= pages_.size()) return nullptr;
      const Page* page = pages_[id >> kPageBits].get();
      return page ? page->at[id & (kPageSize - 1)] : nullptr;
    }
    std::size_t pages_held() const;

   private:
    struct Page {
      Instance* at[kPageSize]{};
      std::uint32_t live = 0;
    };
    std::vector<std::unique_ptr<Page>> pages_;
    InstanceId next_ = 1;  // id 0 is "no instance"
  };
  IdTable by_id_;
  std::vector<Instance*> order_;  // creation order; null where one was removed
  size_t order_holes_ = 0;        // null entries in `order_`, closed up once they are half of it
  std::vector<KindState> kind_state_;
  std::vector<Instance*> timed_;
  std::vector<Instance*> graveyard_;
  std::uint32_t stamp_ = 1, serial_ = 1, seq_ = 0, query_mark_ = 1;
  std::uint64_t frame_ = 0;
  std::uint32_t motion_epoch_ = 1;  // grids of moving kinds re-bucket when it changes
  std::uint32_t still_epoch_ = 0;   // bumped when an instance of a still kind appears
  std::vector<KindRef> still_kinds_;
  StillGround ground_;
  SeaPictures sea_;
  RingCover ring_cover_;
  struct DrawItem {
    double depth;
    std::uint32_t seq;
    Instance* inst;                   // null for a layer of kept pictures
    StillGround* pictures = nullptr;  // whose layer
    std::uint8_t over = 0;            // 0 its own drawing, else Kind::draws_over[over - 1]
  };
  // Kinds drawn from kept pictures as they pulse at the wide views, each its own set.
  struct PulsingLayer {
    KindRef kind;
    Pulse pulse;
    std::unique_ptr<StillGround> pictures;
  };
  std::vector<PulsingLayer> pulsing_;
  std::vector<StillGround::Layer> pulsing_layers_;
  void set_up_pulsing();
  // Puts in draw_items_, for the pulsing kinds the view `shown` shows from pictures,
  // their layers in place of their instances.
  void draw_pulsing_from_pictures(const Rect& shown);
  std::vector<DrawItem> draw_items_;
  std::vector<StillGround::Layer> ground_layers_;
  std::vector<StillGround::Other> others_;

  const RoomDef* room_ = nullptr;
  std::string first_room_;
  std::string pending_room_;
  bool pending_restart_ = false;
  bool quit_ = false;
  Hold hold_;
  bool held_ = false;
  std::uint64_t held_steps_ = 0;
  void held_step();

  std::array<View, kViewCount> views_;
  View map_;
  Input input_;
  ScreenLayout layout_;
  Effects effects_;
  Random rng_, look_rng_;
  std::vector<std::pair<std::string, Value>> globals_;
  struct SoundState {
    std::uint64_t until = 0;  // frame after which it has ended
    bool looping = false;
  };
  std::vector<SoundState> sounds_playing_;
  // The instance whose handler runs now: the sounds it plays are heard from it.
  Instance* sounding_ = nullptr;
  class Sounding {
   public:
    Sounding(World& w, Instance& inst) : w_(w), was_(w.sounding_) { w.sounding_ = &inst; }
    ~Sounding() { w_.sounding_ = was_; }
    Sounding(const Sounding&) = delete;
    Sounding& operator=(const Sounding&) = delete;

   private:
    World& w_;
    Instance* was_;
  };
  // Instances whose sounds still play, told to the audio device as they move.
  struct Heard {
    InstanceId source;
    SoundRef sound;
    std::uint64_t until;  // the frame its sound ends; never while it loops
  };
  std::vector<Heard> heard_;
  void start_sound(SoundRef s, bool loop, const SoundSpot* at);
  void phase_listen();
  double last_frame_ms_ = 0;
};

// Handlers many kinds share: removing itself (a timer's end, a contact), and drawing
// its black shadow offset by (DX, DY) beneath its own sprite.
inline void remove_self(World& w, Instance& self) { w.remove(self); }
inline void remove_self_on_contact(World& w, Instance& self, Instance&) { w.remove(self); }
template <int DX, int DY>
void draw_with_shadow(World& w, Instance& self) {
  w.draw_shadow(self, DX, DY);
  w.draw_self(self);
}

// ---- template members ----

inline constexpr int kGridThreshold = 48;  // kinds with fewer instances are scanned

template <class Fn>
void World::for_each_member(KindRef k, Fn&& fn) const {
  const Kind& kd = reg_.get(k);
  if (kd.is_group) {
    for (KindRef m : kd.members) fn(m);
  } else {
    fn(k);
  }
}

template <class Fn>
void World::for_each(KindRef k, Fn&& fn) {
  bool stop = false;
  for_each_member(k, [&](KindRef m) {
    if (stop) return;
    if (m.id() >= kind_state_.size()) return;
    auto& list = kind_state_[m.id()].list;
    const size_t n = list.size();
    for (size_t i = 0; i < n && !stop; ++i) {
      Instance* p = list[i];
      if (!p || p->kind != m || !active(*p)) continue;
      if constexpr (std::is_same_v<decltype(fn(*p)), bool>) {
        if (!fn(*p)) stop = true;
      } else {
        fn(*p);
      }
    }
  });
}

}  // namespace mv
