// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the room's sea: its tile laid over each stretch of the view, drawn once
// into a picture the renderer keeps and shown texel on pixel. A software GL driver
// spends far more on the tile's filtered, blended texels over the whole window than
// on a picture's, and the sea never changes.
//
// The stretches are the still ground's (see ground.h), so a picture holds exactly the
// pixels the tiles give there when drawn directly: every tile reaching into it, in the
// order the direct drawing lays them. Only the pictures of the view shown are kept, a
// few dozen; another zoom draws its own and the old ones are given back.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "runtime/media.h"
#include "runtime/types.h"

namespace mv {

class SeaPictures {
 public:
  // Lays the tile `tile` (of `info`) over the view `shown` from pictures, making those
  // missing, a few a frame. False when the renderer keeps none, has no room, or some
  // are still to be made (and in a zoom's first frame): the caller lays the tile
  // directly.
  bool draw(Renderer& g, const Rect& shown, SpriteRef tile, const SpriteInfo& info);
  // Forgets every picture, handing them back to `current` when they are its own.
  void clear(Renderer* current);
  int pictures() const { return static_cast<int>(kept_.size()); }
  // Pictures made since the counter was last read.
  int take_made_count() {
    const int n = made_;
    made_ = 0;
    return n;
  }

  // Lays the tile over `area` of the current view directly, every tile reaching into
  // it in rows from the top, each from the left.
  static void lay(Renderer& g, const Rect& area, SpriteRef tile, const SpriteInfo& info);

 private:
  struct Kept {
    int id = 0;
    std::uint64_t seen = 0;
  };
  const Renderer* renderer_ = nullptr;
  std::uint64_t generation_ = 0;
  double kx_ = 0, ky_ = 0;
  SpriteRef tile_;
  std::uint64_t frame_ = 0;
  std::unordered_map<std::uint64_t, Kept> kept_;
  int made_ = 0;
};

}  // namespace mv
