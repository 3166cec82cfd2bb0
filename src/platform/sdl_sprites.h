// Sprites rasterised from their SVG text at the pixel size they are drawn at, so every
// zoom level stays sharp: one picture per sprite and size step (sizes go up in steps of
// the square root of two), each frame kept on the texture pages.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sdl_atlas.h"
#include "runtime/media.h"

namespace mv::platform {

// The SVG text of a sprite by its name; empty when there is none. The game's sprites
// come from the binary itself.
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
  void set_source(SpriteSource source);

  // The picture of a frame (wrapped into 0..frames-1) at the size step; null when the
  // sprite has no usable SVG.
  const SpriteFrame* frame(SpriteRef s, int frame, double px_per_unit);
  // Size and frames read from the sprite's own SVG (for sprites no book lists).
  std::optional<SpriteInfo> svg_info(SpriteRef s);
  // Forgets every picture (the texture pages were cleared).
  void forget_pictures();
  // Rasterisations done so far (a picture per sprite and size step).
  int rasterised() const { return rasterised_; }

 private:
  struct Entry {
    std::vector<SpriteFrame> frames;
    bool failed = false;
  };
  struct Svg {
    std::string_view text;
    std::optional<SpriteInfo> info;
  };
  const Svg& svg(SpriteRef s);
  Entry make(SpriteRef s, int step);

  Atlas& atlas_;
  SpriteSource source_;
  std::unordered_map<std::uint32_t, Entry> pictures_;  // (sprite, step)
  std::unordered_map<std::uint16_t, Svg> svgs_;
  int rasterised_ = 0;
  int most_pixels_ = 4096;
};

}  // namespace mv::platform
