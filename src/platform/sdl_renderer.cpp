// SPDX-License-Identifier: GPL-3.0-or-later
// Sprites, shapes and text as batched triangles.
#include "platform/sdl_renderer.h"

#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "runtime/files.h"
#include "runtime/input.h"

namespace mv::platform {
namespace {

// Past this many pixels of texture pages (about 200 MB) every page is dropped and filled
// again as needed; not more often than every few seconds, so that a screen needing
// more than that grows rather than redraws its pictures every frame.
constexpr long long kMostPixels = 48ll << 20;
constexpr int kFramesBetweenDrops = 300;
// Past this many (64 MB), the pages of sprites not drawn for ten seconds, nor asked for
// by the view the next zoom shows (a zoom left behind), are dropped one by one, looked
// for once a second.
constexpr long long kKeptPixels = 16ll << 20;
constexpr std::uint64_t kIdleFrames = 600;
constexpr int kFramesBetweenLooks = 60;
// Pages of the still ground's pictures: 64 pictures (16 MB) each, so that a view's
// pictures go out in few draw calls.
constexpr int kPicturePageSide = 2048;

SDL_Color color(Color c, double alpha) {
  const double a = std::clamp(alpha, 0.0, 1.0);
  return {c.r, c.g, c.b, static_cast<Uint8>(std::lround(a * 255))};
}

// The nearest pixel edge, the same way either side of zero.
float on_pixel_edge(float at) { return std::floor(at + 0.5f); }

int segments_for(double radius_px) { return std::clamp(static_cast<int>(std::ceil(radius_px * 0.8)), 4, 96); }

}  // namespace

namespace {

// An SDL stream that collects what is written to it in a string.
SDL_RWops* string_sink(std::string& into) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &into;
  rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
  rw->seek = [](SDL_RWops* c, Sint64, int) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
    static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
    return n;
  };
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}

}  // namespace

bool save_png(SDL_Surface* s, const std::string& file, std::string& error) {
  if (!s) {
    error = "nothing was drawn";
    return false;
  }
  // Without its alpha channel: what the window showed is opaque.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  if (!rgb) {
    error = SDL_GetError();
    return false;
  }
  // Made in memory, then written beside the file and renamed over it once every byte is
  // on disk: a full disk gives its one line and never an empty picture. The game opens
  // the file itself: a FIFO or a device named as the picture must not hang it.
  std::string png;
  SDL_RWops* out = string_sink(png);
  const bool made = out && IMG_SavePNG_RW(rgb, out, 1) == 0 && !png.empty();
  SDL_FreeSurface(rgb);
  if (!made) {
    error = out ? IMG_GetError() : SDL_GetError();
    return false;
  }
  return replace_file(file, png, error);
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, const SpriteBook* book)
    : r_(r), book_(book ? book : &SpriteBook::game()), atlas_(r), sprites_(atlas_), fonts_(atlas_) {
  SDL_GetRendererOutputSize(r_, &out_w_, &out_h_);
  verts_.reserve(4096);
  idx_.reserve(6144);
  // Pictures need target textures and a blend of premultiplied colour.
  premultiplied_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                              SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  SDL_RendererInfo info{};
  const bool known = SDL_GetRendererInfo(r_, &info) == 0;
  software_ = known && info.name && std::string_view(info.name) == "software";
  small_triangles_ = !known || software_;
  if (known && (info.flags & SDL_RENDERER_TARGETTEXTURE)) {
    const int most = std::min(info.max_texture_width > 0 ? info.max_texture_width : 2048,
                              info.max_texture_height > 0 ? info.max_texture_height : 2048);
    page_side_ = std::min(kPicturePageSide, most) / kPictureSide * kPictureSide;
    if (SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 16, 16)) {
      pictures_ok_ =
          page_side_ >= kPictureSide && (software_ || SDL_SetTextureBlendMode(t, premultiplied_) == 0);
      SDL_DestroyTexture(t);
    }
  }
}

