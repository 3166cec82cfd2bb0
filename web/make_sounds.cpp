// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the game's sounds into a folder, for a build that ships them as data: the
// browser's page has no speech library, so its radio calls are spoken here by the
// native game.
//
//   marovant_sounds [--radio] [--packed] DIR
//
// Every sound, or the radio calls alone, as the sound cache keeps them (NAME-HASH.pcm);
// with --packed, each packed for the download instead (NAME-HASH.pcm.packed), which the
// page unpacks into its sound cache before the game starts.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "runtime/files.h"
#include "sound/cache.h"
#include "sound/packed.h"
#include "sound/synth.h"

namespace {

constexpr const char* kUsage = "usage: marovant_sounds [--radio] [--packed] DIR";

}  // namespace

int main(int argc, char** argv) {
  bool radio_only = false, packed = false;
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--radio") == 0) {
      radio_only = true;
    } else if (std::strcmp(argv[i], "--packed") == 0) {
      packed = true;
    } else if (dir.empty() && argv[i][0] != '-') {
      dir = argv[i];
    } else {
      std::cerr << "marovant_sounds: unknown argument " << mv::escape_for_terminal(argv[i]) << " (" << kUsage
                << ")\n";
      return 2;
    }
  }
  if (dir.empty()) {
    std::cerr << "marovant_sounds: " << kUsage << "\n";
    return 2;
  }
  // Without the speech library the calls would be static, which the cache never keeps:
  // the page would then make its own static.
  if (!mv::sound::speech_available())
    std::cerr << "marovant_sounds: no speech library (libespeak-ng): the radio calls stay static\n";
  int made = 0;
  {
    mv::sound::SoundCache cache(dir);
    for (const mv::sound::SoundEntry& e : mv::sound::catalog()) {
      if (radio_only && e.type != mv::sound::SoundType::Radio) continue;
      cache.get(e.name);
      ++made;
    }
  }
  if (packed) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(dir, ec)) {
      if (f.path().extension() != ".pcm") continue;
      std::string data, error;
      if (mv::read_regular_file(f.path().string(), 64u << 20, data, error) != mv::ReadResult::Ok ||
          !mv::replace_file(f.path().string() + ".packed", mv::sound::pack_sound_file(data), error)) {
        std::cerr << "marovant_sounds: " << mv::escape_for_terminal(f.path().string()) << ": " << error
                  << "\n";
        return 1;
      }
      fs::remove(f.path(), ec);
    }
  }
  std::cout << "marovant_sounds: " << made << " sounds in " << dir << "\n";
  return 0;
}
