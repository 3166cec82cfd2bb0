// SPDX-License-Identifier: GPL-3.0-or-later
// The platform of a build without SDL: headless runs only, no window, sound or screenshots.
#include "platform/platform.h"

namespace mv {

std::unique_ptr<Platform> make_headless_platform(const PlatformOptions&) { return make_null_platform(); }

std::unique_ptr<Platform> make_desktop_platform(const PlatformOptions&, std::string& error) {
  error = "this build has no desktop platform; run with --headless";
  return nullptr;
}

}  // namespace mv