SdlRenderer::~SdlRenderer() {
  for (PicturePage& p : pages_) SDL_DestroyTexture(p.texture);
  if (captured_) SDL_FreeSurface(captured_);
}

void SdlRenderer::set_sprite_book(const SpriteBook* book) { book_ = book ? book : &SpriteBook::game(); }

void SdlRenderer::set_sprite_source(SpriteSource source) {
  sprites_.set_source(std::move(source));
  svg_infos_.clear();
  warned_.clear();
}

const SpriteInfo* SdlRenderer::info_of(SpriteRef s) {
  const SpriteInfo& known = book_->get(s);
  if (known.known) return &known;
  auto it = svg_infos_.find(s.id());
  if (it != svg_infos_.end()) return &it->second;
  if (auto info = sprites_.svg_info(s)) return &(svg_infos_[s.id()] = *info);
  return nullptr;
}

// ---------------------------------------------------------------- passes

void SdlRenderer::begin_frame(Color clear) {
  SDL_GetRendererOutputSize(r_, &out_w_, &out_h_);
  out_w_ = std::max(1, out_w_);
  out_h_ = std::max(1, out_h_);
  ++frames_since_drop_;
  if (atlas_.pixels() > kMostPixels && frames_since_drop_ > kFramesBetweenDrops) {
    atlas_.clear();
    sprites_.forget_pictures();
    fonts_.forget_glyphs();
    frames_since_drop_ = 0;
    // Every sprite is made again: this frame waits for them, as a room's first does,
    // rather than showing the view without any for a few frames.
    sprites_.set_first_sizes_at_once(true);
  } else if (frames_since_drop_ % kFramesBetweenLooks == 0) {
    sprites_.drop_idle_pages(kIdleFrames, kKeptPixels);
  }
  // A frame kept for a screenshot waits for the sprites it shows, each at its own size:
  // the picture is the frame whole, as the window shows it a moment later.
  sprites_.set_exact(capture_);
  sprites_.collect();
  stats_ = {};
  verts_.clear();
  idx_.clear();
  batch_tex_ = nullptr;
  set_clip(nullptr);
  bx1_ = by1_ = 0;
  bx2_ = static_cast<float>(out_w_);
  by2_ = static_cast<float>(out_h_);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, clear.r, clear.g, clear.b, 255);
  SDL_RenderClear(r_);
  xf_ = {};
}

void SdlRenderer::begin_view(const Rect& world, const Rect& port) {
  flush();
  const int x1 = static_cast<int>(std::lround(std::clamp(port.x1, 0.0, 1.0) * out_w_));
  const int y1 = static_cast<int>(std::lround(std::clamp(port.y1, 0.0, 1.0) * out_h_));
  const int x2 = static_cast<int>(std::lround(std::clamp(port.x2, 0.0, 1.0) * out_w_));
  const int y2 = static_cast<int>(std::lround(std::clamp(port.y2, 0.0, 1.0) * out_h_));
  const SDL_Rect clip{x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)};
  // A view over the whole window needs no clipping.
  if (x1 <= 0 && y1 <= 0 && x2 >= out_w_ && y2 >= out_h_) {
    set_clip(nullptr);
  } else {
    set_clip(&clip);
  }
  xf_.sx = (x2 - x1) / std::max(1e-9, world.w());
  xf_.sy = (y2 - y1) / std::max(1e-9, world.h());
  // The view's origin on a whole pixel, so that kept pictures fall texel on pixel.
  xf_.ox = std::round(x1 - world.x1 * xf_.sx);
  xf_.oy = std::round(y1 - world.y1 * xf_.sy);
}

void SdlRenderer::begin_gui() {
  flush();
  set_clip(nullptr);
  const double k = layout_of(out_w_, out_h_).scale();
  xf_ = {0, 0, k, k};
}

