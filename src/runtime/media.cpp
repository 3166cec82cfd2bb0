// SPDX-License-Identifier: GPL-3.0-or-later
// The sprite and sound books.
#include "runtime/media.h"

#include <algorithm>
#include <cmath>

namespace mv {

// Works out ring geometry and default text sizes, and stores sprite sizes and sound lengths in
// vectors indexed by name id. The books' add() grows the vector and overwrites an earlier entry.
// Lookups of a name never added give a fallback, so callers need no check first.
Point ring_corner(int k, int n, int sectors, double inner, double outer) {
  // Two sectors would make the half step 90 degrees, where the cosine below vanishes; three make
  // it 60, putting outer corners at twice `outer`.
  const double kStep = 2 * kPi / std::max(3, sectors);
  const double a = (k + (n == 1 || n == 2 ? 1 : 0)) * kStep;
  // The outer edge runs along tangents of the outer circle, the inner along chords of
  // the inner one.
  const double r = n < 2 ? inner : outer / std::cos(kStep / 2);
  return {r * std::cos(a), r * std::sin(a)};
}

double Renderer::text_width(Font f, std::string_view s, double scale) const {
  size_t longest = 0, cur = 0;
  for (char c : s) {
    if (c == '\n') {
      longest = std::max(longest, cur);
      // Bytes of the form 10xxxxxx continue a UTF-8 character, so a two-byte letter counts once.
      cur = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++cur;
    }
  }
  // The last line has no newline to close it: "ab\nabcd" gives 4, or 32 units in Font1 at scale 1.
  longest = std::max(longest, cur);
  return static_cast<double>(longest) * (f == Font::Font1 ? 8.0 : 6.6) * scale;
}

double Renderer::text_height(Font f, std::string_view s, double scale) const {
  // An empty text still counts as one line.
  const double lines = 1.0 + static_cast<double>(std::count(s.begin(), s.end(), '\n'));
  return lines * (f == Font::Font1 ? 17.0 : 15.0) * scale;
}

void SpriteBook::add(SpriteRef s, SpriteInfo info) {
  if (!s) return;
  if (info_.size() <= s.id()) info_.resize(s.id() + 1u);
  info.known = true;
  if (info.frames < 1) info.frames = 1;
  info_[s.id()] = info;
}

const SpriteInfo& SpriteBook::get(SpriteRef s) const {
  static const SpriteInfo none;
  return s.id() < info_.size() ? info_[s.id()] : none;
}

std::vector<SpriteRef> SpriteBook::all() const {
  std::vector<SpriteRef> out;
  for (std::uint16_t i = 1; i < info_.size(); ++i)
    if (info_[i].known) out.push_back(SpriteRef::from_id(i));
  return out;
}

SpriteBook& SpriteBook::game() {
  static SpriteBook book;
  return book;
}

void SoundBook::add(SoundRef s, int frames) {
  if (!s) return;
  if (frames_.size() <= s.id()) frames_.resize(s.id() + 1u, 0);
  // At least 1, because 0 marks a slot as not listed.
  frames_[s.id()] = frames < 1 ? 1 : frames;
}

int SoundBook::frames(SoundRef s) const {
  return s.id() < frames_.size() && frames_[s.id()] > 0 ? frames_[s.id()] : 60;
}

bool SoundBook::has(SoundRef s) const { return s.id() < frames_.size() && frames_[s.id()] > 0; }

std::vector<SoundRef> SoundBook::all() const {
  std::vector<SoundRef> out;
  for (std::uint16_t i = 1; i < frames_.size(); ++i)
    if (frames_[i] > 0) out.push_back(SoundRef::from_id(i));
  return out;
}

SoundBook& SoundBook::game() {
  static SoundBook book;
  return book;
}

}  // namespace mv
