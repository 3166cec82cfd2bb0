// SPDX-License-Identifier: GPL-3.0-or-later
// Sound files packed for shipping come back byte for byte, whatever their samples.
#include "sound/packed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mv::sound {
namespace {

// Header bytes run upward from 'A', so a moved or altered one shows. Samples follow low byte
// first: -7 is 0xFFF9 and goes in as F9 FF. Extra bytes leave a tail that is no whole sample.
std::string file_of(const std::vector<std::int16_t>& samples, std::size_t extra_bytes = 0) {
  std::string f(kPackedHeader, '\0');
  for (std::size_t i = 0; i < kPackedHeader; ++i) f[i] = static_cast<char>('A' + i);
  for (std::int16_t s : samples) {
    f += static_cast<char>(static_cast<std::uint16_t>(s) & 0xFF);
    f += static_cast<char>(static_cast<std::uint16_t>(s) >> 8);
  }
  f.append(extra_bytes, '\x7f');
  return f;
}

TEST(PackedSound, ComesBackByteForByte) {
  std::vector<std::int16_t> ramp;
  // The remainder keeps the sign of i, so the values jump near both ends: -32822 gives -54, and
  // the next step, -32725, stays as it is.
  for (int i = -40000; i < 40000; i += 97) ramp.push_back(static_cast<std::int16_t>(i % 32768));
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"nothing at all", ""},
      {"a header cut short", file_of({}).substr(0, 20)},
      {"a header alone", file_of({})},
      {"one sample", file_of({-7})},
      {"the extremes, side by side", file_of({32767, -32768, 32767, -32768, 0, -1, 1})},
      {"a ramp through both ends", file_of(ramp)},
      {"an odd byte after the samples", file_of({5, 6, 7}, 1)},
  };
  for (const auto& c : cases) {
    const std::string packed = pack_sound_file(c.file);
    // Packing only rearranges, so the size must hold even for input too short to have a full
    // header.
    EXPECT_EQ(packed.size(), c.file.size()) << c.what;
    EXPECT_EQ(unpack_sound_file(packed), c.file) << c.what;
  }
}

TEST(PackedSound, KeepsTheHeaderAndStoresTheChanges) {
  // Samples 10, 13, 9: changes 10, 3, -4; low bytes, then high bytes.
  const std::string packed = pack_sound_file(file_of({10, 13, 9}));
  EXPECT_EQ(packed.substr(0, kPackedHeader), file_of({}));
  // The change -4 is 0xFFFC, hence fc among the low bytes and ff among the high. The length 6 is
  // given because the zero bytes would otherwise end the string early.
  EXPECT_EQ(packed.substr(kPackedHeader), std::string("\x0a\x03\xfc\x00\x00\xff", 6));
}

}  // namespace
}  // namespace mv::sound
