// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzing the sound cache's files: whatever stands where a sound's file belongs (any
// bytes, a folder, a link), the cache hands out that sound exactly as it is made, never
// a damaged copy, and leaves a good file behind that the next run reads.
//
// The first byte picks what stands there: 0 a file of the other bytes, 1 a folder,
// 2 a link to a file of the other bytes, 3 a link to nowhere.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "sound/cache.h"

namespace {

namespace fs = std::filesystem;

// One short effect, so that every run makes it afresh in a moment.
constexpr mv::sound::SoundEntry kTable[] = {{"sndButton", mv::sound::SoundType::Effect, "", 1, false}};

void write(const fs::path& p, const std::uint8_t* data, std::size_t size) {
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir =
      fs::temp_directory_path() / ("marovant-fuzz-sounds-" + std::to_string(getpid()));
  static const mv::sound::Pcm made = mv::sound::synthesize(kTable[0]);
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  const int mode = size > 0 ? data[0] % 4 : 0;
  const std::uint8_t* body = size > 0 ? data + 1 : data;
  const std::size_t body_size = size > 0 ? size - 1 : 0;
  fs::path file;
  {
    mv::sound::SoundCache probe(dir, {}, kTable);
    file = probe.file_of(kTable[0]);
  }
  switch (mode) {
    case 0:
      write(file, body, body_size);
      break;
    case 1:
      fs::create_directories(file);
      break;
    case 2:
      write(dir / "elsewhere", body, body_size);
      fs::create_symlink(dir / "elsewhere", file);
      break;
    default:
      fs::create_symlink(dir / "nowhere", file);
      break;
  }
  {
    mv::sound::SoundCache cache(dir, {}, kTable);
    const mv::sound::PcmRef pcm = cache.get("sndButton");
    if (!pcm || *pcm != made) std::abort();
    if (cache.get("sndNoSuchSound")) std::abort();
  }
  // What the next run finds reads back the same (when the cache could write it).
  if (mode != 1) {
    mv::sound::SoundCache again(dir, {}, kTable);
    const mv::sound::PcmRef pcm = again.get("sndButton");
    if (!pcm || *pcm != made) std::abort();
  }
  return 0;
}
