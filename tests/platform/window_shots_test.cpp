// SPDX-License-Identifier: GPL-3.0-or-later
// Headless screenshots show what the window shows. The same frames are drawn by the game
// headless and in a window, at five window shapes, and compared pixel by pixel: the
// tutorial (the HUD's buttons, the throttle's, its box of small text over the carrier,
// the sea and clouds) and a battle's first second (islands and their surf, a ship, the
// victory goals' text). The window needs a display: the test command runs this under
// Xvfb, on a screen larger than the largest shape, and asks for it
// (MAROVANT_REQUIRE_WINDOW); it is skipped otherwise.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/scratch_dir.h"

namespace {

using mvtest::ScratchDir;

struct Shape {
  int w, h;
};
// A phone on its side and upright, the default window, a wide monitor and an old 4:3 one.
constexpr Shape kShapes[] = {{844, 390}, {720, 1280}, {1280, 720}, {2560, 1080}, {1024, 768}};

struct Scene {
  const char* room;
  int frame;
};
constexpr Scene kScenes[] = {{"rTutorial", 90}, {"rMapMedium", 60}};

// A channel further apart than this is a pixel that differs. The window and the headless
// run use the same renderer; what is left between them is a level or two of rounding.
constexpr int kTolerance = 12;

struct Picture {
  SDL_Surface* s = nullptr;
  explicit Picture(const std::string& file) {
    if (SDL_Surface* png = IMG_Load(file.c_str())) {
      s = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(png);
    }
  }
  ~Picture() {
    if (s) SDL_FreeSurface(s);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  Uint32 at(int x, int y) const {
    return static_cast<const Uint32*>(s->pixels)[static_cast<size_t>(y) * (s->pitch / 4) + x];
  }
};

struct Difference {
  long pixels = 0;                       // in patches
  long patches = 0;                      // of touching pixels, each of kPatch or more
  int worst = 0;                         // levels, of any channel of any pixel
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // the box round the patches
};

// Where two pictures of the same size differ, and a picture of it: the first picture
// darkened, the differing pixels magenta. Pixels that differ count in patches of at
// least kPatch touching ones (a letter gone or moved, a seam, another arrow, a shape
// that is not in the other): a lone pixel or two on the soft edge of the surf's foam,
// whose pictures are made again as the frame's time allows, are let be.
constexpr int kPatch = 5;

Difference compare(const Picture& a, const Picture& b, const std::string& marked) {
  const int w = a.s->w, h = a.s->h;
  std::vector<char> off(static_cast<size_t>(w) * h, 0);
  Difference d;
  d.x1 = w, d.y1 = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Uint32 p = a.at(x, y), q = b.at(x, y);
      int most = 0;
      for (int shift : {0, 8, 16})
        most = std::max(most,
                        std::abs(static_cast<int>(p >> shift & 0xff) - static_cast<int>(q >> shift & 0xff)));
      d.worst = std::max(d.worst, most);
      off[static_cast<size_t>(y) * w + x] = most > kTolerance;
    }
  SDL_Surface* m = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (m)
        static_cast<Uint32*>(m->pixels)[static_cast<size_t>(y) * (m->pitch / 4) + x] =
            0xff000000u | (a.at(x, y) >> 2 & 0x3f3f3fu);
  // Each patch of touching pixels (by side or corner), filled from its first pixel.
  std::vector<int> patch, todo;
  for (int start = 0; start < w * h; ++start) {
    if (off[static_cast<size_t>(start)] != 1) continue;
    patch.clear();
    todo.assign(1, start);
    off[static_cast<size_t>(start)] = 2;
    while (!todo.empty()) {
      const int at = todo.back();
      todo.pop_back();
      patch.push_back(at);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = at % w + dx, y = at / w + dy;
          if (x < 0 || y < 0 || x >= w || y >= h || off[static_cast<size_t>(y) * w + x] != 1) continue;
          off[static_cast<size_t>(y) * w + x] = 2;
          todo.push_back(y * w + x);
        }
    }
    if (static_cast<int>(patch.size()) < kPatch) continue;
    ++d.patches;
    d.pixels += static_cast<long>(patch.size());
    for (int at : patch) {
      const int x = at % w, y = at / w;
      d.x1 = std::min(d.x1, x), d.y1 = std::min(d.y1, y);
      d.x2 = std::max(d.x2, x), d.y2 = std::max(d.y2, y);
      if (m) static_cast<Uint32*>(m->pixels)[static_cast<size_t>(y) * (m->pitch / 4) + x] = 0xffff00ffu;
    }
  }
  if (m && d.pixels) IMG_SavePNG(m, marked.c_str());
  if (m) SDL_FreeSurface(m);
  return d;
}

