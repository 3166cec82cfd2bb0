// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop platform: a resizable, HiDPI-aware window named Marovant, its renderer
// with vsync, the audio device, the keyboard, mouse, touch and gamepads, and the
// 60-a-second pace. A battle opens its pause menu when the window is minimised or
// hidden (a browser tab out of sight) or loses focus; frames stop while it is hidden,
// and the sound stands still while the battle is paused.
#include <SDL.h>
#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "front_end/extras.h"
#include "platform/platform.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_input.h"
#include "platform/sdl_pace.h"
#include "platform/sdl_renderer.h"
#include "runtime/world.h"

namespace mv {
namespace {

using platform::EventTranslator;

#ifdef __GLIBC__
constexpr int kMostHeaps = 2;  // malloc arenas for every thread of the game
#endif

class Desktop final : public Platform {
 public:
  ~Desktop() override {
    audio_.reset();
    renderer_.reset();
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
    if (window_) SDL_DestroyWindow(window_);
    IMG_Quit();
    if (pads_on_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  bool start(const PlatformOptions& o, std::string& error) {
#ifdef __GLIBC__
    // The drawing driver's threads and the sprite worker would each get a heap of their
    // own, whose freed memory is seldom given back: two heaps between them hold some
    // 20 MB less at a battle's peak, and cost the frame nothing measurable.
    mallopt(M_ARENA_MAX, kMostHeaps);
#endif
    shots_.insert(o.screenshot_frames.begin(), o.screenshot_frames.end());
    window_chosen_ = o.window_chosen;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a tap is one press, from the finger
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");  // kept on even when SDL_RENDER_DRIVER names a renderer
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = std::string("cannot open a window: ") + SDL_GetError() + " (try --headless)";
      return false;
    }
    video_ = true;
    // SDL falls back on a window nobody sees when there is no display; unless asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
      error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); run with --headless";
      return false;
    }
    // Without gamepad support the game still plays from the keyboard and the screen.
    pads_on_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    IMG_Init(IMG_INIT_PNG);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Marovant", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, o.width), std::max(1, o.height), flags);
    if (!window_) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl_renderer_) sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_renderer_) {
      error = std::string("cannot draw in the window: ") + SDL_GetError();
      return false;
    }
    renderer_ = std::make_unique<platform::SdlRenderer>(sdl_renderer_);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    renderer_->set_background_sprites(false);  // a page has no threads: each size is made when first drawn
#else
    renderer_->set_background_sprites(true);
#endif

    std::string audio_error;
    audio_ = std::make_unique<platform::SdlAudio>(platform::make_game_sounds(), audio_error);
    if (!audio_->open()) std::cerr << "marovant: " << audio_error << "; playing without sound\n";

