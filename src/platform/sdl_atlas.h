// SPDX-License-Identifier: GPL-3.0-or-later
// Texture pages that hold every rasterised sprite frame and text glyph, so that a
// frame's drawing goes out in a few large batches. Each page keeps a white patch that
// filled shapes draw with, so shapes join the sprites' batches. A page can be dropped
// on its own (its sprites out of use), except one that holds a kept picture (glyphs).
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

namespace mv::platform {

// A picture's place on a page: the texture and its corners in texture coordinates.
struct AtlasRegion {
  SDL_Texture* texture = nullptr;
  float u1 = 0, v1 = 0, u2 = 0, v2 = 0;
  int w = 0, h = 0;  // pixels
  explicit operator bool() const { return texture != nullptr; }
};

class Atlas {
 public:
  explicit Atlas(SDL_Renderer* r, int page_size = 2048);
  ~Atlas();
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;

  // Copies `area` of the surface (all of it when null) onto a page. An empty region
  // when the picture is empty or no texture can be made.
  // A `kept` picture keeps its page for as long as the atlas lasts.
  AtlasRegion add(SDL_Surface* s, const SDL_Rect* area = nullptr, bool kept = false);
  // The white patch on the page of `near` (the first page when `near` has none).
  AtlasRegion white(SDL_Texture* near = nullptr);
  // Drops every page: every region handed out before is no longer valid.
  void clear();
  int pages() const { return static_cast<int>(pages_.size()); }
  // Pixels held by every page together.
  long long pixels() const;
  // The pages that may be dropped on their own, and their pixels.
  std::vector<SDL_Texture*> droppable() const;
  long long pixels_of(SDL_Texture* page) const;
  // Drops one page (not a kept one): every region on it is no longer valid. False when
  // there is no such page.
  bool drop(SDL_Texture* page);

 private:
  struct Page {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int shelf_y = 0, shelf_h = 0, shelf_x = 0;  // the shelf being filled
    AtlasRegion white;
    bool shared = true;  // false: one large picture's own page
    bool kept = false;   // holds a kept picture
  };
  Page* new_page(int w, int h, bool shared);
  bool place(Page& p, int w, int h, int& x, int& y);

  SDL_Renderer* renderer_;
  int page_size_;
  std::vector<Page> pages_;
  SDL_Surface* scratch_ = nullptr;  // ARGB8888 copy of the picture being added
};

}  // namespace mv::platform
