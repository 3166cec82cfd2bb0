// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the still ground. Kinds marked still (island terrain, grass, rocks, sea
// oats, palms) never move and never animate, and a large map holds tens of thousands
// of them. Drawing each one every frame costs a software GL driver far more per quad
// than per pixel, so the world draws them once into square pictures the renderer
// keeps, one picture per stretch of the room and per depth, and shows each picture as
// a single quad.
//
// The look is the same as drawing every instance:
// - Stretches tile the view's pixel grid exactly, and each picture holds every still
//   instance whose drawing reaches into its stretch, clipped to it, in creation order.
// - A stretch shows one picture of all its depths where nothing else is drawn between
//   them there, and one picture per depth where something is (a ship between the sea
//   oats and the grass). One depth's pictures take that depth's place in the frame's
//   depth order, after every instance of that depth created before the stretch's still
//   things and before every one created after them.
// - Each frame the fields that decide a still instance's look (position, sprite,
//   frame, scale, angle, tint, opacity, depth, visibility, removal) are checked for
//   the stretches in sight; a change draws that stretch again.
// A still instance is drawn wherever it is in sight, whether or not it is switched off
// (the battle switches off only the decorations out of sight).
//
// The same pictures serve a stationary kind whose look changes slowly with the frame
// (the surf as it pulses, see Pulse): each picture in sight is made again before it is
// a few frames old, the oldest first and a share of them a frame, so that no frame
// makes them all; while any in sight is missing or too old the kind is drawn directly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "runtime/instance.h"
#include "runtime/media.h"
#include "runtime/types.h"

namespace mv {

class World;

class StillGround {
 public:
  // One depth of the still ground in sight, drawn in the frame's depth order.
  struct Layer {
    double depth = 0;
    std::uint32_t seq = 0;  // placed after instances of its depth created before this
  };
  // Something else drawn in the view: where it falls in the depth order and where it
  // may draw.
  struct Other {
    double depth = 0;
    std::uint32_t seq = 0;
    Rect reach;
  };

  // What the pictures hold: every still kind's instances (the default), or those of
  // `kinds`, drawing `reach` units further past their boxes, each picture made again
  // at most `most_frames_old` frames after it was made (0: only when its things change).
  struct Holds {
    std::vector<KindRef> kinds;
    double reach = 0;
    int most_frames_old = 0;
  };
  void hold(Holds h);
  // How old a picture may grow now (a view further out may show older ones).
  void set_most_frames_old(int frames) { most_frames_old_ = std::max(1, frames); }
  // Pictures of `other` count against the renderer's budget with these.
  void share_budget_with(StillGround* other) { sharing_.push_back(other); }
  // Every picture in sight is made again at the next prepare (comparisons).
  void remake_all() { remake_all_ = true; }
  // How many frames old the oldest picture the last prepare showed was.
  std::uint64_t oldest_shown() const { return oldest_shown_; }

  // Gets the pictures of the view `shown` (a room rectangle, the renderer's current
  // view) ready and lists its layers, in no particular order. `others` are the other
  // things the view draws. False when the view cannot be drawn from pictures this
  // frame; the world then draws every still instance itself. With `look_for_changes`
  // false, stretches already made are shown as they are without checking their still
  // things (a map, whose many stretches are checked now and then, not every frame).
  bool prepare(World& w, Renderer& g, const Rect& shown, const std::vector<Other>& others,
               std::vector<Layer>& layers, bool look_for_changes = true);
  // Makes pictures of the view `ahead` (a room rectangle at the renderer's current
  // view scale, `others` what else it draws) before it is shown, drawing at most
  // `drawings` still things and starting no picture once `most_ms` have gone: the next
  // zoom finds its ground ready. Nothing of the view last prepared changes.
  void prepare_ahead(World& w, Renderer& g, const Rect& ahead, const std::vector<Other>& others, int drawings,
                     double most_ms);
  // Draws the pictures of one layer of the view last prepared.
  void draw_layer(Renderer& g, double depth);
  // Forgets every picture (a new room), handing them back to `current` when they are
  // its own.
  void clear(Renderer* current);

  // Figures for the benchmarks and tests: pictures kept, and pictures drawn since the
  // counter was last read.
  int pictures() const { return pictures_; }
  int take_drawn_count() {
    const int n = drawn_;
    drawn_ = 0;
    return n;
  }
  // Pictures drawn (made or made again) since the counter was last read.
  int take_made_count() {
    const int n = made_;
    made_ = 0;
    return n;
  }