void SdlRenderer::end_frame() {
  flush();
  set_clip(nullptr);
  if (capture_) {
    capture_ = false;
    if (captured_ && (captured_->w != out_w_ || captured_->h != out_h_)) {
      SDL_FreeSurface(captured_);
      captured_ = nullptr;
    }
    if (!captured_)
      captured_ = SDL_CreateRGBSurfaceWithFormat(0, out_w_, out_h_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (captured_ && SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, captured_->pixels,
                                          captured_->pitch) != 0) {
      SDL_FreeSurface(captured_);
      captured_ = nullptr;
    }
  }
  if (presents_) {
    SDL_RenderPresent(r_);
  } else {
    SDL_RenderFlush(r_);
  }
#ifdef __GLIBC__
  // A room's first frame, which waits for its pictures anyway: what the last room's
  // instances and pictures left free in the heap goes back to the system.
  if (first_frame_) malloc_trim(0);
#endif
  last_stats_ = stats_;
}

void SdlRenderer::set_clip(const SDL_Rect* r) {
  if (r) {
    clip_ = *r;
    clipped_ = true;
    SDL_RenderSetClipRect(r_, r);
  } else {
    clip_ = {0, 0, out_w_, out_h_};
    clipped_ = false;
    SDL_RenderSetClipRect(r_, nullptr);
  }
}

// ---------------------------------------------------------------- batches

void SdlRenderer::use(SDL_Texture* t) {
  if (t != batch_tex_) {
    flush();
    batch_tex_ = t;
  }
}

void SdlRenderer::flush() {
  if (verts_.empty()) return;
  SDL_RenderGeometry(r_, batch_tex_, verts_.data(), static_cast<int>(verts_.size()), idx_.data(),
                     static_cast<int>(idx_.size()));
  ++stats_.batches;
  verts_.clear();
  idx_.clear();
}

bool SdlRenderer::culled(const SDL_FPoint* p, int n) const {
  float x1 = p[0].x, x2 = p[0].x, y1 = p[0].y, y2 = p[0].y;
  for (int i = 1; i < n; ++i) {
    x1 = std::min(x1, p[i].x), x2 = std::max(x2, p[i].x);
    y1 = std::min(y1, p[i].y), y2 = std::max(y2, p[i].y);
  }
  return x2 < static_cast<float>(clip_.x) || y2 < static_cast<float>(clip_.y) ||
         x1 > static_cast<float>(clip_.x + clip_.w) || y1 > static_cast<float>(clip_.y + clip_.h);
}

// Cuts the polygon in cut_a_ at the rectangle's edges, keeping what is inside.
void SdlRenderer::cut_to(float x1, float y1, float x2, float y2) {
  // A point made where an edge crosses the line is put exactly on it: the two cells
  // either side of a line then share the very same edge, with no sliver between them.
  const auto cut = [&](auto dist, bool vertical, float at) {
    cut_b_.clear();
    const size_t m = cut_a_.size();
    for (size_t i = 0; i < m; ++i) {
      const SDL_Vertex& a = cut_a_[i];
      const SDL_Vertex& b = cut_a_[(i + 1) % m];
      const float da = dist(a), db = dist(b);
      if (da >= 0) cut_b_.push_back(a);
      if ((da >= 0) != (db >= 0)) {
        const float t = da / (da - db);
        SDL_Vertex x = a;
        x.position.x = vertical ? at : a.position.x + t * (b.position.x - a.position.x);
        x.position.y = vertical ? a.position.y + t * (b.position.y - a.position.y) : at;
        x.tex_coord.x = a.tex_coord.x + t * (b.tex_coord.x - a.tex_coord.x);
        x.tex_coord.y = a.tex_coord.y + t * (b.tex_coord.y - a.tex_coord.y);
        cut_b_.push_back(x);
      }
    }
    cut_a_.swap(cut_b_);
  };
  cut([&](const SDL_Vertex& p) { return p.position.x - x1; }, true, x1);
  cut([&](const SDL_Vertex& p) { return x2 - p.position.x; }, true, x2);
  cut([&](const SDL_Vertex& p) { return p.position.y - y1; }, false, y1);
  cut([&](const SDL_Vertex& p) { return y2 - p.position.y; }, false, y2);
}

