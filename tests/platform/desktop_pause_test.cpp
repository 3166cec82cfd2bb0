// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop window stepping away: a battle opens its pause menu when the window loses
// focus or is hidden (a browser tab out of sight); a screen outside a battle just stands
// still until the window is back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "battle_control/pause.h"
#include "game/game_fixture.h"
#include "platform/platform.h"

using namespace mv;

namespace {

// A window on SDL's offscreen driver, with no sound device.
class OffscreenDesktop {
 public:
  OffscreenDesktop() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    PlatformOptions o;
    o.width = 640;
    o.height = 360;
    platform = make_desktop_platform(o, error);
  }
  ~OffscreenDesktop() {
    platform.reset();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
  }
  std::unique_ptr<Platform> platform;
  std::string error;
};

void window_event(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  SDL_PushEvent(&e);
}

TEST(DesktopAway, ABattlePausesWhenTheWindowIsLeftAndAScreenStandsStill) {
  struct Row {
    const char* what;
    const char* room;
    Uint8 event;
    bool held, stood_still;
  };
  const Row rows[] = {
      {"focus lost in a battle", "rMapSmall", SDL_WINDOWEVENT_FOCUS_LOST, true, false},
      {"hidden in a battle", "rMapSmall", SDL_WINDOWEVENT_HIDDEN, true, true},
      {"focus lost in the tutorial", "rTutorial", SDL_WINDOWEVENT_FOCUS_LOST, true, false},
      {"focus lost on the title", "rTitle", SDL_WINDOWEVENT_FOCUS_LOST, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    OffscreenDesktop d;
    if (!d.platform) GTEST_SKIP() << "no offscreen window here: " << d.error;
    mvtest::Game g;
    World& w = g.launch();
    w.set_renderer(&d.platform->renderer());
    w.go_to_room(r.room);
    w.apply_pending();
    w.host().pause = [&w] { return open_pause(w); };
    d.platform->poll(w);
    g.steps(1);
    window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    d.platform->poll(w);
    window_event(r.event);
    d.platform->poll(w);
    EXPECT_EQ(w.held(), r.held);
    EXPECT_EQ(d.platform->paused(), r.stood_still);
    // Back at the window: a battle still waits under its menu.
    window_event(SDL_WINDOWEVENT_SHOWN);
    window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    d.platform->poll(w);
    EXPECT_FALSE(d.platform->paused());
    EXPECT_EQ(w.held(), r.held);
  }
}

// As a window opens it is shown, hidden and shown again before any frame has run: that
// is not the player leaving.
TEST(DesktopAway, TheWindowOpeningPausesNothing) {
  OffscreenDesktop d;
  if (!d.platform) GTEST_SKIP() << "no offscreen window here: " << d.error;
  mvtest::Game g;
  World& w = g.launch();
  w.go_to_room("rMapSmall");
  w.apply_pending();
  w.host().pause = [&w] { return open_pause(w); };
  window_event(SDL_WINDOWEVENT_SHOWN);
  window_event(SDL_WINDOWEVENT_HIDDEN);
  window_event(SDL_WINDOWEVENT_SHOWN);
  d.platform->poll(w);
  EXPECT_FALSE(w.held());
}

}  // namespace
