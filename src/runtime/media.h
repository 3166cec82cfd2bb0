// SPDX-License-Identifier: GPL-3.0-or-later
// What the runtime needs of drawing and sound, as two small interfaces, plus the
// sprite sizes and sound lengths that game logic depends on. A platform implements
// Renderer and AudioOut; the headless run uses the null ones.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/names.h"
#include "runtime/types.h"

namespace mv {

// Size, frames and origin of a sprite in world units at scale 1. Bounding boxes
// come from these, so they decide every contact and every edge distance.
struct SpriteInfo {
  int frames = 1;
  double width = 0, height = 0;       // one frame
  double origin_x = 0, origin_y = 0;  // from the frame's top-left corner
  bool known = false;
};

// Per frame, the outline of a sprite's drawn body that contacts and point tests see, in
// the frame's own units from its top-left corner, with its bounds. The box stays the
// whole frame: it decides drawing, the grid's buckets and every edge distance.
struct SpriteOutline {
  std::vector<std::vector<Point>> frames;  // one a frame, or one for every frame
  std::vector<Rect> bounds;
  explicit SpriteOutline(std::vector<std::vector<Point>> outlines = {});
};

class SpriteBook {
 public:
  void add(SpriteRef s, SpriteInfo info);
  // Gives the sprite an outline (none when empty); null when it has none.
  void set_outline(SpriteRef s, SpriteOutline o);
  const SpriteOutline* outline(SpriteRef s) const {
    return s.id() < outline_.size() && !outline_[s.id()].frames.empty() ? &outline_[s.id()] : nullptr;
  }
  const SpriteInfo& get(SpriteRef s) const;
  bool has(SpriteRef s) const { return get(s).known; }
  std::vector<SpriteRef> all() const;
  // The book the game's own sprites are listed in.
  static SpriteBook& game();

 private:
  std::vector<SpriteInfo> info_;
  std::vector<SpriteOutline> outline_;
};

enum class Font : std::uint8_t { Font1, Font2 };
enum class Align : std::uint8_t { Left, Center, Right };

// Where a frame's drawing goes. Coordinates are world units inside a view pass and
// GUI units (800 x 450) inside the GUI pass.
class Renderer {
 public:
  virtual ~Renderer() = default;
  // Whether anything drawn is kept; the null renderer says no and the world then
  // skips drawing altogether (draw handlers change no game state).
  virtual bool active() const { return true; }

  virtual void begin_frame(Color clear) = 0;
  // A world view: `world` is the room rectangle shown, `port` its place on screen as
  // fractions (0..1) of the window.
  virtual void begin_view(const Rect& world, const Rect& port) = 0;
  virtual void begin_gui() = 0;
  virtual void end_frame() = 0;

  virtual void sprite(SpriteRef s, int frame, double x, double y, double xscale, double yscale, double angle,
                      Color blend, double alpha) = 0;
  // A black copy of the sprite at the given opacity ("shadow").
  void shadow(SpriteRef s, int frame, double x, double y, double xscale, double yscale, double angle,
              double alpha) {
    sprite(s, frame, x, y, xscale, yscale, angle, kBlack, alpha);
  }
  // A sprite whose ink lies in a band round its origin (surf round a piece of land),
  // drawn as `sectors` pieces (at most 32) of that band from `inner` to `outer` sprite
  // units out (before scaling), its empty middle and corners left out, and the pieces
  // whose bit is set in `hidden` left out too (wholly covered by what is drawn over them).
  virtual void ring(SpriteRef s, int frame, double x, double y, double xscale, double yscale, double angle,
                    Color blend, double alpha, int /*sectors*/, double /*inner*/, double /*outer*/,
                    std::uint32_t /*hidden*/) {
    sprite(s, frame, x, y, xscale, yscale, angle, blend, alpha);
  }
  virtual void rect(const Rect& r, Color c, double alpha, bool outline = false) = 0;
  virtual void round_rect(const Rect& r, double radius, Color c, double alpha, bool outline = false) = 0;
  virtual void line(double x1, double y1, double x2, double y2, double width, Color c, double alpha) = 0;
  virtual void circle(double x, double y, double radius, Color c, double alpha, bool outline = false) = 0;
  // Text; "\n" breaks lines. `scale` 1 is the font's own size.
  virtual void text(Font f, double x, double y, std::string_view s, Color c, double alpha,
                    Align align = Align::Left, double scale = 1.0) = 0;
  // Width and height of a text as drawn (its longest line, its lines). The default is
  // an estimate; a platform with real fonts measures.
  virtual double text_width(Font f, std::string_view s, double scale = 1.0) const;
  virtual double text_height(Font f, std::string_view s, double scale = 1.0) const;