void SdlRenderer::emit(const SDL_Vertex* v, int n) {
  const int base = static_cast<int>(verts_.size());
  verts_.insert(verts_.end(), v, v + n);
  for (int i = 1; i + 1 < n; ++i) {
    idx_.push_back(base);
    idx_.push_back(base + i);
    idx_.push_back(base + i + 1);
  }
}

void SdlRenderer::emit_apart(const SDL_Vertex* v, int n, bool upright) {
  // SDL's software renderer takes two triangles that share an edge and whose corners
  // make an upright rectangle for a copy of the texture's rectangle between the
  // top-left and bottom-right corners. A small turned sprite or a circle, its corners
  // put on whole pixels, can fall on such corners by chance, and would be drawn as a
  // whole rectangle (a translucent grey box over the sea beside the carrier): only
  // what is upright goes out as shared corners, the rest as triangles of their own.
  // A copy less than a texel across, which SDL takes for no texture at all, is filled
  // with the corners' colour instead: a sliver of a sprite cut at a cell's edge, a pixel
  // high and the sprite's width, drawn as a white line (a seam across the sea). Only
  // the shapes' white patch, the same texel at every corner, is meant to be filled.
  if (upright && batch_tex_) {
    float u1 = v[0].tex_coord.x, u2 = u1, v1 = v[0].tex_coord.y, v2 = v1;
    for (int i = 1; i < n; ++i) {
      u1 = std::min(u1, v[i].tex_coord.x), u2 = std::max(u2, v[i].tex_coord.x);
      v1 = std::min(v1, v[i].tex_coord.y), v2 = std::max(v2, v[i].tex_coord.y);
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(batch_tex_, nullptr, nullptr, &tw, &th);
    const auto texels = [](float a, float b, int side) {
      return static_cast<int>(b * static_cast<float>(side) -
                              static_cast<float>(static_cast<int>(a * static_cast<float>(side))));
    };
    const bool patch = u1 == u2 && v1 == v2;
    upright = patch || (texels(u1, u2, tw) != 0 && texels(v1, v2, th) != 0);
  }
  if (upright) {
    emit(v, n);
    return;
  }
  for (int i = 1; i + 1 < n; ++i) {
    const SDL_Vertex t[3] = {v[0], v[i], v[i + 1]};
    emit(t, 3);
  }
}

void SdlRenderer::polygon(const SDL_Vertex* v, int n) {
  float x1 = v[0].position.x, x2 = x1, y1 = v[0].position.y, y2 = y1;
  for (int i = 1; i < n; ++i) {
    x1 = std::min(x1, v[i].position.x), x2 = std::max(x2, v[i].position.x);
    y1 = std::min(y1, v[i].position.y), y2 = std::max(y2, v[i].position.y);
  }
  if (!small_triangles_) {
    if (x1 < bx1_ || x2 > bx2_ || y1 < by1_ || y2 > by2_) {
      cut_a_.assign(v, v + n);
      cut_to(bx1_, by1_, bx2_, by2_);
      if (cut_a_.size() < 3) return;
      v = cut_a_.data();
      n = static_cast<int>(cut_a_.size());
    }
    emit(v, n);
    return;
  }
  if (x2 < bx1_ || x1 > bx2_ || y2 < by1_ || y1 > by2_) return;
  bool upright = n == 4;
  for (int i = 0; i < n && upright; ++i) {
    const SDL_FPoint a = v[i].position, b = v[(i + 1) % n].position;
    upright = a.x == b.x || a.y == b.y;
  }
  // The software renderer clips by pixel itself, cheaply, and its sums overflow on a
  // large triangle (a picture over a big screen), so what crosses a line of a grid of
  // cells it handles is cut at those lines and drawn cell by cell. The grid is the
  // still ground pictures' grid, whose edges cut what they hold: a thing is cut the
  // same way drawn directly and into a picture, and its texels fall on the same
  // pixels.
  const float side = static_cast<float>(kMostTriangleSide);
  const float gx = static_cast<float>(xf_.ox - std::floor(xf_.ox / side) * side),
              gy = static_cast<float>(xf_.oy - std::floor(xf_.oy / side) * side);
  const auto cell_of = [side](float at, float g) { return std::floor((at - g) / side) * side + g; };
  const float first_x = cell_of(std::max(x1, bx1_), gx), first_y = cell_of(std::max(y1, by1_), gy);
  const float last_x = std::min(x2, bx2_), last_y = std::min(y2, by2_);
  if (x1 >= cell_of(x1, gx) && x2 <= cell_of(x1, gx) + side && y1 >= cell_of(y1, gy) &&
      y2 <= cell_of(y1, gy) + side) {
    // The renderer takes a corner's whole pixel by truncation, which would differ
    // either side of the window's edge: to the nearest pixel edge, always, which fills
    // the pixels whose middles the polygon covers, as OpenGL does. Taken down, a glyph
    // narrower than a pixel (an "I" of the smallest text) would lose its only column.
    poly_cell_.assign(v, v + n);
    for (SDL_Vertex& p : poly_cell_) p.position = {on_pixel_edge(p.position.x), on_pixel_edge(p.position.y)};
    emit_apart(poly_cell_.data(), n, upright);
    return;
  }
  whole_.assign(v, v + n);
  for (float cy = first_y; cy < last_y; cy += side) {
    for (float cx = first_x; cx < last_x; cx += side) {
      cut_a_ = whole_;
      cut_to(cx, cy, cx + side, cy + side);
      // On whole pixels: the renderer measures a triangle's extent in half pixels and
      // loses its last column or row when the extent starts on a half, which would
      // leave a seam between two cells.
      for (SDL_Vertex& p : cut_a_) p.position = {on_pixel_edge(p.position.x), on_pixel_edge(p.position.y)};
      if (cut_a_.size() >= 3) emit_apart(cut_a_.data(), static_cast<int>(cut_a_.size()), upright);
    }
  }
}

void SdlRenderer::quad(const AtlasRegion& r, const SDL_FPoint (&p)[4], SDL_Color c) {
  use(r.texture);
  const SDL_Vertex v[4] = {
      {p[0], c, {r.u1, r.v1}}, {p[1], c, {r.u2, r.v1}}, {p[2], c, {r.u2, r.v2}}, {p[3], c, {r.u1, r.v2}}};
  polygon(v, 4);
  ++stats_.quads;
}

void SdlRenderer::fan(const SDL_FPoint* pts, int n, SDL_Color c) {
  if (n < 3) return;
  const AtlasRegion w = atlas_.white(batch_tex_);
  if (!w) return;
  use(w.texture);
  const SDL_FPoint uv{w.u1, w.v1};
  poly_.clear();
  for (int i = 0; i < n; ++i) poly_.push_back({pts[i], c, uv});
  polygon(poly_.data(), n);
}

void SdlRenderer::band(const SDL_FPoint* pts, int n, float width, bool closed, SDL_Color c) {
  if (n < 2) return;
  const AtlasRegion w = atlas_.white(batch_tex_);
  if (!w) return;
  use(w.texture);
  const SDL_FPoint uv{w.u1, w.v1};
  const int segs = closed ? n : n - 1;
  for (int i = 0; i < segs; ++i) {
    const SDL_FPoint a = pts[i], b = pts[(i + 1) % n];
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) continue;
    // Each segment reaches half the width past its ends, so corners close.
    const float ux = dx / len * width / 2, uy = dy / len * width / 2;
    const float nx = -uy, ny = ux;
    const SDL_Vertex q[4] = {{{a.x - ux + nx, a.y - uy + ny}, c, uv},
                             {{b.x + ux + nx, b.y + uy + ny}, c, uv},
                             {{b.x + ux - nx, b.y + uy - ny}, c, uv},
                             {{a.x - ux - nx, a.y - uy - ny}, c, uv}};
    polygon(q, 4);
  }
}