 private:
  struct Member {
    Instance* p;
    std::uint32_t seq;  // tells a reclaimed slot from the instance itself
  };
  // Pixels of a stretch's picture, x1 and y1 included, x2 and y2 not.
  struct PixelBox {
    int x1, y1, x2, y2;
    bool holds(const PixelBox& o) const { return x1 <= o.x1 && y1 <= o.y1 && x2 >= o.x2 && y2 >= o.y2; }
  };
  struct Picture {
    int id = 0;               // 0 while none is kept
    bool baked = false;       // drawn, or found to show nothing
    std::uint64_t cells = 0;  // its 8 x 8 squares that hold anything
    // Drawn with a sprite at a near size while its own was made: shown as it is until
    // the renderer has made more sprites, then drawn again.
    bool stand_in = false;
    std::uint64_t sprites_made = 0;
    std::uint64_t made_at = 0;  // the frame it was drawn
    // The pixels of its stretch it was drawn in (those that pulse: the part in sight
    // and a margin); the rest is left clear.
    PixelBox part{0, 0, 0, 0};
  };
  struct ChunkLayer {
    double depth = 0;
    std::uint32_t max_seq = 0;
    std::vector<Member> members;  // creation order
    std::uint64_t hash = 0;
  };
  // A picture of the layers from `from` to `to` (inclusive) of a stretch.
  struct Group {
    int from = 0, to = 0;
    Picture picture;
  };
  // A stretch: its layers, deepest first, and pictures of runs of them. Where nothing
  // else is drawn between its layers one picture holds them all; something drawn
  // between two layers there (a ship between the sea oats and the grass) cuts the run.
  struct Chunk {
    int i = 0, j = 0;
    bool built = false;
    std::uint32_t epoch = 0;
    std::uint64_t last_used = 0;
    std::vector<ChunkLayer> layers;
    std::vector<Group> groups;
    std::uint32_t cuts = 0;       // this frame: bit k, something between layers k and k + 1
    std::uint32_t held_cuts = 0;  // cuts of the last few seconds, kept until
    std::uint64_t held_until = 0;
    bool due = false;  // this frame: its pictures may be made (those that pulse)
  };
  struct Scale {
    double kx = 0, ky = 0;
    std::unordered_map<std::uint64_t, Chunk> chunks;
    std::uint64_t since = 0;  // the frame it was first shown
  };

  Scale& scale_for(double kx, double ky);
  Rect chunk_rect(const Scale& s, int i, int j) const;
  void gather(World& w, const Rect& r, std::vector<Member>& out);
  static std::uint64_t hash_of(const std::vector<Member>& members);
  // Brings the stretch's layers up to date, marking the pictures a change spoils.
  void build(World& w, Renderer& g, Scale& s, Chunk& c, bool look_for_changes = true);
  bool bake(World& w, Renderer& g, const Rect& area, const PixelBox& part, Picture& pic,
            const ChunkLayer* from, const ChunkLayer* to);
  // The pixels of the stretch `c` a picture of it is drawn in now, and those of it in
  // sight, which a picture shown must hold.
  PixelBox part_of(const Chunk& c) const;
  PixelBox in_sight(const Chunk& c) const;
  // The pixels of the stretch `c` within `margin` of the view last prepared.
  PixelBox around_sight(const Chunk& c, double margin) const;
  // The group of layers `from` to `to`, made when missing, drawn when not yet drawn.
  bool ready(World& w, Renderer& g, const Scale& s, Chunk& c, int from, int to);
  // The depths in sight of the stretches `grid` (i1..i2 by j1..j2, row by row; null
  // where not yet gathered), each after the latest of its still things, and in each
  // stretch where something else drawn between two of its layers cuts its run.
  void find_cuts(const Point& k, double t, int i1, int i2, int j1, int j2, const std::vector<Chunk*>& grid,
                 const std::vector<Other>& others, std::vector<Layer>& layers);
  bool make_room(Renderer& g);
  int pictures_shared() const;
  std::uint32_t epoch_of(const World& w) const;
  // Marks the pulsing stretches in sight that are made again this frame: those missing
  // (a few at a time) and a share of the others, the oldest first.
  void choose_due(World& w, Renderer& g, Scale& s);
  // Whether a pulsing stretch's run of layers may be shown as it is: made, and not too old.
  bool may_show(const World& w, const Chunk& c, int from, int to) const;
  void forget_unused(Renderer& g, const Scale& in_use);
  // Forgets stretches left with no pictures, and scales with no stretches.
  void tidy();
  void drop_empty_scales();
  // Drops the pictures of runs of layers the stretch's cuts no longer make.
  void drop_other_groups(Renderer& g, Chunk& c);
  void drop(Renderer& g, Picture& pic);
  void forget(Renderer& g, Chunk& c);

  const Renderer* renderer_ = nullptr;
  std::uint64_t generation_ = 0;
  std::list<Scale> scales_;  // a list: making room drops scales under held references
  const Scale* current_ = nullptr;
  int pictures_ = 0;
  int drawn_ = 0;
  int made_ = 0;
  std::uint64_t use_ = 0;  // the frame, for least recently used
  int prefetch_left_ = 0;  // member drawings allowed for chunks not yet in sight
  std::vector<Member> scratch_;
  std::vector<KindRef> kinds_;  // empty: the still kinds
  double reach_ = 8;
  int most_frames_old_ = 0;
  bool remake_all_ = false;
  std::uint64_t oldest_shown_ = 0;
  // The view last prepared, in pixels of the stretches' grid.
  double sight_x1_ = 0, sight_y1_ = 0, sight_x2_ = 0, sight_y2_ = 0;
  std::vector<StillGround*> sharing_;
  // The stretches of the view last prepared, for draw_layer.
  const Scale* shown_scale_ = nullptr;
  std::vector<Chunk*> shown_;
};

}  // namespace mv
