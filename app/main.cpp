// SPDX-License-Identifier: GPL-3.0-or-later
// Marovant's entry point: reads the command line, picks the desktop or the headless
// platform and runs the game on it.
#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "assets/data_dir.h"
#include "harness/cli.h"
#include "harness/crash.h"
#include "harness/run.h"
#include "platform/platform.h"
#include "runtime/files.h"

namespace {

mv::PlatformOptions platform_options(const mv::Options& o) {
  mv::PlatformOptions p;
  p.width = o.width;
  p.height = o.height;
  p.fullscreen = o.fullscreen;  // the parser keeps the last of --fullscreen and --windowed
  p.window_chosen = o.fullscreen || o.windowed;
  for (const auto& s : o.screenshots) p.screenshot_frames.push_back(s.frame);
  return p;
}

// Under AddressSanitizer its own report of a crash says more than ours would.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCrashReports = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kCrashReports = false;
#else
constexpr bool kCrashReports = true;
#endif
#else
constexpr bool kCrashReports = true;
#endif

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit makes a write that passes it fail with EFBIG, which every save
  // reports in its one line, instead of ending the game on the spot.
  std::signal(SIGXFSZ, SIG_IGN);
  // The terminal or the session closing ends the game as a polite request to stop does.
  std::signal(SIGHUP, [](int) { std::raise(SIGTERM); });
  const std::vector<std::string> args(argv + 1, argv + argc);
  mv::CliError error;
  const auto o = mv::parse_command_line(args, error);
  if (!o) {
    std::cerr << "marovant: " << error.message << "\n";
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
  if (kCrashReports) {
    std::string why;
    const std::string dir = mv::crash::report_dir();
    if (!mv::crash::arm(dir, why))
      std::cerr << "marovant: no crash reports in " << mv::escape_for_terminal(dir) << " (" << why << ")\n";
  }
  // The art: the data folder's copies where there is one, else the art built in.
  const auto data = mv::assets::find_data_dir(mv::assets::this_run_places(o->datadir));
  if (!o->datadir.empty() && data.dir.empty()) {
    std::cerr << "marovant: --datadir " << mv::escape_for_terminal(o->datadir)
              << ": no sprites folder there\n";
    return 2;
  }
  std::string data_dir;
  if (!data.dir.empty()) {
    const auto art = mv::assets::use_data_dir(data.dir);
    for (const std::string& line : art.warnings) std::cerr << "marovant: " << line << "\n";
    data_dir = data.dir;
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
  return mv::run_game(*o, *platform, std::cout, std::cerr, data_dir);
}