// ---------------------------------------------------------------- sprites

void SdlRenderer::sprite(SpriteRef s, int frame, double x, double y, double xscale, double yscale,
                         double angle, Color blend, double alpha) {
  if (!(alpha > 0) || !s) return;
  static const SpriteInfo kUnknown{1, 32, 32, 16, 16, false};
  const SpriteInfo* known = info_of(s);
  const SpriteInfo& info = known ? *known : kUnknown;
  const double px_per_unit = xf_.k() * std::max(std::fabs(xscale), std::fabs(yscale));
  if (rehearsing_) {
    if (known) sprites_.warm(s, px_per_unit);
    return;
  }
  const SpriteFrame* pic = known ? sprites_.frame(s, frame, px_per_unit) : nullptr;
  if (pic && !pic->region) return;  // a wholly transparent frame
  // Corners in the room, round the origin, scaled then turned counterclockwise: the
  // inked part of the frame, or the whole frame for a placeholder.
  const double fx1 = pic ? pic->x1 : 0, fx2 = pic ? pic->x2 : 1, fy1 = pic ? pic->y1 : 0,
               fy2 = pic ? pic->y2 : 1;
  const double ax1 = fx1 * info.width - info.origin_x, ax2 = fx2 * info.width - info.origin_x;
  const double ay1 = fy1 * info.height - info.origin_y, ay2 = fy2 * info.height - info.origin_y;
  const double lx[4] = {ax1, ax2, ax2, ax1};
  const double ly[4] = {ay1, ay1, ay2, ay2};
  double c = 1, sn = 0;
  if (angle != 0) {
    c = dcos(angle);
    sn = dsin(angle);
  }
  SDL_FPoint p[4];
  for (int i = 0; i < 4; ++i) {
    const double ax = lx[i] * xscale, ay = ly[i] * yscale;
    p[i] = xf_.at(x + ax * c + ay * sn, y - ax * sn + ay * c);
  }
  if (culled(p, 4)) return;
  if (!pic) {
    placeholder(s, p);
    return;
  }
  quad(pic->region, p, color(blend, alpha));
}

