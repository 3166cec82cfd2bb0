// SPDX-License-Identifier: GPL-3.0-or-later
// The contact outlines written into the art: what the game's contacts and point tests
// take for a sprite's body must be what the picture shows.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "assets/embedded.h"

namespace {

using namespace mv;

double distance_to_edge(const std::vector<Point>& o, double x, double y) {
  double best = 1e300;
  for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
    const double ax = o[j].x, ay = o[j].y, dx = o[i].x - ax, dy = o[i].y - ay;
    const double len = dx * dx + dy * dy;
    const double t = len == 0 ? 0 : std::clamp(((x - ax) * dx + (y - ay) * dy) / len, 0.0, 1.0);
    best = std::min(best, std::hypot(x - (ax + t * dx), y - (ay + t * dy)));
  }
  return best;
}

bool holds(const std::vector<Point>& o, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++)
    if ((o[i].y > y) != (o[j].y > y) && x < (o[j].x - o[i].x) * (y - o[i].y) / (o[j].y - o[i].y) + o[i].x)
      in = !in;
  return in;
}

// Every sprite with an outline, rasterised at four pixels a unit: wherever the picture
// and the outline disagree on what is body (opaque) and what is not (clear or faint),
// the point lies within a unit of the outline's edge.
TEST(Outline, EveryOutlineFollowsItsPicture) {
  int outlined = 0;
  for (const auto& f : assets::sprite_files()) {
    const std::string_view svg(f.data, f.size);
    const SpriteOutline outline = assets::read_sprite_outline(svg);
    if (outline.frames.empty()) continue;
    ++outlined;
    const auto info = assets::read_sprite_info(svg);
    ASSERT_TRUE(info) << f.name;
    constexpr int kPx = 4;
    const int fw = static_cast<int>(info->width) * kPx, h = static_cast<int>(info->height) * kPx;
    SDL_RWops* rw = SDL_RWFromConstMem(f.data, static_cast<int>(f.size));
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, fw * info->frames, h);
    SDL_RWclose(rw);
    ASSERT_NE(raw, nullptr) << f.name;
    SDL_Surface* pic = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    for (int frame = 0; frame < info->frames; ++frame) {
      const std::vector<Point>& o =
          outline.frames[outline.frames.size() == 1 ? 0 : static_cast<size_t>(frame)];
      int body = 0, worst_x = 0, worst_y = 0;
      double worst = 0;
      for (int py = 0; py < h; ++py)
        for (int px = 0; px < fw; ++px) {
          const Uint32 argb =
              static_cast<const Uint32*>(pic->pixels)[py * (pic->pitch / 4) + frame * fw + px];
          const bool opaque = (argb >> 24) >= 230;
          const double x = (px + 0.5) / kPx, y = (py + 0.5) / kPx;
          body += opaque;
          if (opaque == holds(o, x, y)) continue;
          const double d = distance_to_edge(o, x, y);
          if (d > worst) worst = d, worst_x = px / kPx, worst_y = py / kPx;
        }
      EXPECT_GT(body, fw * h / 8) << f.name << " frame " << frame << " shows hardly any body";
      EXPECT_LE(worst, 1.0) << f.name << " frame " << frame << ": the picture and the outline part " << worst
                            << " units from the outline's edge, by (" << worst_x << ", " << worst_y << ")";
    }
    SDL_FreeSurface(pic);
  }
  EXPECT_GE(outlined, 1) << "the island terrain has its outline";
}

}  // namespace
