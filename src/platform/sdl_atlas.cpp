// SPDX-License-Identifier: GPL-3.0-or-later
// Texture pages filled shelf by shelf.
#include "platform/sdl_atlas.h"

#include <algorithm>

namespace mv::platform {
namespace {

constexpr int kPad = 1;        // border round every picture, repeating its edge pixels
constexpr int kWhiteSize = 4;  // the white patch

}  // namespace

Atlas::Atlas(SDL_Renderer* r, int page_size) : renderer_(r) {
  SDL_RendererInfo info{};
  int most = 4096;
  if (SDL_GetRendererInfo(r, &info) == 0 && info.max_texture_width > 0)
    most = std::min(info.max_texture_width, info.max_texture_height);
  page_size_ = std::max(256, std::min(page_size, most));
}

Atlas::~Atlas() {
  clear();
  if (scratch_) SDL_FreeSurface(scratch_);
}

void Atlas::clear() {
  for (auto& p : pages_)
    if (p.texture) SDL_DestroyTexture(p.texture);
  pages_.clear();
}

Atlas::Page* Atlas::new_page(int w, int h, bool shared) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  // A fresh texture holds whatever the driver gives; it is not cleared (16 MB written
  // while the frame waits): every picture is copied with a border repeating its edge,
  // so drawing never samples past it.
  Page p;
  p.texture = t;
  p.w = w;
  p.h = h;
  p.shared = shared;
  if (!shared) {
    pages_.push_back(p);
    return &pages_.back();
  }
  // The white patch sits in the top-left corner; shapes sample its middle.
  std::vector<Uint32> white(kWhiteSize * kWhiteSize, 0xFFFFFFFFu);
  SDL_Rect wr{0, 0, kWhiteSize, kWhiteSize};
  SDL_UpdateTexture(t, &wr, white.data(), kWhiteSize * 4);
  const float cx = (kWhiteSize / 2.0f) / static_cast<float>(w),
              cy = (kWhiteSize / 2.0f) / static_cast<float>(h);
  p.white = {t, cx, cy, cx, cy, 1, 1};
  p.shelf_x = kWhiteSize + kPad;
  p.shelf_h = kWhiteSize + kPad;
  pages_.push_back(p);
  return &pages_.back();
}

bool Atlas::place(Page& p, int w, int h, int& x, int& y) {
  if (p.shelf_x + w > p.w) {  // next shelf
    p.shelf_y += p.shelf_h;
    p.shelf_x = 0;
    p.shelf_h = 0;
  }
  if (p.shelf_y + h > p.h || w > p.w) return false;
  x = p.shelf_x;
  y = p.shelf_y;
  p.shelf_x += w;
  p.shelf_h = std::max(p.shelf_h, h);
  return true;
}

AtlasRegion Atlas::add(SDL_Surface* s, const SDL_Rect* area, bool kept) {
  if (!s) return {};
  SDL_Rect src = area ? *area : SDL_Rect{0, 0, s->w, s->h};
  if (src.w <= 0 || src.h <= 0) return {};
  const int w = src.w + 2 * kPad, h = src.h + 2 * kPad;

  // The picture with its border, as ARGB8888.
  if (!scratch_ || scratch_->w < w || scratch_->h < h) {
    const int sw = std::max(w, scratch_ ? scratch_->w : 0), sh = std::max(h, scratch_ ? scratch_->h : 0);
    if (scratch_) SDL_FreeSurface(scratch_);
    scratch_ = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!scratch_) return {};
  }
  SDL_Rect all{0, 0, w, h};
  SDL_FillRect(scratch_, &all, 0);
  SDL_BlendMode mode;
  SDL_GetSurfaceBlendMode(s, &mode);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  SDL_Rect dst{kPad, kPad, src.w, src.h};
  SDL_BlitSurface(s, &src, scratch_, &dst);
  SDL_SetSurfaceBlendMode(s, mode);
  // The border repeats the edge, so that filtering at a picture's edge mixes in nothing
  // else: tiles laid side by side show no seams, and sprites keep their soft edges.
  SDL_LockSurface(scratch_);
  auto* px = static_cast<Uint32*>(scratch_->pixels);
  const int pitch = scratch_->pitch / 4;
  for (int y = kPad; y < kPad + src.h; ++y) {
    px[y * pitch] = px[y * pitch + kPad];
    px[y * pitch + w - 1] = px[y * pitch + w - 1 - kPad];
  }
  std::copy_n(px + kPad * pitch, w, px);
  std::copy_n(px + (h - 1 - kPad) * pitch, w, px + (h - 1) * pitch);
  SDL_UnlockSurface(scratch_);

  Page* page = nullptr;
  int x = 0, y = 0;
  if (w > page_size_ / 2 || h > page_size_ / 2) {
    // Large pictures get a page of their own.
    page = new_page(w, h, false);
  } else {
    for (auto& p : pages_)
      if (p.shared && place(p, w, h, x, y)) {
        page = &p;
        break;
      }
    if (!page) {
      // The first page is a quarter of the others: the title's text and pictures fit
      // on it, and a battle's sprites fill the larger pages after it.
      const bool first = std::none_of(pages_.begin(), pages_.end(), [](const Page& p) { return p.shared; });
      const int side = first ? std::max(256, page_size_ / 2) : page_size_;
      page = new_page(side, side, true);
      if (page && !place(*page, w, h, x, y)) page = nullptr;
    }
  }
  if (!page) return {};
  page->kept = page->kept || kept;
  SDL_Rect at{x, y, w, h};
  SDL_LockSurface(scratch_);
  SDL_UpdateTexture(page->texture, &at, scratch_->pixels, scratch_->pitch);
  SDL_UnlockSurface(scratch_);
  const float pw = static_cast<float>(page->w), ph = static_cast<float>(page->h);
  return {page->texture,
          static_cast<float>(x + kPad) / pw,
          static_cast<float>(y + kPad) / ph,
          static_cast<float>(x + kPad + src.w) / pw,
          static_cast<float>(y + kPad + src.h) / ph,
          src.w,
          src.h};
}

long long Atlas::pixels() const {
  long long n = 0;
  for (const auto& p : pages_) n += static_cast<long long>(p.w) * p.h;
  return n;
}

std::vector<SDL_Texture*> Atlas::droppable() const {
  std::vector<SDL_Texture*> out;
  for (const auto& p : pages_)
    if (!p.kept) out.push_back(p.texture);
  return out;
}

long long Atlas::pixels_of(SDL_Texture* page) const {
  for (const auto& p : pages_)
    if (p.texture == page) return static_cast<long long>(p.w) * p.h;
  return 0;
}

bool Atlas::drop(SDL_Texture* page) {
  const auto it =
      std::find_if(pages_.begin(), pages_.end(), [&](const Page& p) { return p.texture == page; });
  if (it == pages_.end() || it->kept) return false;
  SDL_DestroyTexture(it->texture);
  pages_.erase(it);
  return true;
}

AtlasRegion Atlas::white(SDL_Texture* near) {
  if (near)
    for (const auto& p : pages_)
      if (p.texture == near && p.shared) return p.white;
  for (const auto& p : pages_)
    if (p.shared) return p.white;
  Page* p = new_page(std::max(256, page_size_ / 2), std::max(256, page_size_ / 2), true);
  return p ? p->white : AtlasRegion{};
}

}  // namespace mv::platform
