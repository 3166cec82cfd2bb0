// SPDX-License-Identifier: GPL-3.0-or-later
// Key names as the input script and the report write them.
#include "runtime/types.h"

#include <array>
#include <string>

namespace mv {
namespace {

const std::array<std::string, kKeyCount>& names() {
  static const std::array<std::string, kKeyCount> n = [] {
    std::array<std::string, kKeyCount> a;
    a[0] = "None";
    for (int i = 0; i < 26; ++i)
      a[static_cast<size_t>(static_cast<int>(Key::A) + i)] = std::string(1, static_cast<char>('A' + i));
    for (int i = 0; i < 10; ++i)
      a[static_cast<size_t>(static_cast<int>(Key::Num0) + i)] = std::string(1, static_cast<char>('0' + i));
    a[static_cast<size_t>(Key::Space)] = "Space";
    // Appended rather than "F" + to_string: GCC 12 at -O3 sees a false overlap in the
    // latter (-Wrestrict).
    for (int i = 0; i < 12; ++i)
      a[static_cast<size_t>(static_cast<int>(Key::F1) + i)] = std::string("F").append(std::to_string(i + 1));
    a[static_cast<size_t>(Key::PageUp)] = "PageUp";
    a[static_cast<size_t>(Key::Backspace)] = "Backspace";
    a[static_cast<size_t>(Key::Escape)] = "Escape";
    a[static_cast<size_t>(Key::Enter)] = "Enter";
    return a;
  }();
  return n;
}

}  // namespace

std::string_view key_name(Key k) {
  const auto i = static_cast<size_t>(k);
  return i < names().size() ? std::string_view(names()[i]) : std::string_view("None");
}

std::optional<Key> key_from_name(std::string_view name) {
  for (int i = 1; i < kKeyCount; ++i)
    if (names()[static_cast<size_t>(i)] == name) return static_cast<Key>(i);
  return std::nullopt;
}

Key digit_key(int d) {
  if (d < 0 || d > 9) return Key::None;
  return static_cast<Key>(static_cast<int>(Key::Num0) + d);
}

}  // namespace mv