bool run(const std::string& command) {
  return std::system(("timeout -s KILL 120 " + command + " >/dev/null 2>&1").c_str()) == 0;
}

struct Shot {
  std::string name, args, headless, window, marked;
  Shape shape;
};

TEST(WindowShots, HeadlessPicturesAreTheWindowsAtEveryShape) {
  // Windows of every shape, the largest wider than most screens, each taking the focus:
  // only where asked for, on a screen of its own.
  if (!std::getenv("MAROVANT_REQUIRE_WINDOW"))
    GTEST_SKIP() << "opens windows: run under Xvfb with MAROVANT_REQUIRE_WINDOW=1, as the test command does";
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "no display to open the window on";
  ScratchDir d;
  std::vector<Shot> shots;
  for (const Shape& shape : kShapes)
    for (const Scene& scene : kScenes) {
      Shot s;
      s.shape = shape;
      const std::string size = std::to_string(shape.w) + "x" + std::to_string(shape.h);
      s.name = size + "-" + scene.room + "-" + std::to_string(scene.frame);
      s.args = std::string(" --seed 1 --room ") + scene.room + " --frames " + std::to_string(scene.frame) +
               " --size " + size + " --settings " + (d / (s.name + ".ini")) + " --screenshot " +
               std::to_string(scene.frame) + ":";
      s.headless = d / (s.name + "-headless.png");
      s.window = d / (s.name + "-window.png");
      s.marked = d / (s.name + "-differs.png");
      shots.push_back(s);
    }
  // The headless runs side by side; the windows one at a time, as a window without the
  // focus pauses.
  std::string all = "sh -c '";
  for (const Shot& s : shots)
    all += std::string(MAROVANT_BINARY) + " --headless" + s.args + s.headless + " & ";
  all += "wait'";
  run(all);
  for (const Shot& s : shots)
    ASSERT_TRUE(run("env SDL_AUDIODRIVER=dummy " + std::string(MAROVANT_BINARY) + s.args + s.window))
        << s.name << " in a window";
  // Pictures that differ are kept here, with where they differ marked.
  const std::filesystem::path kept = std::filesystem::path(::testing::TempDir()) / "marovant-window-shots";
  for (const Shot& s : shots) {
    const Picture h(s.headless), w(s.window);
    ASSERT_TRUE(h.s && w.s) << s.name << ": " << IMG_GetError();
    ASSERT_TRUE(h.s->w == s.shape.w && h.s->h == s.shape.h) << s.name << " headless";
    ASSERT_TRUE(w.s->w == s.shape.w && w.s->h == s.shape.h)
        << s.name << ": the window came out " << w.s->w << "x" << w.s->h
        << "; the screen must be larger than the window";
    const Difference diff = compare(h, w, s.marked);
    if (diff.pixels) {
      std::error_code ec;
      std::filesystem::create_directories(kept, ec);
      for (const std::string& f : {s.headless, s.window, s.marked})
        std::filesystem::copy_file(f, kept / std::filesystem::path(f).filename(),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    EXPECT_EQ(diff.pixels, 0) << s.name << ": " << diff.patches << " patches of " << diff.pixels
                              << " pixels differ by more than " << kTolerance << " levels (worst "
                              << diff.worst << "), within " << diff.x1 << "," << diff.y1 << " to " << diff.x2
                              << "," << diff.y2 << "; the pictures are in " << kept.string();
  }
}

}  // namespace
