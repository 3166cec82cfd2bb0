// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts and glyphs.
#include "platform/sdl_text.h"

// A browser has no fontconfig: the page carries the fonts where the fallbacks below look.
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <iostream>

namespace mv::platform {

// Turns text into pictures on the texture pages and measures it. The constructor finds two font
// files once per run; face() opens one at a pixel size on first use, and glyph() renders a
// character on first use and keeps its place and advance in that face. line_width() decodes UTF-8
// with next_codepoint() and adds up kerning and advances, so measuring a line also renders its new
// glyphs. Cached glyphs point into the shared atlas, so forget_glyphs() must follow any clearing
// of the pages.
std::string find_font_file([[maybe_unused]] const char* pattern) {
  std::string file;
#ifndef __EMSCRIPTEN__
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!pat) return file;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    FcChar8* f = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f)
      file = reinterpret_cast<const char*>(f);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
#endif
  return file;
}

// The lead byte gives the number of continuation bytes and the top bits; each continuation byte
// adds six more. E2 82 AC starts as 2, becomes 0x82, then 0x20AC. `i` must be below s.size() on
// entry, and it moves by at least one byte, so a loop over a string ends.
std::uint32_t next_codepoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  int extra = 0;
  std::uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2, cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3, cp = c & 0x07;
  } else {
    ++i;
    return '?';
  }
  // `i + extra` is the index of the character's last byte. E2 82 at the end of a string gives one
  // '?' for both bytes.
  if (i + static_cast<std::size_t>(extra) >= s.size()) {  // cut short
    i = s.size();
    return '?';
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + static_cast<std::size_t>(k));
    if ((b & 0xC0) != 0x80) {
      // The offending byte is not consumed, since it may start the next character: C3 41 reads as
      // '?' and then 'A'.
      i += static_cast<std::size_t>(k);
      return '?';
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

Fonts::Fonts(Atlas& atlas) : atlas_(atlas) {
  ttf_ = TTF_Init() == 0;
  // Looked up once a run; fontconfig is then let go of, it is not needed again.
  static const std::array<std::string, 2> files = [] {
    const char* patterns[2] = {"DejaVu Sans:bold", "DejaVu Sans"};
    const char* fallbacks[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    std::array<std::string, 2> f;
    for (int i = 0; i < 2; ++i) {
      f[static_cast<size_t>(i)] = find_font_file(patterns[i]);
      std::error_code ec;
      if (f[static_cast<size_t>(i)].empty() && std::filesystem::exists(fallbacks[i], ec))
        f[static_cast<size_t>(i)] = fallbacks[i];
    }
#ifndef __EMSCRIPTEN__
    // The paths were copied into std::string, so they outlive fontconfig's own memory.
    FcFini();
#endif
    return f;
  }();
  files_[0] = files[0];
  files_[1] = files[1];
  if (!ttf_ || !ok()) {
    std::cerr
        << "marovant: no font found for the game's text (install fonts-dejavu-core); text is not drawn\n";
    // Both names are emptied even if only one is missing, or if SDL_ttf failed to start, so that
    // ok() is false and face() returns null from then on.
    files_[0].clear();
    files_[1].clear();
  }
}

Fonts::~Fonts() {
  // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  for (auto& [key, f] : faces_)
    if (f.font) TTF_CloseFont(f.font);
  faces_.clear();
  if (ttf_) TTF_Quit();
}

// Sizes are rounded before the lookup, so 13.6 and 14.2 share the face of 14 pixels, and 500 is
// drawn from the face of 160.
Fonts::Face* Fonts::face(Font f, double px) {
  if (!ok() || !std::isfinite(px)) return nullptr;
  const int size = std::clamp(static_cast<int>(std::lround(px)), 4, 160);
  const int which = f == Font::Font1 ? 0 : 1;
  auto key = std::make_pair(which, size);
  auto it = faces_.find(key);
  // A font that failed to open stays in the map with a null font, so it is not opened again at
  // every call.
  if (it != faces_.end()) return it->second.font ? &it->second : nullptr;
  // This closes every face, so a Face pointer or Glyph reference from an earlier call must not be
  // kept across a call to face().
  if (faces_.size() > 48) {  // a long zoom through many sizes: start again
    for (auto& [k, face] : faces_)
      if (face.font) TTF_CloseFont(face.font);
    faces_.clear();
  }
  Face face;
  face.px = size;
  face.font = TTF_OpenFont(files_[which].c_str(), size);
  if (face.font) {
    TTF_SetFontKerning(face.font, 1);
    face.line_skip = static_cast<float>(TTF_FontLineSkip(face.font));
  }
  auto& slot = faces_[key] = std::move(face);
  return slot.font ? &slot : nullptr;
}

// A character the font lacks is drawn as '?' but stored under its own code, so the next lookup
// finds it at once.
const Fonts::Glyph& Fonts::glyph(Face& face, std::uint32_t cp) {
  auto it = face.glyphs.find(cp);
  if (it != face.glyphs.end()) return it->second;
  const std::uint32_t asked = cp;
  Glyph g;
  if (!TTF_GlyphIsProvided32(face.font, cp)) cp = '?';
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(face.font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0)
    g.advance = static_cast<float>(advance);
  if (cp != ' ' && cp != '\t') {
    const SDL_Color white{255, 255, 255, 255};
    if (SDL_Surface* s = TTF_RenderGlyph32_Blended(face.font, cp, white)) {
      // Crop the picture to its inked part.
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(s);
      if (argb) {
        // The box starts inside out, with x2 = -1, so a picture without ink fails the x2 >= x1
        // test below and keeps an empty region.
        int x1 = argb->w, y1 = argb->h, x2 = -1, y2 = -1;
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y) {
          const auto* row =
              reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
          for (int x = 0; x < argb->w; ++x)
            if (row[x] >> 24) {
              x1 = std::min(x1, x), x2 = std::max(x2, x);
              y1 = std::min(y1, y), y2 = std::max(y2, y);
            }
        }
        SDL_UnlockSurface(argb);
        if (x2 >= x1) {
          // Both edges are inked pixels, hence the + 1: ink from column 2 to column 5 is 4 wide.
          SDL_Rect ink{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
          g.region = atlas_.add(argb, &ink, true);
          // The rendered picture starts at the glyph's left bearing when that is negative.
          g.dx = static_cast<float>(x1 + std::min(0, minx));
          g.dy = static_cast<float>(y1);
        }
        SDL_FreeSurface(argb);
      }
    }
  }
  return face.glyphs[asked] = g;
}

float Fonts::kerning(Face& face, std::uint32_t prev, std::uint32_t cp) {
  // A previous character of 0 marks the start of a line, where there is no pair to kern.
  if (!prev) return 0;
  return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face.font, prev, cp));
}

float Fonts::line_width(Face& face, std::string_view line) {
  float w = 0;
  std::uint32_t prev = 0;
  for (std::size_t i = 0; i < line.size();) {
    const std::uint32_t cp = next_codepoint(line, i);
    w += kerning(face, prev, cp) + glyph(face, cp).advance;
    prev = cp;
  }
  return w;
}

void Fonts::forget_glyphs() {
  // The fonts stay open; only the pictures go, and glyph() renders them again when next asked.
  for (auto& [key, f] : faces_) f.glyphs.clear();
}

}  // namespace mv::platform
