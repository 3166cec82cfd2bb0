// SPDX-License-Identifier: GPL-3.0-or-later
// The game's drawing on an SDL renderer (a window's, or the software one of headless
// screenshots): sprites, shapes and text go into batches of triangles, one texture
// page per batch, sent with SDL_RenderGeometry when the page or the clip changes.
#pragma once

#include <SDL.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/sdl_atlas.h"
#include "platform/sdl_sprites.h"
#include "platform/sdl_text.h"
#include "runtime/input.h"
#include "runtime/media.h"

namespace mv::platform {

// Writes a picture as an opaque PNG. False with `error` set on failure.
bool save_png(SDL_Surface* s, const std::string& file, std::string& error);

class SdlRenderer final : public Renderer {
 public:
  // `book` gives the sprites' sizes and origins (the game's book when null). The
  // SDL renderer must outlive this.
  explicit SdlRenderer(SDL_Renderer* r, const SpriteBook* book = nullptr);
  ~SdlRenderer() override;

  void set_sprite_book(const SpriteBook* book);
  void set_sprite_source(SpriteSource source);
  // New sizes of sprites already shown are made in the background (the desktop); a
  // screenshot run wants every sprite at its size in the frame it is asked for.
  void set_background_sprites(bool on) {
    background_ = on;
    sprites_.set_background(on);
  }
  // Whether end_frame shows the frame (a window) or only finishes it (a surface).
  void set_presents(bool on) { presents_ = on; }
  // Keeps a copy of the next finished frame for a screenshot.
  void capture_next_frame() { capture_ = true; }
  // The copy kept (owned by the renderer), or null.
  SDL_Surface* captured() const { return captured_; }

  void begin_frame(Color clear) override;
  void begin_view(const Rect& world, const Rect& port) override;
  void begin_gui() override;
  void end_frame() override;
  void sprite(SpriteRef s, int frame, double x, double y, double xscale, double yscale, double angle,
              Color blend, double alpha) override;
  void ring(SpriteRef s, int frame, double x, double y, double xscale, double yscale, double angle,
            Color blend, double alpha, int sectors, double inner, double outer,
            std::uint32_t hidden) override;
  void rect(const Rect& r, Color c, double alpha, bool outline = false) override;
  void round_rect(const Rect& r, double radius, Color c, double alpha, bool outline = false) override;
  void line(double x1, double y1, double x2, double y2, double width, Color c, double alpha) override;
  void circle(double x, double y, double radius, Color c, double alpha, bool outline = false) override;
  void text(Font f, double x, double y, std::string_view s, Color c, double alpha, Align align = Align::Left,
            double scale = 1.0) override;
  double text_width(Font f, std::string_view s, double scale = 1.0) const override;
  double text_height(Font f, std::string_view s, double scale = 1.0) const override;

  // Pictures of the still ground: square slots of target-texture pages, drawn with
  // premultiplied alpha, shown one texel to one pixel. SDL's software renderer has no
  // custom blending: its pictures are drawn with its ordinary blend, which leaves their
  // colours premultiplied, and divided by their opacity once drawn. A renderer without
  // target textures keeps none.
  bool keeps_pictures() const override { return pictures_ok_ && keep_pictures_; }
  int picture_size() const override { return kPictureSide; }
  int picture_budget() const override;
  std::uint64_t picture_generation() const override { return picture_gen_; }
  Point view_scale() const override { return {xf_.sx, xf_.sy}; }
  int begin_picture(int id, const Rect& world) override;
  void clip_picture(int x1, int y1, int x2, int y2) override;
  void end_picture() override;
  void picture(int id, const Rect& world, std::uint64_t cells = ~0ull) override;
  void opaque_picture(int id, const Rect& world) override;
  void forget_picture(int id) override;
  bool last_picture_whole() const override { return picture_whole_; }
  std::uint64_t sprites_made() const override { return sprites_.made(); }
  // Only a renderer that makes sprites in the background has anything to get ready.
  bool rehearses() const override { return background_; }
  void set_rehearsing(bool on) override { rehearsing_ = on && background_; }
  void set_first_frame(bool on) override {
    first_frame_ = on;
    sprites_.set_first_sizes_at_once(on);
  }
  // Off: the world draws the still ground directly every frame (comparisons).
  void set_keeps_pictures(bool on) { keep_pictures_ = on; }
  // Off: rings are drawn as their whole sprites (comparisons).
  void set_draws_rings(bool on) { rings_ = on; }
  // The driver lost its target textures (a device reset): every picture is made anew.
  void lose_pictures();