    if (pads_on_)
      for (int i = 0; i < SDL_NumJoysticks(); ++i) open_pad(i);
    return true;
  }

  Renderer& renderer() override { return *renderer_; }
  AudioOut& audio() override { return *audio_; }

  bool poll(World& w) override {
    sync_size(w);
    tell_the_game(w);
    if (shots_.count(w.frame() + 1)) renderer_->capture_next_frame();  // read back before it is shown
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_CONTROLLERDEVICEADDED && pads_on_) open_pad(e.cdevice.which);
      switch (translator_.translate(e, w.input())) {
        case EventTranslator::Action::Quit:
          quit_ = true;
          break;
        case EventTranslator::Action::ToggleFullscreen:
          remember_fullscreen(w, toggle_fullscreen());
          break;
        case EventTranslator::Action::Hidden:
          hidden_ = true;
          step_away(w);  // back in the window, the battle waits under its pause menu
          break;
        case EventTranslator::Action::Shown:
          hidden_ = false;
          break;
        case EventTranslator::Action::FocusLost:
          translator_.release_all(w.input());  // no key stays down while the player is away
          // A battle stops under its pause menu, which stays drawn; a screen outside
          // a battle simply stands still until the window is back.
          // A window that never had the focus (a display with no window manager) is
          // not one the player left.
          if (!had_focus_ || !step_away(w)) focused_ = false;
          break;
        case EventTranslator::Action::FocusGained:
          focused_ = true;
          had_focus_ = true;
          break;
        case EventTranslator::Action::Resized:
          sync_size(w);
          break;
        case EventTranslator::Action::None:
          break;
      }
      if (e.type == SDL_CONTROLLERDEVICEREMOVED) close_pad(e.cdevice.which);
      // Some drivers lose target textures (a device reset): the kept pictures are made anew.
      if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) renderer_->lose_pictures();
    }
    const bool p = paused() || w.held();
    if (p != was_paused_) {
      was_paused_ = p;
      audio_->pause(p);
      pacer_.reset();
    }
    audio_->update();
    return !quit_;
  }

  bool paused() const override { return hidden_ || !focused_; }

  void pace() override {
    if (paused()) {
#ifndef __EMSCRIPTEN__
      SDL_Delay(16);  // nothing runs; wait for the window to come back
#endif
      return;
    }
    pacer_.pace();
  }

  bool due() const { return paused() || pacer_.due(); }

  bool wants_drawing(std::uint64_t frame) const override {
    return shots_.count(frame) > 0 || pacer_.draw_next();
  }

  bool screenshot(const std::string& file, std::string& error) override {
    if (!renderer_->captured()) {
      error = "no frame was drawn to save";
      return false;
    }
    return platform::save_png(renderer_->captured(), file, error);
  }

  void open_url(const std::string& url) override {
    if (SDL_OpenURL(url.c_str()) != 0)
      std::cerr << "marovant: cannot open " << url << ": " << SDL_GetError() << "\n";
  }

 private:
  // The game's own pause, when the player steps away; false where it has none. A
  // window is shown, hidden and shown again as it opens, before any frame has run:
  // that is no player leaving.
  static bool step_away(World& w) { return w.frame() > 0 && w.host().pause && w.host().pause(); }

  void sync_size(World& w) {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(sdl_renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    translator_.set_window(ww, wh, pw, ph);
    w.layout().window_w = std::max(1, pw);
    w.layout().window_h = std::max(1, ph);
    w.layout().pixel_ratio = ww > 0 ? static_cast<double>(std::max(1, pw)) / ww : 1.0;
  }

  bool full_screen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  }

  // Whether the window is now full screen.
  bool toggle_fullscreen() {
    const bool full = !full_screen();
    SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return full;
  }

  // What the game asks of a desktop: a keyboard is here, the names the player's keyboard
  // gives its keys, and, once the settings are read, the window as the player last left it.
  void tell_the_game(World& w) {
    if (!w.host().desktop) {
      w.host().desktop = true;
      w.host().key_name = [](int scancode) {
        const SDL_Keycode k = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
        const char* name = k != SDLK_UNKNOWN ? SDL_GetKeyName(k) : "";
        return std::string(name ? name : "");
      };
    }
    if (!window_chosen_ && !remembered_window_ && w.global("fullscreen")) {
      remembered_window_ = true;
      if (fullscreen_chosen(w) != full_screen()) toggle_fullscreen();
    }
  }

  void open_pad(int device) {
    if (!SDL_IsGameController(device)) return;
    SDL_GameController* c = SDL_GameControllerOpen(device);
    if (!c) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (pads_.count(id)) {
      SDL_GameControllerClose(c);  // already open
      return;
    }
    pads_[id] = c;
  }

  void close_pad(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_renderer_ = nullptr;
  std::unique_ptr<platform::SdlRenderer> renderer_;
  std::unique_ptr<platform::SdlAudio> audio_;
  EventTranslator translator_;
  platform::FramePacer pacer_ = platform::FramePacer::sdl();
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  std::set<std::uint64_t> shots_;
  bool quit_ = false, hidden_ = false, focused_ = true, was_paused_ = false, had_focus_ = false;
  bool video_ = false, pads_on_ = false;
  bool window_chosen_ = false, remembered_window_ = false;
};

}  // namespace

bool frame_due(const Platform& desktop) {
  const auto* d = dynamic_cast<const Desktop*>(&desktop);
  return !d || d->due();
}

std::unique_ptr<Platform> make_desktop_platform(const PlatformOptions& o, std::string& error) {
  auto d = std::make_unique<Desktop>();
  if (!d->start(o, error)) return nullptr;
  return d;
}

}  // namespace mv
