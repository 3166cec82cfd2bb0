// SPDX-License-Identifier: GPL-3.0-or-later
// Packing the sound cache's files for shipping.
#include "sound/packed.h"

#include <cstdint>

namespace mv::sound {

// Splits each little-endian 16-bit sample's change into a low and a high byte, which
// unpack_sound_file joins and sums again. Samples 100, 103, 101 give changes 100, 3, 65534: low
// bytes 100, 3, 254, then high bytes 0, 0, 255.
std::string pack_sound_file(std::string_view file) {
  if (file.size() <= kPackedHeader) return std::string(file);
  const std::size_t n = (file.size() - kPackedHeader) / 2;
  // Starting from a copy carries over the header and an odd last byte, which the loop never
  // writes.
  std::string out(file);
  const auto* in = reinterpret_cast<const unsigned char*>(file.data() + kPackedHeader);
  std::uint16_t prev = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto s = static_cast<std::uint16_t>(in[2 * i] | (in[2 * i + 1] << 8));
    const auto d = static_cast<std::uint16_t>(s - prev);
    prev = s;
    out[kPackedHeader + i] = static_cast<char>(d & 0xFF);
    out[kPackedHeader + n + i] = static_cast<char>(d >> 8);
  }
  return out;
}

std::string unpack_sound_file(std::string_view packed) {
  if (packed.size() <= kPackedHeader) return std::string(packed);
  const std::size_t n = (packed.size() - kPackedHeader) / 2;
  std::string out(packed);
  const auto* in = reinterpret_cast<const unsigned char*>(packed.data() + kPackedHeader);
  std::uint16_t s = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Wraps at 16 bits as the subtraction did: 103 + 65534 is 101 again.
    s = static_cast<std::uint16_t>(s + (in[i] | (in[n + i] << 8)));
    out[kPackedHeader + 2 * i] = static_cast<char>(s & 0xFF);
    out[kPackedHeader + 2 * i + 1] = static_cast<char>(s >> 8);
  }
  return out;
}

}  // namespace mv::sound
