// The headless platform: no window and no audio device. When screenshots are asked
// for, the frames named draw through SDL's software renderer into a picture of the
// asked size, which is saved as PNG; no display is needed.
#include <SDL.h>
#include <SDL_image.h>

#include <iostream>
#include <memory>
#include <set>

#include "platform/platform.h"
#include "platform/sdl_renderer.h"
#include "runtime/world.h"

namespace mv {
namespace {

class HeadlessShots final : public Platform {
 public:
  ~HeadlessShots() override {
    renderer_.reset();
    if (soft_) SDL_DestroyRenderer(soft_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  bool start(const PlatformOptions& o, std::string& error) {
    w_ = std::max(1, o.width);
    h_ = std::max(1, o.height);
    shots_.insert(o.screenshot_frames.begin(), o.screenshot_frames.end());
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) soft_ = SDL_CreateSoftwareRenderer(surface_);
    if (!soft_) {
      error = std::string("no software renderer for screenshots: ") + SDL_GetError();
      return false;
    }
    renderer_ = std::make_unique<platform::SdlRenderer>(soft_);
    renderer_->set_presents(false);
    return true;
  }

  Renderer& renderer() override { return *renderer_; }
  AudioOut& audio() override { return audio_; }
  bool poll(World& w) override {
    w.layout().window_w = w_;
    w.layout().window_h = h_;
    return true;
  }
  bool wants_drawing(std::uint64_t frame) const override { return shots_.count(frame) > 0; }
  bool screenshot(const std::string& file, std::string& error) override {
    return platform::save_png(surface_, file, error);
  }
  void open_url(const std::string&) override {}

 private:
  int w_ = 1280, h_ = 720;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* soft_ = nullptr;
  std::unique_ptr<platform::SdlRenderer> renderer_;
  NullAudio audio_;
  std::set<std::uint64_t> shots_;
};

}  // namespace

std::unique_ptr<Platform> make_headless_platform(const PlatformOptions& o) {
  if (o.screenshot_frames.empty()) return make_null_platform();
  auto p = std::make_unique<HeadlessShots>();
  std::string error;
  if (!p->start(o, error)) {
    std::cerr << "marovant: " << error << "\n";
    return make_null_platform();
  }
  return p;
}

}  // namespace mv
