// Makes the game's sounds into a sound cache folder, as the game keeps them, for a build
// that ships them as data: the browser page has no speech library, so its radio calls
// are spoken here by the native game.
//
//   marovant_sounds [--radio] DIR   every sound, or the radio calls alone, into DIR
#include <cstring>
#include <iostream>
#include <string>

#include "sound/cache.h"
#include "sound/synth.h"

int main(int argc, char** argv) {
  bool radio_only = false;
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--radio") == 0) {
      radio_only = true;
    } else if (dir.empty() && argv[i][0] != '-') {
      dir = argv[i];
    } else {
      std::cerr << "marovant_sounds: unknown argument " << argv[i]
                << " (usage: marovant_sounds [--radio] DIR)\n";
      return 2;
    }
  }
  if (dir.empty()) {
    std::cerr << "marovant_sounds: usage: marovant_sounds [--radio] DIR\n";
    return 2;
  }
  // Without the speech library the calls would be static, which the cache never keeps:
  // the page would then make its own static.
  if (radio_only && !mv::sound::speech_available())
    std::cerr << "marovant_sounds: no speech library (libespeak-ng): the radio calls stay static\n";
  mv::sound::SoundCache cache(dir);
  int made = 0;
  for (const mv::sound::SoundEntry& e : mv::sound::catalog()) {
    if (radio_only && e.type != mv::sound::SoundType::Radio) continue;
    cache.get(e.name);
    ++made;
  }
  std::cout << "marovant_sounds: " << made << " sounds in " << dir << "\n";
  return 0;
}