  // ---- pictures of the still ground ----
  // A renderer that keeps pictures lets the world draw stretches of still things once
  // and show each as one quad. Renderers that keep none draw everything every frame.
  virtual bool keeps_pictures() const { return false; }
  // A picture's side in pixels, and how many may be kept at once.
  virtual int picture_size() const { return 256; }
  virtual int picture_budget() const { return 0; }
  // Changes whenever kept pictures were lost; the world then makes them anew.
  virtual std::uint64_t picture_generation() const { return 0; }
  // Pixels per world unit of the current view, in x and in y. The view's origin
  // falls on a whole pixel.
  virtual Point view_scale() const { return {1, 1}; }
  // Draws into a picture of the stretch `world` of the current view (picture_size()
  // pixels square at its scale) until end_picture(), which returns to the view.
  // `id` 0 makes a new picture; any other is drawn anew. Returns the picture's id, or 0
  // when none can be made.
  virtual int begin_picture(int /*id*/, const Rect& /*world*/) { return 0; }
  // Draws only the pixels from (x1, y1) to (x2, y2) of the picture begun (of
  // picture_size() square) until end_picture(); the rest stays clear.
  virtual void clip_picture(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
  virtual void end_picture() {}
  // Shows a picture over its stretch `world` of the current view. `cells` tells which
  // of its 8 x 8 squares may hold anything (bit row * 8 + column); the others are
  // left out.
  virtual void picture(int /*id*/, const Rect& /*world*/, std::uint64_t /*cells*/ = ~0ull) {}
  // Shows a picture that is opaque wherever it shows (the sea): it replaces what lies
  // beneath instead of being blended over it.
  virtual void opaque_picture(int id, const Rect& world) { picture(id, world); }
  virtual void forget_picture(int /*id*/) {}
  // False when the picture last drawn used a sprite at a size near its own while its
  // own was still being made; the picture is then drawn again once sprites_made()
  // has changed.
  virtual bool last_picture_whole() const { return true; }
  virtual std::uint64_t sprites_made() const { return 0; }

  // ---- getting ready for a view shown soon ----
  // A renderer that rehearses draws nothing while rehearsing: the sprites it is asked
  // for are only made ready at their size (in the background), so that a view about to
  // be shown (the next zoom) finds them made.
  virtual bool rehearses() const { return false; }
  virtual void set_rehearsing(bool /*on*/) {}
  // Whether the frame about to be drawn is a room's first: it may wait for every sprite
  // it shows to be made. A later frame need not: a renderer that makes sprites in the
  // background then makes one first seen there, and draws nothing of it meanwhile.
  virtual void set_first_frame(bool /*on*/) {}
};

// Corner `n` (0 and 1 on the inner edge, 2 and 3 on the outer, round the piece) of piece
// `k` of `sectors` of a ring drawn by Renderer::ring, in sprite units round the sprite's origin. The
// inner edge lies inside the circle of radius `inner`, the outer edge outside that of
// `outer`.
Point ring_corner(int k, int n, int sectors, double inner, double outer);

class NullRenderer : public Renderer {
 public:
  bool active() const override { return false; }
  void begin_frame(Color) override {}
  void begin_view(const Rect&, const Rect&) override {}
  void begin_gui() override {}
  void end_frame() override {}
  void sprite(SpriteRef, int, double, double, double, double, double, Color, double) override {}
  void rect(const Rect&, Color, double, bool) override {}
  void round_rect(const Rect&, double, Color, double, bool) override {}
  void line(double, double, double, double, double, Color, double) override {}
  void circle(double, double, double, Color, double, bool) override {}
  void text(Font, double, double, std::string_view, Color, double, Align, double) override {}
};

// Lengths of the game's sounds in frames. Whether a sound is playing is game state
// (radio calls wait for the same call to end), so the world keeps it by frame count
// from these lengths, the same with or without an audio device.
class SoundBook {
 public:
  void add(SoundRef s, int frames);
  int frames(SoundRef s) const;  // 60 for a sound not listed
  bool has(SoundRef s) const;
  std::vector<SoundRef> all() const;
  static SoundBook& game();

 private:
  std::vector<int> frames_;
};

// Where in the room a sound happens: the point it starts at, and the instance that made
// it, whose moves it follows while it plays (kNoInstance: it stays at the point).
struct SoundSpot {
  double x = 0, y = 0;
  InstanceId source = kNoInstance;
};

// The audio device. Told what starts and stops, where, and what the player sees; never
// asked anything.
class AudioOut {
 public:
  virtual ~AudioOut() = default;
  // A sound with no place in the room (a menu click, the title music).
  virtual void play(SoundRef s, bool loop) = 0;
  // A sound that happens at a spot of the room. A device that places nothing plays it
  // as any other.
  virtual void play_at(SoundRef s, bool loop, const SoundSpot&) { play(s, loop); }
  virtual void stop(SoundRef s) = 0;
  virtual void stop_all() = 0;
  // The game is paused (window hidden) or resumed.
  virtual void pause(bool) {}
  // The player's levels, 0 to 1, for the title music, the effects and the radio calls.
  virtual void set_volumes(double /*music*/, double /*effects*/, double /*voice*/) {}
  // Once a frame: the room rectangle the player sees, or none (no view is shown).
  virtual void listen(const std::optional<Rect>&) {}
  // Once a frame for each instance whose sounds still play: where it is now.
  virtual void move(InstanceId, double /*x*/, double /*y*/) {}
};

class NullAudio final : public AudioOut {
 public:
  void play(SoundRef, bool) override {}
  void stop(SoundRef) override {}
  void stop_all() override {}
};

}  // namespace mv
