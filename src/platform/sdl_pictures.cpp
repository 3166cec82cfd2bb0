// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's kept pictures: square slots of target-texture pages, drawn into with
// premultiplied alpha (straightened after with the software renderer) and shown texel
// on pixel.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/sdl_renderer.h"

namespace mv::platform {

int SdlRenderer::picture_budget() const {
  // A view and the ring round it need a picture or two per stretch; this keeps two zoom
  // levels' worth, the one shown and the next (40 MB, on three pages of 16 MB, at
  // 1280 x 720), the older ones made again when seen.
  const int across = out_w_ / kPictureSide + 3, down = out_h_ / kPictureSide + 3;
  return std::max(96, 4 * across * down);
}

bool SdlRenderer::picture_slot(int id, int& page, int& x, int& y) const {
  const int per_row = page_side_ / kPictureSide, per_page = per_row * per_row;
  if (id <= 0 || per_page <= 0) return false;
  page = (id - 1) / per_page;
  if (page >= static_cast<int>(pages_.size()) || !pages_[static_cast<size_t>(page)].texture) return false;
  const int slot = (id - 1) % per_page;
  x = slot % per_row * kPictureSide;
  y = slot / per_row * kPictureSide;
  return true;
}

int SdlRenderer::begin_picture(int id, const Rect& world) {
  if (!keeps_pictures() || in_picture_ || rehearsing_) return 0;
  const int per_row = page_side_ / kPictureSide, per_page = per_row * per_row;
  bool made = false;
  if (id == 0) {
    size_t p = 0;
    while (p < pages_.size() && pages_[p].free.empty()) ++p;
    if (p == pages_.size()) {
      SDL_Texture* t =
          SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, page_side_, page_side_);
      if (!t) return 0;
      SDL_SetTextureBlendMode(t, software_ ? SDL_BLENDMODE_BLEND : premultiplied_);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
      PicturePage page{t, {}};
      for (int s = per_page - 1; s >= 0; --s) page.free.push_back(s);
      pages_.push_back(std::move(page));
    }
    id = static_cast<int>(p) * per_page + pages_[p].free.back() + 1;
    pages_[p].free.pop_back();
    made = true;
  }
  int page = 0, x = 0, y = 0;
  if (!picture_slot(id, page, x, y)) return 0;
  flush();
  if (SDL_SetRenderTarget(r_, pages_[static_cast<size_t>(page)].texture) != 0) {
    if (made) forget_picture(id);
    return 0;
  }
  saved_ = {xf_, clip_, clipped_};
  in_picture_ = true;
  stand_ins_at_picture_ = sprites_.stand_ins();
  const SDL_Rect slot{x, y, kPictureSide, kPictureSide};
  SDL_RenderSetClipRect(r_, &slot);
  clip_ = slot;
  clipped_ = true;
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
  SDL_RenderFillRect(r_, &slot);
  xf_.ox = x - std::round(world.x1 * xf_.sx);
  xf_.oy = y - std::round(world.y1 * xf_.sy);
  bx1_ = static_cast<float>(x);
  by1_ = static_cast<float>(y);
  bx2_ = static_cast<float>(x + kPictureSide);
  by2_ = static_cast<float>(y + kPictureSide);
  return id;
}

void SdlRenderer::clip_picture(int x1, int y1, int x2, int y2) {
  if (!in_picture_) return;
  flush();
  // Within the picture's slot, which stays where its polygons are cut: the renderer's
  // own clipping, by the pixel, samples every texel as it would uncut.
  const int sx = static_cast<int>(bx1_), sy = static_cast<int>(by1_);
  x1 = std::clamp(x1, 0, kPictureSide);
  y1 = std::clamp(y1, 0, kPictureSide);
  x2 = std::clamp(x2, x1, kPictureSide);
  y2 = std::clamp(y2, y1, kPictureSide);
  clip_ = {sx + x1, sy + y1, x2 - x1, y2 - y1};
  SDL_RenderSetClipRect(r_, &clip_);
}

void SdlRenderer::end_picture() {
  if (!in_picture_) return;
  picture_whole_ = sprites_.stand_ins() == stand_ins_at_picture_;
  flush();
  if (software_) straighten(clip_);
  SDL_SetRenderTarget(r_, nullptr);
  in_picture_ = false;
  xf_ = saved_.xf;
  set_clip(saved_.clipped ? &saved_.clip : nullptr);
  bx1_ = by1_ = 0;
  bx2_ = static_cast<float>(out_w_);
  by2_ = static_cast<float>(out_h_);
}

