// SPDX-License-Identifier: GPL-3.0-or-later
// What a platform gives the game: a renderer, an audio device, input events and the
// pace of the frames. The frame loop drives a Platform and never sees how it is made:
// the desktop one is SDL2, the headless one has no window and no audio device and runs
// frames as fast as they can go.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/media.h"

namespace mv {

class World;

// What a platform is asked to start with, filled from the command line.
struct PlatformOptions {
  int width = 1280, height = 720;  // the window, or the headless screenshots' picture
  bool fullscreen = false;
  // --fullscreen or --windowed was given: the choice kept in the settings is not used.
  bool window_chosen = false;
  // The frames whose picture is saved: the desktop reads them back before they are
  // shown; headless, only these frames are drawn at all.
  std::vector<std::uint64_t> screenshot_frames;
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual Renderer& renderer() = 0;
  virtual AudioOut& audio() = 0;
  // Moves window and input events into the world's input. False once the player
  // closed the window.
  virtual bool poll(World& w) = 0;
  // Whether the battle is paused (window minimised or without focus): the frame
  // loop then runs no frame.
  virtual bool paused() const { return false; }
  // Waits for the next frame's turn (60 a second on the desktop; no wait headless).
  virtual void pace() {}
  // Whether drawing is wanted for the coming frame.
  virtual bool wants_drawing(std::uint64_t frame) const = 0;
  // Saves what the screen shows after the last drawn frame. False on failure.
  virtual bool screenshot(const std::string& file, std::string& error) = 0;
  virtual void open_url(const std::string& url) = 0;
};

// No window, no audio and no screenshots at all: a null renderer and null audio
// (tests, tools, and headless runs of a build without SDL).
std::unique_ptr<Platform> make_null_platform();

}  // namespace mv