  // Counters of the last frame, for benchmarks and tests.
  struct Stats {
    int batches = 0, quads = 0;
  };
  const Stats& stats() const { return last_stats_; }

 private:
  struct Xform {
    double ox = 0, oy = 0, sx = 1, sy = 1;
    SDL_FPoint at(double x, double y) const {
      return {static_cast<float>(ox + x * sx), static_cast<float>(oy + y * sy)};
    }
    double k() const { return (sx + sy) / 2; }
  };
  const SpriteInfo* info_of(SpriteRef s);
  void use(SDL_Texture* t);
  void flush();
  void set_clip(const SDL_Rect* r);
  // A quad in window pixels, corners in order round the quad.
  void quad(const AtlasRegion& r, const SDL_FPoint (&p)[4], SDL_Color c);
  // A convex polygon in window pixels, filled.
  void fan(const SDL_FPoint* pts, int n, SDL_Color c);
  // A convex polygon of the current batch's texture, as triangles. Polygons that
  // cross the window's edge are cut at it first: software OpenGL is many times
  // slower on triangles that it has to clip itself.
  void polygon(const SDL_Vertex* v, int n);
  void cut_to(float x1, float y1, float x2, float y2);
  void emit(const SDL_Vertex* v, int n);
  // For SDL's software renderer: a polygon that is not an upright rectangle goes out as
  // triangles that share no corners.
  void emit_apart(const SDL_Vertex* v, int n, bool upright);
  // A closed or open band of `width` pixels along the points.
  void band(const SDL_FPoint* pts, int n, float width, bool closed, SDL_Color c);
  void placeholder(SpriteRef s, const SDL_FPoint (&p)[4]);
  void text_px(Font f, double px, float x, float y, std::string_view s, SDL_Color c, Align align);
  double gui_k() const;
  // The window's layout as drawn: its pixels, and pixels per point from the window.
  ScreenLayout layout_of(int w, int h) const;
  static double text_px_for(Font f, double scale, double k);
  bool culled(const SDL_FPoint* p, int n) const;

  static constexpr int kPictureSide = 256;
  struct PicturePage {
    SDL_Texture* texture = nullptr;
    std::vector<int> free;  // slots
  };
  bool picture_slot(int id, int& page, int& x, int& y) const;
  // The software renderer's picture in `slot` of the current target, its colours
  // divided by their opacity.
  bool straighten(const SDL_Rect& slot);

  SDL_Renderer* r_;
  const SpriteBook* book_;
  Atlas atlas_;
  SpriteCache sprites_;
  mutable Fonts fonts_;
  std::unordered_map<std::uint16_t, SpriteInfo> svg_infos_;
  std::unordered_set<std::uint16_t> warned_;

  SDL_Texture* batch_tex_ = nullptr;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> idx_;
  std::vector<SDL_FPoint> scratch_;
  std::vector<SDL_Vertex> poly_, cut_a_, cut_b_, whole_, poly_cell_;
  std::vector<Point> ring_a_, ring_b_;
  // SDL's software renderer draws a triangle wider or taller than this wrongly or
  // crashes (its fixed-point sums overflow with the texture's size), so it gets cells.
  static constexpr int kMostTriangleSide = 256;
  bool small_triangles_ = false;
  bool software_ = false;  // SDL's software renderer
  std::vector<Uint32> straight_;
  Xform xf_;
  int out_w_ = 1, out_h_ = 1;
  // Where polygons are cut: the window, or the slot of the picture being drawn.
  float bx1_ = 0, by1_ = 0, bx2_ = 1, by2_ = 1;
  std::vector<PicturePage> pages_;
  int page_side_ = 2048;
  SDL_BlendMode premultiplied_ = SDL_BLENDMODE_INVALID;
  bool pictures_ok_ = false, keep_pictures_ = true, in_picture_ = false, rings_ = true;
  bool background_ = false, rehearsing_ = false, picture_whole_ = true;
  bool first_frame_ = false;  // a room's first frame
  std::uint64_t stand_ins_at_picture_ = 0;
  std::uint64_t picture_gen_ = 1;
  struct Saved {
    Xform xf;
    SDL_Rect clip{};
    bool clipped = false;
  } saved_;
  SDL_Rect clip_{0, 0, 1, 1};
  bool clipped_ = false;
  int frames_since_drop_ = 0;
  bool presents_ = true;
  bool capture_ = false;
  SDL_Surface* captured_ = nullptr;
  Stats stats_, last_stats_;
};

}  // namespace mv::platform