bool SdlRenderer::straighten(const SDL_Rect& slot) {
  straight_.resize(static_cast<size_t>(slot.w) * static_cast<size_t>(slot.h));
  const int pitch = slot.w * 4;
  if (SDL_RenderReadPixels(r_, &slot, SDL_PIXELFORMAT_ARGB8888, straight_.data(), pitch) != 0) return false;
  for (Uint32& p : straight_) {
    const Uint32 a = p >> 24;
    if (a == 0 || a == 255) continue;
    // Rounded up: the renderer's blend, which multiplies by the opacity and rounds
    // down, gives back the very premultiplied colour the picture was drawn with.
    const auto up = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
    p = a << 24 | up(p >> 16 & 0xff) << 16 | up(p >> 8 & 0xff) << 8 | up(p & 0xff);
  }
  SDL_Texture* t = SDL_GetRenderTarget(r_);
  return t && SDL_UpdateTexture(t, &slot, straight_.data(), pitch) == 0;
}

void SdlRenderer::picture(int id, const Rect& world, std::uint64_t cells) {
  int page = 0, x = 0, y = 0;
  if (in_picture_ || rehearsing_ || !cells || !picture_slot(id, page, x, y)) return;
  const SDL_FPoint at = xf_.at(world.x1, world.y1);
  const float left = std::round(at.x), top = std::round(at.y);
  const SDL_FPoint whole[4] = {{left, top},
                               {left + kPictureSide, top},
                               {left + kPictureSide, top + kPictureSide},
                               {left, top + kPictureSide}};
  if (culled(whole, 4)) return;
  SDL_Texture* t = pages_[static_cast<size_t>(page)].texture;
  const float side = static_cast<float>(page_side_);
  constexpr int kCell = kPictureSide / 8;
  // Bands of rows with the same squares, and runs of squares along each band.
  for (int r1 = 0; r1 < 8;) {
    const auto row = static_cast<std::uint8_t>(cells >> (r1 * 8));
    int r2 = r1 + 1;
    while (r2 < 8 && static_cast<std::uint8_t>(cells >> (r2 * 8)) == row) ++r2;
    for (int c1 = 0; c1 < 8;) {
      if (!(row >> c1 & 1)) {
        ++c1;
        continue;
      }
      int c2 = c1 + 1;
      while (c2 < 8 && (row >> c2 & 1)) ++c2;
      // Cut at the window's edges here, on whole texels: a cut the software renderer's
      // texture lookup made would land a hair off and show the next texel row.
      const float x1 = std::max(left + c1 * kCell, bx1_), x2 = std::min(left + c2 * kCell, bx2_),
                  y1 = std::max(top + r1 * kCell, by1_), y2 = std::min(top + r2 * kCell, by2_);
      const SDL_FPoint p[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
      if (x1 < x2 && y1 < y2 && !culled(p, 4)) {
        const float u = static_cast<float>(x) - left, v = static_cast<float>(y) - top;
        const AtlasRegion region{t,
                                 (u + x1) / side,
                                 (v + y1) / side,
                                 (u + x2) / side,
                                 (v + y2) / side,
                                 static_cast<int>(x2 - x1),
                                 static_cast<int>(y2 - y1)};
        quad(region, p, {255, 255, 255, 255});
      }
      c1 = c2;
    }
    r1 = r2;
  }
}

void SdlRenderer::opaque_picture(int id, const Rect& world) {
  int page = 0, x = 0, y = 0;
  if (in_picture_ || rehearsing_ || !picture_slot(id, page, x, y)) return;
  // Copied without blending: a software driver need not read what lies beneath. The
  // renderer takes the page's blend as each batch is sent, so these go in one of their own.
  SDL_Texture* t = pages_[static_cast<size_t>(page)].texture;
  flush();
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  picture(id, world);
  flush();
  SDL_SetTextureBlendMode(t, software_ ? SDL_BLENDMODE_BLEND : premultiplied_);
}

void SdlRenderer::forget_picture(int id) {
  int page = 0, x = 0, y = 0;
  if (!picture_slot(id, page, x, y)) return;
  const int per_row = page_side_ / kPictureSide;
  pages_[static_cast<size_t>(page)].free.push_back(y / kPictureSide * per_row + x / kPictureSide);
}

void SdlRenderer::lose_pictures() {
  for (PicturePage& p : pages_) SDL_DestroyTexture(p.texture);
  pages_.clear();
  ++picture_gen_;
}

}  // namespace mv::platform
