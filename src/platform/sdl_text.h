// SPDX-License-Identifier: GPL-3.0-or-later
// The game's two fonts, found through fontconfig and rendered with SDL_ttf at the
// pixel size they are drawn at, glyph by glyph into the texture pages, so that text
// stays sharp at any window size and drawing it every frame costs little.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/sdl_atlas.h"
#include "runtime/media.h"

namespace mv::platform {

// Font1 is bold, Font2 regular; sizes in pixels at GUI scale 1.
inline constexpr double kFont1Size = 14;
inline constexpr double kFont2Size = 12;
inline double font_base_size(Font f) { return f == Font::Font1 ? kFont1Size : kFont2Size; }

// The file of the best installed match of a fontconfig pattern ("DejaVu Sans:bold");
// empty when nothing matches.
std::string find_font_file(const char* pattern);

// Decodes one UTF-8 character at `i` and moves past it; a bad byte reads as '?'.
std::uint32_t next_codepoint(std::string_view s, std::size_t& i);

class Fonts {
 public:
  explicit Fonts(Atlas& atlas);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Whether both fonts were found; without them no text is drawn.
  bool ok() const { return !files_[0].empty() && !files_[1].empty(); }

  struct Glyph {
    AtlasRegion region;    // empty for a blank glyph (a space)
    float dx = 0, dy = 0;  // the picture's corner from the pen and the line's top
    float advance = 0;
  };
  struct Face {
    TTF_Font* font = nullptr;
    int px = 0;
    float line_skip = 0;
    std::unordered_map<std::uint32_t, Glyph> glyphs;
  };
  // The font at a pixel size (rounded, within 4..160); null when the font is missing.
  Face* face(Font f, double px);
  const Glyph& glyph(Face& face, std::uint32_t cp);
  // Pen advance between two characters (kerning included), pixels.
  float kerning(Face& face, std::uint32_t prev, std::uint32_t cp);
  // Width of one line of text (no "\n" in it), pixels.
  float line_width(Face& face, std::string_view line);
  // Forgets every glyph (the texture pages were cleared).
  void forget_glyphs();

 private:
  Atlas& atlas_;
  std::string files_[2];
  std::map<std::pair<int, int>, Face> faces_;  // (font, px)
  bool ttf_ = false;
};

}  // namespace mv::platform
