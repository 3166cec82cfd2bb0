// SPDX-License-Identifier: GPL-3.0-or-later
// Sprite sizes from the embedded SVG files.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "assets/embedded.h"
#include "runtime/ini.h"

namespace mv::assets {
namespace {

// The value of attribute `name` on the root tag, if any.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
  size_t pos = 0;
  while ((pos = tag.find(name, pos)) != std::string_view::npos) {
    // The name must start a word: in stroke-width="2" the match for width follows a '-', so it is
    // passed over and the search goes on.
    const bool word_start = pos == 0 || tag[pos - 1] == ' ' || tag[pos - 1] == '\n' || tag[pos - 1] == '\t' ||
                            tag[pos - 1] == '\r';
    size_t p = pos + name.size();
    while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t' || tag[p] == '\n' || tag[p] == '\r')) ++p;
    if (word_start && p < tag.size() && tag[p] == '=') {
      ++p;
      while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t' || tag[p] == '\n' || tag[p] == '\r')) ++p;
      if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
        const char q = tag[p];
        const size_t end = tag.find(q, p + 1);
        // An unclosed quote ends the whole search. Otherwise the result is a view into the tag,
        // valid only as long as the SVG text it was cut from.
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(p + 1, end - p - 1);
      }
    }
    pos += name.size();
  }
  return std::nullopt;
}

// Accepts a finite number with nothing after it but an optional "px": "64" and "64px" both give
// 64, while "64em" and "50%" give nothing.
std::optional<double> number(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  double v = 0;
  auto [ptr, ec] = real_from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
  const std::string_view rest(ptr, static_cast<size_t>(s.data() + s.size() - ptr));
  if (!rest.empty() && rest != "px") return std::nullopt;
  return v;
}

// The contact outlines of data-shape: one a frame, parted by ';', each of 'x,y' points
// parted by spaces. Null when the text is not such a list.
std::optional<std::vector<std::vector<Point>>> outlines(std::string_view s) {
  // The first frame exists from the start and each ';' opens another, so n separators make n + 1
  // outlines.
  std::vector<std::vector<Point>> frames(1);
  while (!s.empty()) {
    const char c = s.front();
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      s.remove_prefix(1);
    } else if (c == ';') {
      frames.emplace_back();
      s.remove_prefix(1);
    } else {
      // A pair runs to the next blank or ';', or to the end of the text when find_first_of returns
      // npos. In "3,4;5,6" it takes "3,4" and leaves the ';' for the next pass to open a frame.
      const size_t end = std::min(s.find_first_of(" \n\t\r;"), s.size());
      const std::string_view pair = s.substr(0, end);
      const size_t comma = pair.find(',');
      if (comma == std::string_view::npos) return std::nullopt;
      const auto x = number(pair.substr(0, comma));
      const auto y = number(pair.substr(comma + 1));
      if (!x || !y) return std::nullopt;
      frames.back().push_back({*x, *y});
      s.remove_prefix(end);
    }
  }
  // Fewer than three points enclose no area. This also refuses an empty text and a trailing ';',
  // both of which leave a frame without points.
  for (const auto& f : frames)
    if (f.size() < 3) return std::nullopt;
  return frames;
}

}  // namespace

std::optional<SpriteInfo> read_sprite_info(std::string_view svg) {
  size_t start = svg.find("<svg");
  if (start == std::string_view::npos) return std::nullopt;
  const size_t end = svg.find('>', start);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view tag = svg.substr(start + 4, end - start - 4);
  const auto w = attribute(tag, "width");
  const auto h = attribute(tag, "height");
  if (!w || !h) return std::nullopt;
  const auto wv = number(*w);
  const auto hv = number(*h);
  if (!wv || !hv || *wv <= 0 || *hv <= 0) return std::nullopt;
  SpriteInfo info;
  info.frames = 1;
  if (auto f = attribute(tag, "data-frames")) {
    const auto fv = number(*f);
    // A fractional or zero count is refused before the cast, as the width is divided by it below.
    if (!fv || *fv < 1 || *fv != std::floor(*fv)) return std::nullopt;
    info.frames = static_cast<int>(*fv);
  }
  // The frames lie side by side in one sheet: width 128 with data-frames 4 gives frames 32 wide.
  // Width and default origin are therefore per frame, here with origin_x at 16.
  info.width = *wv / info.frames;
  info.height = *hv;
  info.origin_x = info.width / 2;
  info.origin_y = info.height / 2;
  if (auto o = attribute(tag, "data-origin")) {
    const size_t sp = o->find(' ');
    if (sp == std::string_view::npos) return std::nullopt;
    const auto ox = number(o->substr(0, sp));
    const auto oy = number(o->substr(sp + 1));
    if (!ox || !oy) return std::nullopt;
    info.origin_x = *ox;
    info.origin_y = *oy;
  }
  // The outline is parsed only to validate it and then dropped; read_sprite_outline parses it
  // again. One outline, or exactly one per frame, is accepted.
  if (auto o = attribute(tag, "data-shape")) {
    const auto frames = outlines(*o);
    if (!frames || (frames->size() != 1 && static_cast<int>(frames->size()) != info.frames))
      return std::nullopt;
  }
  info.known = true;
  return info;
}

const EmbeddedFile* find_sprite_file(std::string_view name) {
  for (const auto& f : sprite_files())
    if (name == f.name) return &f;
  return nullptr;
}

SpriteOutline read_sprite_outline(std::string_view svg) {
  const size_t start = svg.find("<svg");
  // When there is no "<svg", start is npos and is passed on as end, so one test covers both a
  // missing tag and an unclosed one.
  const size_t end = start == std::string_view::npos ? start : svg.find('>', start);
  if (end == std::string_view::npos) return SpriteOutline{};
  const auto o = attribute(svg.substr(start + 4, end - start - 4), "data-shape");
  auto frames = o ? outlines(*o) : std::nullopt;
  return SpriteOutline{frames ? std::move(*frames) : std::vector<std::vector<Point>>{}};
}

// Sizes and outlines come from the embedded text, not from sprite_svg, so a data folder's copy
// does not alter the book. A sprite whose root tag cannot be read is left out.
void load_sprite_book(SpriteBook& book) {
  for (const auto& f : sprite_files()) {
    const std::string_view svg(f.data, f.size);
    if (auto info = read_sprite_info(svg)) {
      book.add(SpriteRef(f.name), *info);
      book.set_outline(SpriteRef(f.name), read_sprite_outline(svg));
    }
  }
}

}  // namespace mv::assets
