// SPDX-License-Identifier: GPL-3.0-or-later
// Sprites rasterised from their SVG text at the pixel size they are drawn at, so every
// zoom level stays sharp: one picture per sprite and size step (sizes go up in steps of
// the square root of two), each frame cropped to its inked part on the texture pages.
// A sprite seen for the first time is rasterised at once; on the desktop a new size of
// a sprite already shown is rasterised in the background, the nearest size drawn
// meanwhile, so that zooming does not stall the battle.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/sdl_atlas.h"
#include "runtime/media.h"

namespace mv::platform {

// The SVG text of a sprite by its name; empty when there is none. The game's sprites
// come from the binary itself, or from the data folder's copies where the game read them
// (assets/data_dir.h).
using SpriteSource = std::function<std::string_view(std::string_view name)>;
SpriteSource embedded_sprites();

// The size step for a sprite drawn at `px_per_unit` pixels per sprite unit: the
// smallest step at least that large. Steps are 2^(n/2).
int size_step(double px_per_unit);
double step_scale(int step);

// A frame's picture, cropped to its inked part: the part's place in the frame as
// fractions of the frame's width and height.
struct SpriteFrame {
  AtlasRegion region;  // empty when the frame is wholly transparent
  float x1 = 0, y1 = 0, x2 = 1, y2 = 1;
};

class SpriteCache {
 public:
  explicit SpriteCache(Atlas& atlas);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  void set_source(SpriteSource source);
  // New sizes of sprites already drawn are made in the background.
  void set_background(bool on) { background_ = on; }
  // With the background on: whether a sprite seen for the first time, at no size yet,
  // is made at once (a room's first frame, which waits for its pictures anyway) or in
  // the background, nothing of it drawn until it is made (a frame or two).
  void set_first_sizes_at_once(bool on) { first_at_once_ = on; }
  // With the background on: whether every sprite is drawn at its own size this frame,
  // made at once where it is not made yet, no near size standing in (a screenshot's).
  // Pictures drawn with stand-ins are made again once it is turned on, with the sprites
  // at their own sizes.
  void set_exact(bool on) {
    if (on && !exact_) ++made_;
    exact_ = on;
  }

  // The picture of a frame (wrapped into 0..frames-1) near the size step; null when
  // the sprite has no usable SVG.
  const SpriteFrame* frame(SpriteRef s, int frame, double px_per_unit);
  // Asks for the sprite at that size to be made in the background, if it is not made.
  void warm(SpriteRef s, double px_per_unit);
  // Stand-ins drawn so far (a near size while the sprite's own size is made), and
  // batches of background pictures put on the pages so far.
  std::uint64_t stand_ins() const { return stand_ins_; }
  std::uint64_t made() const { return made_; }
  // Size and frames read from the sprite's own SVG (for sprites no book lists).
  std::optional<SpriteInfo> svg_info(SpriteRef s);
  // Puts the pictures made in the background on the pages. Once a frame, between passes.
  void collect();
  // Forgets every picture (the texture pages were cleared).
  void forget_pictures();
  // Drops pages none of whose pictures was drawn or asked for in the last `idle`
  // frames, the longest out of use first, while the pages hold more than `keep`
  // pixels. Their sprites are made again when next seen. The pages dropped.
  int drop_idle_pages(std::uint64_t idle, long long keep);

 private:
  struct Entry {
    std::vector<SpriteFrame> frames;
    bool failed = false;
    std::uint64_t used = 0;  // the frame it was last drawn or asked for
  };
  struct Svg {
    std::string_view text;
    std::optional<SpriteInfo> info;
  };
  struct Job {
    std::uint32_t key;
    std::string_view text;
    SpriteInfo info;
    int step;
    int generation;
    SDL_Surface* picture = nullptr;  // made by the worker
  };
  static std::uint32_t key_of(SpriteRef s, int step) {
    return (static_cast<std::uint32_t>(s.id()) << 8) | static_cast<std::uint32_t>(step + 64);
  }
  const Svg& svg(SpriteRef s);
  // The strip of every frame at a size step, as ARGB8888; null on failure. Runs on
  // either thread.
  static SDL_Surface* rasterise(std::string_view text, const SpriteInfo& info, int step);
  Entry cut(SDL_Surface* strip, int frames);
  void work();

  Atlas& atlas_;
  SpriteSource source_;
  std::unordered_map<std::uint32_t, Entry> pictures_;  // (sprite, step)
  std::unordered_map<std::uint16_t, Svg> svgs_;
  bool background_ = false, first_at_once_ = true, exact_ = false;
  std::uint64_t stand_ins_ = 0, made_ = 0;
  std::uint64_t frame_ = 1;  // counted by collect()
  void ask(SpriteRef s, int step);

  std::thread worker_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::vector<Job> jobs_, done_;
  std::unordered_set<std::uint32_t> asked_;  // queued or being made
  bool stop_ = false;
  bool trim_ = false;   // the worker gives freed memory back once idle
  int generation_ = 0;  // of the source; pictures of an older one are dropped
};

}  // namespace mv::platform