void SdlRenderer::placeholder(SpriteRef s, const SDL_FPoint (&p)[4]) {
  if (warned_.insert(s.id()).second)
    std::cerr << "marovant: sprite " << s.name() << " has no usable SVG; drawn as a magenta box\n";
  fan(p, 4, {255, 0, 255, 150});
  band(p, 4, 1.5f, true, {255, 0, 255, 255});
  float cx = 0, cy = 0, top = p[0].y, bottom = p[0].y;
  for (const auto& q : p) {
    cx += q.x / 4, cy += q.y / 4;
    top = std::min(top, q.y), bottom = std::max(bottom, q.y);
  }
  const double px = std::clamp((bottom - top) * 0.5, 7.0, 12.0);
  text_px(Font::Font2, px, cx, static_cast<float>(cy - px * 0.6), s.name(), {255, 255, 255, 255},
          Align::Center);
}

// ---------------------------------------------------------------- shapes

void SdlRenderer::rect(const Rect& r, Color c, double alpha, bool outline) {
  if (!(alpha > 0)) return;
  if (rehearsing_) return;
  const SDL_FPoint a = xf_.at(r.x1, r.y1), b = xf_.at(r.x2, r.y2);
  const float x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x), y1 = std::min(a.y, b.y),
              y2 = std::max(a.y, b.y);
  const SDL_FPoint corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  if (culled(corners, 4)) return;
  const SDL_Color col = color(c, alpha);
  if (!outline) {
    fan(corners, 4, col);
    return;
  }
  // Four bars inside the edges.
  const float t =
      std::min({static_cast<float>(std::max(1.0, std::round(xf_.k()))), (x2 - x1) / 2, (y2 - y1) / 2});
  const auto bar = [&](float bx1, float by1, float bx2, float by2) {
    const SDL_FPoint b4[4] = {{bx1, by1}, {bx2, by1}, {bx2, by2}, {bx1, by2}};
    fan(b4, 4, col);
  };
  bar(x1, y1, x2, y1 + t);
  bar(x1, y2 - t, x2, y2);
  bar(x1, y1 + t, x1 + t, y2 - t);
  bar(x2 - t, y1 + t, x2, y2 - t);
}

