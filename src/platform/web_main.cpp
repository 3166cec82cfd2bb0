// SPDX-License-Identifier: GPL-3.0-or-later
// The game in a browser page: the command line comes from the page's address (web/page.js
// turns ?seed=6&report into --seed 6 --report), the desktop platform runs on the page's
// canvas, and the frames run from the page's animation frames, 60 a second, rather than
// from a loop that waits. The settings and the scenarios' results are kept under /save,
// which the page keeps in the browser's storage; the radio calls come made ahead, under
// /data/cache.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "harness/cli.h"
#include "harness/run.h"
#include "platform/platform.h"
#include "runtime/files.h"
#include "runtime/world.h"
#include "sound/packed.h"

namespace {

// The radio calls come packed for the download (marovant_sounds --packed): unpacked
// here into the sound cache, which then reads them as the desktop reads its own.
void unpack_sounds(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(to, ec);
  for (const auto& f : fs::directory_iterator(from, ec)) {
    if (f.path().extension() != ".packed") continue;
    std::string data, error;
    if (mv::read_regular_file(f.path().string(), 64u << 20, data, error) != mv::ReadResult::Ok) continue;
    // A call that cannot be unpacked is made in the page instead, as radio static.
    if (mv::replace_file(to + "/" + f.path().stem().string(), mv::sound::unpack_sound_file(data), error,
                         mv::Links::Replace))
      fs::remove(f.path(), ec);
  }
}

// Frames one animation frame runs at most, when the page has fallen behind.
constexpr int kMostFramesAtOnce = 4;

struct Page {
  mv::Options options;
  std::unique_ptr<mv::Platform> platform;
  std::unique_ptr<mv::GameRun> run;
  bool shown = false;
};

void tell_page_over(int code) {
  std::cout.flush();
  std::cerr.flush();
  EM_ASM(
      {
        if (Module.gameOver) Module.gameOver($0);
      },
      code);
}

void animation_frame(void* arg) {
  Page& page = *static_cast<Page*>(arg);
  bool ran = false;
  for (int i = 0; i < kMostFramesAtOnce && mv::frame_due(*page.platform); ++i) {
    const mv::GameRun::Step step = page.run->frame();
    if (step == mv::GameRun::Step::Over) {
      emscripten_cancel_main_loop();
      tell_page_over(page.run->finish());
      return;
    }
    page.platform->pace();
    if (step == mv::GameRun::Step::Paused) break;
    ran = true;
  }
  if (!ran) return;
  // Where the game is, for whoever drives the page (its tests wait on these).
  const mv::World& w = page.run->world();
  EM_ASM(
      {
        Module.gameFrame = $0;
        Module.gameRoom = UTF8ToString($1);
      },
      static_cast<double>(w.frame()), w.room().name.c_str());
  if (!page.shown) {
    page.shown = true;
    EM_ASM({
      if (Module.gameShown) Module.gameShown();
    });
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Where the game keeps its files, as the page lays them out; the address may not change them.
  setenv("XDG_CONFIG_HOME", "/save/config", 1);
  setenv("XDG_DATA_HOME", "/save/data", 1);
  setenv("XDG_CACHE_HOME", "/data/cache", 1);
  // Emscripten's file mask starts as 0777, which would save the settings unreadable to
  // the next visit: the usual 022, as on the desktop.
  umask(022);
  unpack_sounds("/data/packed", "/data/cache/marovant/sounds");

  const std::vector<std::string> args(argv + 1, argv + argc);
  mv::CliError error;
  auto o = mv::parse_command_line(args, error);
  if (!o) {
    std::cerr << "marovant: " << error.message << "\n";
    tell_page_over(2);
    return 2;
  }
  if (o->help || o->version) {
    std::cout << (o->help ? mv::usage_text() : mv::version_text()) << "\n";
    tell_page_over(0);
    return 0;
  }
  static Page page;  // lives as long as the page
  page.options = *o;
  mv::PlatformOptions po;
  po.width = page.options.width;
  po.height = page.options.height;
  for (const auto& s : page.options.screenshots) po.screenshot_frames.push_back(s.frame);
  if (page.options.headless) {
    page.platform = mv::make_headless_platform(po);
  } else {
    std::string perr;
    page.platform = mv::make_desktop_platform(po, perr);
    if (!page.platform) {
      std::cerr << "marovant: " << perr << "\n";
      tell_page_over(1);
      return 1;
    }
  }
  page.run = std::make_unique<mv::GameRun>(page.options, *page.platform, std::cout, std::cerr);
  if (const int code = page.run->start(); code >= 0) {
    tell_page_over(code);
    return code;
  }
  emscripten_set_main_loop_arg(animation_frame, &page, 0, 1);
  return 0;
}
