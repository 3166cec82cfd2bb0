// SPDX-License-Identifier: GPL-3.0-or-later
// Rasterising SVG sprites with SDL_image.
#include "platform/sdl_sprites.h"

#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "assets/data_dir.h"
#include "assets/embedded.h"

namespace mv::platform {
namespace {

constexpr int kSmallestStep = -10;  // 1/32 of the sprite's size
constexpr int kLargestStep = 6;     // 8 times
constexpr int kWorkerNice = 10;

}  // namespace

SpriteSource embedded_sprites() {
  // The data folder's copy where the game read one, else the one built in.
  return [](std::string_view name) -> std::string_view { return assets::sprite_svg(name); };
}

int size_step(double px_per_unit) {
  if (!(px_per_unit > 0) || !std::isfinite(px_per_unit)) return 0;
  // A hair below a step counts as the step, against rounding noise.
  const int n = static_cast<int>(std::ceil(2.0 * std::log2(px_per_unit) - 1e-6));
  return std::clamp(n, kSmallestStep, kLargestStep);
}

double step_scale(int step) { return std::exp2(step / 2.0); }

SpriteCache::SpriteCache(Atlas& atlas) : atlas_(atlas), source_(embedded_sprites()) {}

SpriteCache::~SpriteCache() {
  {
    std::lock_guard<std::mutex> g(lock_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  for (auto& j : done_)
    if (j.picture) SDL_FreeSurface(j.picture);
}

void SpriteCache::set_source(SpriteSource source) {
  {
    std::lock_guard<std::mutex> g(lock_);
    ++generation_;
    jobs_.clear();
    asked_.clear();
  }
  source_ = source ? std::move(source) : embedded_sprites();
  svgs_.clear();
  pictures_.clear();
}

const SpriteCache::Svg& SpriteCache::svg(SpriteRef s) {
  auto it = svgs_.find(s.id());
  if (it != svgs_.end()) return it->second;
  Svg v;
  v.text = source_(s.name());
  if (!v.text.empty()) v.info = assets::read_sprite_info(v.text);
  return svgs_[s.id()] = v;
}

std::optional<SpriteInfo> SpriteCache::svg_info(SpriteRef s) { return svg(s).info; }

SDL_Surface* SpriteCache::rasterise(std::string_view text, const SpriteInfo& info, int step) {
  constexpr double kMostPixels = 4096;  // the largest side of a frame
  const int frames = std::max(1, info.frames);
  double scale = step_scale(step);
  const double strip_w = info.width * frames, strip_h = info.height;
  const double biggest = std::max(info.width, strip_h) * scale;
  if (biggest > kMostPixels) scale *= kMostPixels / biggest;
  const int w = std::max(frames, static_cast<int>(std::lround(strip_w * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(strip_h * scale)));
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SDL_Surface* pic = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!pic) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(pic, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(pic);
  return argb;
}

SpriteCache::Entry SpriteCache::cut(SDL_Surface* argb, int frames) {
  Entry e;
  if (!argb) {
    e.failed = true;
    return e;
  }
  // Transparent margins cost drawing time for nothing: each frame keeps its inked part.
  const auto alpha = [&](int x, int y) {
    return static_cast<const Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x] >> 24;
  };
  for (int i = 0; i < frames; ++i) {
    const int fx1 = static_cast<int>(std::lround(static_cast<double>(i) * argb->w / frames));
    const int fx2 =
        std::max(fx1 + 1, static_cast<int>(std::lround(static_cast<double>(i + 1) * argb->w / frames)));
    int x1 = fx2, y1 = argb->h, x2 = fx1 - 1, y2 = -1;
    for (int y = 0; y < argb->h; ++y)
      for (int x = fx1; x < fx2 && x < argb->w; ++x)
        if (alpha(x, y)) {
          x1 = std::min(x1, x), x2 = std::max(x2, x);
          y1 = std::min(y1, y), y2 = std::max(y2, y);
        }
    SpriteFrame f;
    if (x2 >= x1) {
      const SDL_Rect ink{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
      f.region = atlas_.add(argb, &ink);
      const float fw = static_cast<float>(fx2 - fx1), fh = static_cast<float>(argb->h);
      f.x1 = static_cast<float>(x1 - fx1) / fw;
      f.x2 = static_cast<float>(x2 + 1 - fx1) / fw;
      f.y1 = static_cast<float>(y1) / fh;
      f.y2 = static_cast<float>(y2 + 1) / fh;
    }
    e.frames.push_back(f);
  }
  SDL_FreeSurface(argb);
  return e;
}

void SpriteCache::work() {
  // Sprites made ahead must not take the processor from the frame being drawn.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNice);
  std::unique_lock<std::mutex> g(lock_);
  for (;;) {
    wake_.wait(g, [&] { return stop_ || !jobs_.empty() || trim_; });
    if (stop_) return;
    if (jobs_.empty()) {
      // The pictures made are on the pages and freed: the memory they took goes back
      // to the system, here rather than on the game's thread.
      trim_ = false;
      g.unlock();
#ifdef __GLIBC__
      malloc_trim(0);
#endif
      g.lock();
      continue;
    }
    Job j = jobs_.back();
    jobs_.pop_back();
    g.unlock();
    j.picture = rasterise(j.text, j.info, j.step);
    g.lock();
    done_.push_back(j);
  }
}

void SpriteCache::collect() {
  // Pixels of pictures put on the pages a frame (one picture at least): each is looked
  // over for its inked part and copied to a texture on the game's thread.
  constexpr long long kMostCollected = 256 * 1024;
  ++frame_;
  std::vector<Job> done;
  {
    std::lock_guard<std::mutex> g(lock_);
    size_t n = 0;
    for (long long px = 0; n < done_.size() && (n == 0 || px < kMostCollected); ++n)
      if (done_[n].picture) px += static_cast<long long>(done_[n].picture->w) * done_[n].picture->h;
    done.assign(done_.begin(), done_.begin() + static_cast<std::ptrdiff_t>(n));
    done_.erase(done_.begin(), done_.begin() + static_cast<std::ptrdiff_t>(n));
    for (const auto& j : done) asked_.erase(j.key);
  }
  if (!done.empty()) ++made_;
  for (auto& j : done) {
    if (j.generation == generation_) {
      Entry& e = pictures_[j.key] = cut(j.picture, std::max(1, j.info.frames));
      e.used = frame_;
    } else if (j.picture) {
      SDL_FreeSurface(j.picture);
    }
  }
  if (!done.empty()) {
    std::lock_guard<std::mutex> g(lock_);
    if (jobs_.empty() && done_.empty()) {
      trim_ = true;
      wake_.notify_one();
    }
  }
}

void SpriteCache::ask(SpriteRef s, int step) {
  const Svg& v = svg(s);
  if (!v.info) return;
  std::lock_guard<std::mutex> g(lock_);
  if (asked_.insert(key_of(s, step)).second) {
    jobs_.push_back({key_of(s, step), v.text, *v.info, step, generation_});
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    wake_.notify_one();
  }
}

void SpriteCache::warm(SpriteRef s, double px_per_unit) {
  if (!background_) return;
  const int step = size_step(px_per_unit);
  if (auto it = pictures_.find(key_of(s, step)); it != pictures_.end()) {
    it->second.used = frame_;  // a view about to be shown keeps it
    return;
  }
  ask(s, step);
}

const SpriteFrame* SpriteCache::frame(SpriteRef s, int frame, double px_per_unit) {
  const int step = size_step(px_per_unit);
  auto it = pictures_.find(key_of(s, step));
  if (it == pictures_.end() && background_ && !exact_) {
    // A size of this sprite already made stands in while the new one is made.
    for (int d = 1; d <= 16 && it == pictures_.end(); ++d)
      for (int near : {step - d, step + d})
        if (auto n = pictures_.find(key_of(s, near)); n != pictures_.end() && !n->second.failed) {
          it = n;
          break;
        }
    if (it != pictures_.end()) {
      ++stand_ins_;
      ask(s, step);
    } else if (!first_at_once_ && svg(s).info) {
      // Nothing of it is drawn until it is made: the frame does not wait for it.
      static const SpriteFrame kNotYet{};
      ++stand_ins_;
      ask(s, step);
      return &kNotYet;
    }
  }
  if (it == pictures_.end()) {
    const Svg& v = svg(s);
    Entry e = v.info ? cut(rasterise(v.text, *v.info, step), std::max(1, v.info->frames)) : Entry{{}, true};
    it = pictures_.emplace(key_of(s, step), std::move(e)).first;
  }
  Entry& e = it->second;
  e.used = frame_;
  if (e.failed || e.frames.empty()) return nullptr;
  const int n = static_cast<int>(e.frames.size());
  const int f = ((frame % n) + n) % n;
  return &e.frames[static_cast<size_t>(f)];
}

void SpriteCache::forget_pictures() { pictures_.clear(); }

int SpriteCache::drop_idle_pages(std::uint64_t idle, long long keep) {
  if (atlas_.pixels() <= keep) return 0;
  // Each page's latest use: that of the newest picture with a frame on it.
  std::vector<SDL_Texture*> pages = atlas_.droppable();
  std::vector<std::uint64_t> used(pages.size(), 0);
  const auto index = [&](SDL_Texture* t) {
    return static_cast<size_t>(std::find(pages.begin(), pages.end(), t) - pages.begin());
  };
  for (const auto& [key, e] : pictures_)
    for (const SpriteFrame& f : e.frames)
      if (const size_t i = index(f.region.texture); i < pages.size()) used[i] = std::max(used[i], e.used);
  std::vector<size_t> order;
  for (size_t i = 0; i < pages.size(); ++i)
    if (used[i] + idle < frame_) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return used[a] < used[b]; });
  int dropped = 0;
  for (size_t i : order) {
    if (atlas_.pixels() <= keep) break;
    // Every picture with a frame on the page goes with it.
    std::erase_if(pictures_, [&](const auto& kv) {
      return std::any_of(kv.second.frames.begin(), kv.second.frames.end(),
                         [&](const SpriteFrame& f) { return f.region.texture == pages[i]; });
    });
    if (atlas_.drop(pages[i])) ++dropped;
  }
  return dropped;
}

}  // namespace mv::platform
