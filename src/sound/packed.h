// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sound files packed for shipping, where sounds come made ahead (the browser's
// radio calls): each sample stored as its change from the one before, the low bytes of
// every change first and then the high bytes. Nothing is lost, and the general-purpose
// compression a download goes through shrinks speech by nearly a third more than the
// plain samples.
#pragma once

#include <string>
#include <string_view>

namespace mv::sound {

// The sound cache's files begin with a header of this many bytes, kept as it is.
inline constexpr std::size_t kPackedHeader = 32;

// A cache file packed; a file shorter than its header, or of an odd number of sample
// bytes, is kept as it is past the header's last whole sample.
std::string pack_sound_file(std::string_view file);
// The cache file again, byte for byte.
std::string unpack_sound_file(std::string_view packed);

}  // namespace mv::sound
