// What a platform gives the game: a renderer, an audio device, input events and the
// pace of the frames. The desktop platform is SDL2; the headless one has no window
// and no audio device and runs frames as fast as they can go.
#pragma once

#include <memory>
#include <string>

#include "runtime/media.h"

namespace mv {

class World;
struct Options;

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

// No window, no audio: a null renderer and null audio; screenshots are drawn by a
// software renderer when a platform that can is linked in.
std::unique_ptr<Platform> make_headless_platform(const Options& o);
// No window, no audio and no screenshots at all (tests and tools).
std::unique_ptr<Platform> make_null_platform();
// The SDL2 desktop platform. Null with `error` set when it cannot start.
std::unique_ptr<Platform> make_desktop_platform(const Options& o, std::string& error);

}  // namespace mv
