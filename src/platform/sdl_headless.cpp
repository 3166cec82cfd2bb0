// SPDX-License-Identifier: GPL-3.0-or-later
// The headless platform: no window on the screen and no audio device. When screenshots
// are asked for, the frames named are drawn as the window draws them: by the same
// accelerated renderer, on a window of the asked size that SDL's offscreen video driver
// keeps off any display (OpenGL through EGL, no display needed). Where there is no such
// renderer they are drawn by SDL's software renderer into a picture instead. Each is
// saved as PNG. Only the frames leading up to a screenshot are drawn.
#include <SDL.h>
#include <SDL_image.h>

#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/sdl_renderer.h"
#include "runtime/world.h"

namespace mv {
namespace {

class HeadlessShots final : public Platform {
 public:
  ~HeadlessShots() override {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool start(const PlatformOptions& o, std::string& error) {
    w_ = std::max(1, o.width);
    h_ = std::max(1, o.height);
    shots_.insert(o.screenshot_frames.begin(), o.screenshot_frames.end());
    if (!start_offscreen()) {
#ifndef __EMSCRIPTEN__
      if (!forced_software())
        std::cerr << "marovant: no window's renderer to draw screenshots with off the screen (" << why_
                  << "); they are drawn by the software renderer, a little unlike the window\n";
#endif
      if (!start_software(error)) return false;
    }
    renderer_ = std::make_unique<platform::SdlRenderer>(sdl_);
    renderer_->set_presents(false);
    return true;
  }

  Renderer& renderer() override { return *renderer_; }
  AudioOut& audio() override { return audio_; }
  bool poll(World& w) override {
    w.layout().window_w = w_;
    w.layout().window_h = h_;
    if (shots_.count(w.frame() + 1)) renderer_->capture_next_frame();
    return true;
  }
  // The window draws every frame, and keeps from one to the next the pictures of the
  // sea and of the still ground, made a few a frame: the frames just before a
  // screenshot are drawn too, so that it shows them made as the window shows them.
  bool wants_drawing(std::uint64_t frame) const override {
    const auto next = shots_.lower_bound(frame);
    return next != shots_.end() && *next - frame < kLeadIn;
  }
  bool screenshot(const std::string& file, std::string& error) override {
    if (!renderer_->captured()) {
      error = "no frame was drawn to save";
      return false;
    }
    return platform::save_png(renderer_->captured(), file, error);
  }
  void open_url(const std::string&) override {}

 private:
  static bool forced_software() {
    const char* r = SDL_getenv("SDL_RENDER_DRIVER");
    return r && std::string_view(r) == "software";
  }

  // A window nobody sees, drawn by the renderer a window on the screen gets, at
  // exactly the asked size. False, with nothing left open, when there is none.
  bool start_offscreen() {
#ifdef __EMSCRIPTEN__
    return false;  // a page draws its screenshots in software
#else
    if (forced_software()) return false;
    // Asked for over whatever SDL_VIDEODRIVER says, for this start only.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    video_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!video_) {
      why_ = SDL_GetError();
      return false;
    }
    window_ = SDL_CreateWindow("Marovant", 0, 0, w_, h_, SDL_WINDOW_HIDDEN);
    if (window_)
      sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    SDL_RendererInfo info{};
    int pw = 0, ph = 0;
    if (sdl_ && SDL_GetRendererInfo(sdl_, &info) == 0 && info.name &&
        std::string_view(info.name) != "software" && SDL_GetRendererOutputSize(sdl_, &pw, &ph) == 0 &&
        pw == w_ && ph == h_)
      return true;
    why_ = !window_ || !sdl_ ? SDL_GetError() : "its renderer draws in software, or at another size";
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    sdl_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_ = false;
    return false;
#endif
  }

  bool start_software(std::string& error) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
      error = std::string("no software renderer for screenshots: ") + SDL_GetError();
      return false;
    }
    return true;
  }

  static constexpr std::uint64_t kLeadIn = 30;  // frames drawn up to a screenshot
  int w_ = 1280, h_ = 720;
  std::string why_;  // why the window's renderer could not be had
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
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
