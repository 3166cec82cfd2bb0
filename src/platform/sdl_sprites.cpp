// Rasterising SVG sprites with SDL_image.
#include "platform/sdl_sprites.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "assets/embedded.h"

namespace mv::platform {
namespace {

constexpr int kSmallestStep = -10;  // 1/32 of the sprite's size
constexpr int kLargestStep = 6;     // 8 times

}  // namespace

SpriteSource embedded_sprites() {
  return [](std::string_view name) -> std::string_view {
    const auto* f = assets::find_sprite_file(name);
    return f ? std::string_view(f->data, f->size) : std::string_view();
  };
}

int size_step(double px_per_unit) {
  if (!(px_per_unit > 0) || !std::isfinite(px_per_unit)) return 0;
  // A hair below a step counts as the step, against rounding noise.
  const int n = static_cast<int>(std::ceil(2.0 * std::log2(px_per_unit) - 1e-6));
  return std::clamp(n, kSmallestStep, kLargestStep);
}

double step_scale(int step) { return std::exp2(step / 2.0); }

SpriteCache::SpriteCache(Atlas& atlas) : atlas_(atlas), source_(embedded_sprites()) {}

void SpriteCache::set_source(SpriteSource source) {
  source_ = source ? std::move(source) : embedded_sprites();
  svgs_.clear();
  pictures_.clear();
}

const SpriteCache::Svg& SpriteCache::svg(SpriteRef s) {
  auto it = svgs_.find(s.id);
  if (it != svgs_.end()) return it->second;
  Svg v;
  v.text = source_(s.name());
  if (!v.text.empty()) v.info = assets::read_sprite_info(v.text);
  return svgs_[s.id] = v;
}

std::optional<SpriteInfo> SpriteCache::svg_info(SpriteRef s) { return svg(s).info; }

SpriteCache::Entry SpriteCache::make(SpriteRef s, int step) {
  Entry e;
  const Svg& v = svg(s);
  if (!v.info) {
    e.failed = true;
    return e;
  }
  const int frames = std::max(1, v.info->frames);
  // The whole strip of frames, at this step, within the largest texture we make.
  double scale = step_scale(step);
  const double strip_w = v.info->width * frames, strip_h = v.info->height;
  const double biggest = std::max(strip_w / frames, strip_h) * scale;
  if (biggest > most_pixels_) scale *= most_pixels_ / biggest;
  const int w = std::max(frames, static_cast<int>(std::lround(strip_w * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(strip_h * scale)));
  SDL_RWops* rw = SDL_RWFromConstMem(v.text.data(), static_cast<int>(v.text.size()));
  SDL_Surface* pic = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
  if (rw) SDL_RWclose(rw);
  ++rasterised_;
  if (!pic) {
    e.failed = true;
    return e;
  }
  // Transparent margins cost drawing time for nothing: each frame keeps its inked part.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(pic, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(pic);
  if (!argb) {
    e.failed = true;
    return e;
  }
  SDL_LockSurface(argb);
  const auto alpha = [&](int x, int y) {
    return static_cast<const Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x] >> 24;
  };
  for (int i = 0; i < frames; ++i) {
    const int fx1 = static_cast<int>(std::lround(static_cast<double>(i) * argb->w / frames));
    const int fx2 = std::max(fx1 + 1, static_cast<int>(std::lround(static_cast<double>(i + 1) * argb->w / frames)));
    int x1 = fx2, y1 = argb->h, x2 = fx1 - 1, y2 = -1;
    for (int y = 0; y < argb->h; ++y)
      for (int x = fx1; x < fx2; ++x)
        if (alpha(x, y)) {
          x1 = std::min(x1, x), x2 = std::max(x2, x);
          y1 = std::min(y1, y), y2 = std::max(y2, y);
        }
    SpriteFrame f;
    if (x2 >= x1) {
      const SDL_Rect ink{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
      SDL_UnlockSurface(argb);
      f.region = atlas_.add(argb, &ink);
      SDL_LockSurface(argb);
      const float fw = static_cast<float>(fx2 - fx1), fh = static_cast<float>(argb->h);
      f.x1 = static_cast<float>(x1 - fx1) / fw;
      f.x2 = static_cast<float>(x2 + 1 - fx1) / fw;
      f.y1 = static_cast<float>(y1) / fh;
      f.y2 = static_cast<float>(y2 + 1) / fh;
    }
    e.frames.push_back(f);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return e;
}

const SpriteFrame* SpriteCache::frame(SpriteRef s, int frame, double px_per_unit) {
  const int step = size_step(px_per_unit);
  const std::uint32_t key = (static_cast<std::uint32_t>(s.id) << 8) | static_cast<std::uint32_t>(step + 64);
  auto it = pictures_.find(key);
  if (it == pictures_.end()) it = pictures_.emplace(key, make(s, step)).first;
  const Entry& e = it->second;
  if (e.failed || e.frames.empty()) return nullptr;
  const int n = static_cast<int>(e.frames.size());
  const int f = ((frame % n) + n) % n;
  return &e.frames[static_cast<size_t>(f)];
}

void SpriteCache::forget_pictures() { pictures_.clear(); }

}  // namespace mv::platform
