// SPDX-License-Identifier: GPL-3.0-or-later
// A tiny WAV writer, for listening to the game's sounds outside the game.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace mv::sound::testing {

inline bool write_wav(const std::string& path, const std::vector<std::int16_t>& pcm, int rate = 44100) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  // Shifting out the lowest byte first gives the little-endian order WAV needs, whatever the
  // machine's own order.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint16_t v) {
    f.put(static_cast<char>(v & 0xFF));
    f.put(static_cast<char>(v >> 8));
  };
  const std::uint32_t bytes = static_cast<std::uint32_t>(pcm.size() * 2);
  f.write("RIFF", 4);
  // The size counts what follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data
  // chunk's head, then the samples. 735 samples give 36 + 1470 = 1506.
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * 2));
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(bytes);
  for (std::int16_t s : pcm) u16(static_cast<std::uint16_t>(s));
  return static_cast<bool>(f);
}

}  // namespace mv::sound::testing