void SdlRenderer::round_rect(const Rect& r, double radius, Color c, double alpha, bool outline) {
  if (!(alpha > 0)) return;
  if (rehearsing_) return;
  const SDL_FPoint a = xf_.at(r.x1, r.y1), b = xf_.at(r.x2, r.y2);
  const float x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x), y1 = std::min(a.y, b.y),
              y2 = std::max(a.y, b.y);
  const SDL_FPoint corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  if (culled(corners, 4)) return;
  const float rad = std::clamp(static_cast<float>(radius * xf_.k()), 0.0f, std::min(x2 - x1, y2 - y1) / 2);
  const int n = segments_for(rad) / 4 + 1;
  // Corner centres, clockwise from the top left, and the angle each arc starts at.
  const float cx[4] = {x1 + rad, x2 - rad, x2 - rad, x1 + rad};
  const float cy[4] = {y1 + rad, y1 + rad, y2 - rad, y2 - rad};
  const float start[4] = {180, 270, 0, 90};
  scratch_.clear();
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= n; ++i) {
      const float t = static_cast<float>(deg_to_rad(start[k] + 90.0 * i / n));
      scratch_.push_back({cx[k] + rad * std::cos(t), cy[k] + rad * std::sin(t)});
    }
  const SDL_Color col = color(c, alpha);
  if (outline) {
    band(scratch_.data(), static_cast<int>(scratch_.size()),
         static_cast<float>(std::max(1.0, std::round(xf_.k()))), true, col);
  } else {
    fan(scratch_.data(), static_cast<int>(scratch_.size()), col);
  }
}

void SdlRenderer::line(double x1, double y1, double x2, double y2, double width, Color c, double alpha) {
  if (!(alpha > 0)) return;
  if (rehearsing_) return;
  const SDL_FPoint pts[2] = {xf_.at(x1, y1), xf_.at(x2, y2)};
  const float w = static_cast<float>(std::max(1.0, width * xf_.k()));
  const SDL_FPoint box[2] = {{std::min(pts[0].x, pts[1].x) - w, std::min(pts[0].y, pts[1].y) - w},
                             {std::max(pts[0].x, pts[1].x) + w, std::max(pts[0].y, pts[1].y) + w}};
  if (culled(box, 2)) return;
  band(pts, 2, w, false, color(c, alpha));
}

void SdlRenderer::circle(double x, double y, double radius, Color c, double alpha, bool outline) {
  if (!(alpha > 0) || !(radius > 0)) return;
  if (rehearsing_) return;
  const SDL_FPoint o = xf_.at(x, y);
  const float rx = static_cast<float>(radius * xf_.sx), ry = static_cast<float>(radius * xf_.sy);
  const SDL_FPoint box[2] = {{o.x - rx, o.y - ry}, {o.x + rx, o.y + ry}};
  if (culled(box, 2)) return;
  const int n = segments_for(std::max(rx, ry));
  scratch_.clear();
  for (int i = 0; i < n; ++i) {
    const double t = 2 * kPi * i / n;
    scratch_.push_back(
        {o.x + rx * static_cast<float>(std::cos(t)), o.y + ry * static_cast<float>(std::sin(t))});
  }
  const SDL_Color col = color(c, alpha);
  if (outline) {
    band(scratch_.data(), static_cast<int>(scratch_.size()),
         static_cast<float>(std::max(1.0, std::round(xf_.k()))), true, col);
  } else {
    fan(scratch_.data(), static_cast<int>(scratch_.size()), col);
  }
}

// ---------------------------------------------------------------- text

ScreenLayout SdlRenderer::layout_of(int w, int h) const {
  ScreenLayout l{std::max(1, w), std::max(1, h)};
  int ww = 0, wh = 0;
  if (SDL_Window* win = SDL_RenderGetWindow(r_)) SDL_GetWindowSize(win, &ww, &wh);
  if (ww > 0) l.pixel_ratio = static_cast<double>(l.window_w) / ww;
  return l;
}

