// SPDX-License-Identifier: GPL-3.0-or-later
// Writes every sound of the game (or the ones named) as a WAV file, to listen to and
// to look at: render_sounds OUT_DIR [NAME...]. Loops are also written twice over
// (NAME_x2.wav) to hear the join.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "../wav.h"
#include "sound/catalog.h"
#include "sound/synth.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: render_sounds OUT_DIR [NAME...]\n");
    return 2;
  }
  const std::string dir = argv[1];
  for (const auto& entry : mv::sound::catalog()) {
    bool wanted = argc == 2;
    for (int i = 2; i < argc; ++i) wanted |= entry.name == argv[i];
    if (!wanted) continue;
    const auto t0 = std::chrono::steady_clock::now();
    const auto pcm = mv::sound::synthesize(entry);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    double sum = 0;
    for (auto s : pcm) sum += double(s) * s;
    const double rms = pcm.empty() ? 0 : std::sqrt(sum / pcm.size()) / 32768.0;
    std::printf("%-20s %6d frames %8zu samples  rms %.3f  first %6d last %6d  %7.1f ms\n",
                std::string(entry.name).c_str(), entry.frames, pcm.size(), rms, pcm.empty() ? 0 : pcm.front(),
                pcm.empty() ? 0 : pcm.back(), ms);
    const std::string base = dir + "/" + std::string(entry.name);
    mv::sound::testing::write_wav(base + ".wav", pcm);
    if (entry.loops) {
      auto twice = pcm;
      twice.insert(twice.end(), pcm.begin(), pcm.end());
      mv::sound::testing::write_wav(base + "_x2.wav", twice);
    }
  }
  return 0;
}
