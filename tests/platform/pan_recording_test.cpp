// SPDX-License-Identifier: GPL-3.0-or-later
// What the player hears of a battle that moves across the view: the real game in a
// window under Xvfb, its sound written by SDL's disk audio driver. The plane flies one
// way over open sea and drops two bombs, turns about and drops two more; each blast is
// left behind as the view follows the plane, so it draws away to one side, and after
// the turn to the other. Skipped where there is no Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace {

using mvtest::ScratchDir;

// Frames of the run: the carrier placed, the plane raised and off, two bombs, a half
// turn (90 frames at 2 degrees), two bombs.
constexpr const char* kScript =
    "70 tap 400 225\n"
    "90 press Z\n91 release Z\n"
    "100 press E\n101 release E\n"
    "400 press F2\n401 release F2\n"
    "520 press F2\n521 release F2\n"
    "600 press A\n690 release A\n"
    "800 press F2\n801 release F2\n"
    "920 press F2\n921 release F2\n";
constexpr int kRate = 44100;

struct Blast {
  double at_s;        // when it starts in the recording
  double balance_db;  // left over right while it draws away
};

// The blasts in a recording (16-bit stereo): each starts where either side first peaks
// over 60% of full scale, which nothing else in the run reaches, and is weighed from
// 0.4 s to 1.4 s after that.
std::vector<Blast> blasts(const std::vector<std::int16_t>& pcm) {
  std::vector<Blast> out;
  const size_t frames = pcm.size() / 2;
  for (size_t i = 0; i < frames; ++i) {
    if (std::max(std::abs(pcm[2 * i]), std::abs(pcm[2 * i + 1])) < 20000) continue;
    const size_t from = i + kRate * 4 / 10, to = std::min(frames, i + kRate * 14 / 10);
    double left = 1e-9, right = 1e-9;
    for (size_t k = from; k < to; ++k) {
      left += static_cast<double>(pcm[2 * k]) * pcm[2 * k];
      right += static_cast<double>(pcm[2 * k + 1]) * pcm[2 * k + 1];
    }
    out.push_back({static_cast<double>(i) / kRate, 10 * std::log10(left / right)});
    i += kRate * 3 / 2;  // the same blast
  }
  return out;
}

TEST(PanRecording, BlastsLeftBehindDrawAwayToTheSideTheyAreOn) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run here";
  ScratchDir d;
  d.write("pan.txt", kScript);
  d.write("settings.ini", "[save1]\nplanechatter=\"OFF\"\n");
  const std::string raw = d / "out.raw";
  const std::string cmd =
      "cd " + d.path() + " && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw + " XDG_CACHE_HOME=" + d.path() +
      "/cache timeout -s KILL 240 xvfb-run -a -s '-screen 0 " + "1280x720x24' " + MAROVANT_BINARY +
      " --seed 1 --room rSoundRange --settings settings.ini --input pan.txt --frames 1150 " +
      "--size 640x360 >stdout.txt 2>stderr.txt </dev/null";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ScratchDir::read(d / "stderr.txt");
  std::ifstream in(raw, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::int16_t> pcm(bytes.size() / 2);
  std::copy_n(bytes.data(), pcm.size() * 2, reinterpret_cast<char*>(pcm.data()));
  ASSERT_GT(pcm.size(), static_cast<size_t>(kRate) * 2 * 15) << "under 15 s of sound written";
  // The driver writes in real time whatever the game does: a recording much longer than
  // the run's 1150 frames at 60 a second is of a game that fell behind, whose plane
  // drew away from its blasts too slowly to say anything.
  const double seconds = static_cast<double>(pcm.size()) / 2 / kRate;
  if (seconds > 1150.0 / 60 * 1.15)
    GTEST_SKIP() << "the game fell behind: " << seconds << " s for 19.2 s of frames";

  const std::vector<Blast> b = blasts(pcm);
  std::string heard;
  for (const Blast& x : b)
    heard += " " + std::to_string(x.at_s) + " s: " + std::to_string(x.balance_db) + " dB;";
  ASSERT_EQ(b.size(), 4u) << heard;
  // Which side depends on where the carrier starts; the turn changes it, whichever it is.
  const double side = b[0].balance_db > 0 ? 1 : -1;
  for (size_t i = 0; i < b.size(); ++i) {
    const double want = i < 2 ? side : -side;
    // About 3 dB here; 0.35 dB at most with nothing placed.
    EXPECT_GT(b[i].balance_db * want, 1.5) << "blast " << i << ":" << heard;
  }
  // Nothing written reaches full scale: the limiter holds the blasts under it.
  const auto loudest = *std::max_element(pcm.begin(), pcm.end(), [](std::int16_t x, std::int16_t y) {
    return std::abs(static_cast<int>(x)) < std::abs(static_cast<int>(y));
  });
  EXPECT_LT(std::abs(static_cast<int>(loudest)), 32767);
}

}  // namespace
