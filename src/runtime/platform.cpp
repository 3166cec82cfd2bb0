// SPDX-License-Identifier: GPL-3.0-or-later
// The null platform: no window, no audio device, no screenshots, frames as fast as
// they go.
#include "runtime/platform.h"

namespace mv {
namespace {

class Headless final : public Platform {
 public:
  Renderer& renderer() override { return renderer_; }
  AudioOut& audio() override { return audio_; }
  bool poll(World&) override { return true; }
  bool wants_drawing(std::uint64_t) const override { return false; }
  bool screenshot(const std::string&, std::string& error) override {
    error = "this build has no software renderer for screenshots";
    return false;
  }
  void open_url(const std::string&) override {}

 private:
  NullRenderer renderer_;
  NullAudio audio_;
};

}  // namespace

std::unique_ptr<Platform> make_null_platform() { return std::make_unique<Headless>(); }

}  // namespace mv