double SdlRenderer::gui_k() const {
  int w = out_w_, h = out_h_;
  SDL_GetRendererOutputSize(r_, &w, &h);
  return layout_of(w, h).scale();
}

// Text is never drawn smaller than can be read on a phone's screen: its lines (the
// fonts' line is 1.164 of their size) at least kMinTextPixels tall.
double SdlRenderer::text_px_for(Font f, double scale, double k) {
  constexpr double kLinePerSize = 1.164;
  // A whole number of pixels, which the fonts are made at: the letters stand crisp.
  return std::max(font_base_size(f) * scale * k, std::ceil(kMinTextPixels / kLinePerSize));
}

void SdlRenderer::text(Font f, double x, double y, std::string_view s, Color c, double alpha, Align align,
                       double scale) {
  if (!(alpha > 0) || s.empty() || !(scale > 0)) return;
  if (rehearsing_) return;
  const SDL_FPoint at = xf_.at(x, y);
  text_px(f, text_px_for(f, scale, xf_.k()), at.x, at.y, s, color(c, alpha), align);
}

void SdlRenderer::text_px(Font f, double px, float x, float y, std::string_view s, SDL_Color c, Align align) {
  Fonts::Face* face = fonts_.face(f, px);
  if (!face) return;
  const float q = static_cast<float>(px / face->px);  // 1 but past the largest size made
  const bool exact = std::fabs(q - 1) < 1e-3f;
  float top = exact ? std::round(y) : y;
  std::size_t start = 0;
  while (start <= s.size()) {
    std::size_t end = s.find('\n', start);
    if (end == std::string_view::npos) end = s.size();
    const std::string_view line = s.substr(start, end - start);
    float pen = x;
    if (align != Align::Left) {
      const float w = fonts_.line_width(*face, line) * q;
      pen -= align == Align::Center ? w / 2 : w;
    }
    if (exact) pen = std::round(pen);
    std::uint32_t prev = 0;
    for (std::size_t i = 0; i < line.size();) {
      const std::uint32_t cp = next_codepoint(line, i);
      pen += fonts_.kerning(*face, prev, cp) * q;
      const Fonts::Glyph& g = fonts_.glyph(*face, cp);
      if (g.region) {
        const float gx = pen + g.dx * q, gy = top + g.dy * q;
        const float gw = static_cast<float>(g.region.w) * q, gh = static_cast<float>(g.region.h) * q;
        const SDL_FPoint p[4] = {{gx, gy}, {gx + gw, gy}, {gx + gw, gy + gh}, {gx, gy + gh}};
        if (!culled(p, 4)) quad(g.region, p, c);
      }
      pen += g.advance * q;
      prev = cp;
    }
    top += face->line_skip * q;
    start = end + 1;
  }
}

double SdlRenderer::text_width(Font f, std::string_view s, double scale) const {
  const double k = gui_k();
  Fonts::Face* face = fonts_.face(f, text_px_for(f, scale, k));
  if (!face) return Renderer::text_width(f, s, scale);
  const double q = text_px_for(f, scale, k) / face->px;
  float longest = 0;
  std::size_t start = 0;
  while (start <= s.size()) {
    std::size_t end = s.find('\n', start);
    if (end == std::string_view::npos) end = s.size();
    longest = std::max(longest, fonts_.line_width(*face, s.substr(start, end - start)));
    start = end + 1;
  }
  return longest * q / k;
}

double SdlRenderer::text_height(Font f, std::string_view s, double scale) const {
  const double k = gui_k();
  Fonts::Face* face = fonts_.face(f, text_px_for(f, scale, k));
  if (!face) return Renderer::text_height(f, s, scale);
  const double q = text_px_for(f, scale, k) / face->px;
  const double lines = 1.0 + static_cast<double>(std::count(s.begin(), s.end(), '\n'));
  return lines * face->line_skip * q / k;
}

}  // namespace mv::platform
