// Marovant's entry point: reads the command line, picks the desktop or the headless
// platform and runs the game on it.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "harness/cli.h"
#include "harness/run.h"
#include "platform/platform.h"

namespace {

mv::PlatformOptions platform_options(const mv::Options& o) {
  mv::PlatformOptions p;
  p.width = o.width;
  p.height = o.height;
  p.fullscreen = o.fullscreen;  // the parser keeps the last of --fullscreen and --windowed
  for (const auto& s : o.screenshots) p.screenshot_frames.push_back(s.frame);
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  mv::CliError error;
  const auto o = mv::parse_command_line(args, error);
  if (!o) {
    std::cerr << "marovant: " << error.message << "\n";
    if (error.show_usage) std::cerr << mv::usage_text();
    return 2;
  }
  if (o->help) {
    std::cout << mv::usage_text();
    return 0;
  }
  if (o->version) {
    std::cout << mv::version_text() << "\n";
    return 0;
  }
  std::unique_ptr<mv::Platform> platform;
  if (o->headless) {
    platform = mv::make_headless_platform(platform_options(*o));
  } else {
    std::string perr;
    platform = mv::make_desktop_platform(platform_options(*o), perr);
    if (!platform) {
      std::cerr << "marovant: " << perr << "\n";
      return 1;
    }
  }
  return mv::run_game(*o, *platform, std::cout, std::cerr);
}
