// SPDX-License-Identifier: GPL-3.0-or-later
// Making the platforms the game runs on: the SDL2 desktop and the headless one. The
// interface they give the frame loop is runtime/platform.h; this header has no SDL in
// it, so the entry point can pick a platform without seeing how it is made.
#pragma once

#include <memory>
#include <string>

#include "runtime/platform.h"

namespace mv {

// No window on the screen, no audio: the null platform, or, when screenshot frames are
// asked for, one that draws those frames as the window would at the asked size (by the
// window's renderer on a window no display shows, or else by SDL's software renderer).
std::unique_ptr<Platform> make_headless_platform(const PlatformOptions& o);
// The SDL2 desktop platform. Null with `error` set when it cannot start.
std::unique_ptr<Platform> make_desktop_platform(const PlatformOptions& o, std::string& error);
// Whether the desktop platform's next frame is due (always, for any other platform): a
// browser's animation frames run the game's frames only then.
bool frame_due(const Platform& platform);

}  // namespace mv
