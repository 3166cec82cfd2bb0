// SPDX-License-Identifier: GPL-3.0-or-later
// Sprite contact sheet: rasterises every assets/sprites/*.svg the way the game does
// (SDL_image's IMG_LoadSizedSVG_RW, i.e. nanosvg) at a chosen scale and writes one PNG
// with each sprite's frames on a checkerboard, one sprite per row, so the art can be
// looked at. Each row is headed by its number and the sprite's name in a small pixel
// font; the same row order is printed to stdout with size, frames and origin.
//
// Build (by hand, not part of the game's build):
//   g++ -std=c++20 -O2 tools/spritesheet/spritesheet.cpp $(sdl2-config --cflags --libs) -lSDL2_image -o
//   /tmp/spritesheet
// Run from the repository root:
//   /tmp/spritesheet [--scale S] [--out FILE.png] [--dir DIR] [--max-width PX]
//                    [--only NAME[,NAME...]] [--no-origin] [--bg checker|sea|dark|light]
//                    [--strips DIR]
// --strips also writes each sprite's rasterised strip, with its transparency, as
// DIR/NAME.png (for laying sprites over one another when judging a screen).
//
// Checks, each of which makes the tool exit 1 and name the file:
//   - the root <svg> tag lacks integer width/height, or width is not a multiple of
//     data-frames, or data-origin is not two plain numbers;
//   - the file uses something nanosvg does not draw (<text>, filters, <mask>, <clipPath>,
//     <pattern>, <use>, <image>, <style>), or a comment holds '<' or '>' (nanosvg's
//     small XML reader would end the comment early), or a gradient in objectBoundingBox
//     units gives a coordinate as a plain non-zero number (nanosvg then draws its last
//     stop flat; percentages work);
//   - IMG_LoadSizedSVG_RW returns null.
// Every file is still tried, so one run lists every failure.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---- root tag reading (the same rules as the game's src/assets/sprites.cpp) ----------

std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
  size_t pos = 0;
  while ((pos = tag.find(name, pos)) != std::string_view::npos) {
    const bool word_start = pos == 0 || std::isspace(static_cast<unsigned char>(tag[pos - 1]));
    size_t p = pos + name.size();
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    if (word_start && p < tag.size() && tag[p] == '=') {
      ++p;
      while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
      if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
        const char q = tag[p];
        const size_t end = tag.find(q, p + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return std::string(tag.substr(p + 1, end - p - 1));
      }
    }
    pos += name.size();
  }
  return std::nullopt;
}

std::optional<double> number(const std::string& s) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str()) return std::nullopt;
  std::string rest(end);
  if (!rest.empty() && rest != "px") return std::nullopt;
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

struct Sprite {
  std::string name, path, text;
  int width = 0, height = 0, frames = 1;  // whole strip at scale 1
  double ox = 0, oy = 0;                  // origin within a frame
  bool origin_given = false;
  SDL_Surface* image = nullptr;  // rasterised strip
};

// Reads the root tag; returns an error text or "" when fine.
std::string read_root(Sprite& s) {
  const size_t start = s.text.find("<svg");
  if (start == std::string::npos) return "no <svg root element";
  const size_t end = s.text.find('>', start);
  if (end == std::string::npos) return "root tag not closed";
  const std::string_view tag = std::string_view(s.text).substr(start + 4, end - start - 4);
  const auto w = attribute(tag, "width"), h = attribute(tag, "height");
  if (!w || !h) return "root tag lacks width or height";
  const auto wv = number(*w), hv = number(*h);
  if (!wv || !hv || *wv <= 0 || *hv <= 0) return "width/height not positive plain numbers";
  if (*wv != std::floor(*wv) || *hv != std::floor(*hv)) return "width/height not integers";
  s.width = static_cast<int>(*wv);
  s.height = static_cast<int>(*hv);
  if (auto f = attribute(tag, "data-frames")) {
    const auto fv = number(*f);
    if (!fv || *fv < 1 || *fv != std::floor(*fv)) return "data-frames not a positive integer";
    s.frames = static_cast<int>(*fv);
  }
  if (s.width % s.frames != 0)
    return "width " + std::to_string(s.width) + " not divisible by " + std::to_string(s.frames) + " frames";
  s.ox = s.width / s.frames / 2.0;
  s.oy = s.height / 2.0;
  if (auto o = attribute(tag, "data-origin")) {
    std::istringstream in(*o);
    std::string a, b, extra;
    in >> a >> b;
    const auto ax = a.empty() ? std::nullopt : number(a);
    const auto by = b.empty() ? std::nullopt : number(b);
    if (!ax || !by || (in >> extra)) return "data-origin not two plain numbers";
    s.ox = *ax;
    s.oy = *by;
    s.origin_given = true;
  }
  if (auto vb = attribute(tag, "viewBox")) {
    std::istringstream in(*vb);
    double x = -1, y = -1, vw = -1, vh = -1;
    in >> x >> y >> vw >> vh;
    if (x != 0 || y != 0 || vw != s.width || vh != s.height)
      return "viewBox is not \"0 0 " + std::to_string(s.width) + " " + std::to_string(s.height) + "\"";
  } else {
    return "root tag lacks viewBox";
  }
  return "";
}

// Things nanosvg does not draw, and comments its reader would cut short.
std::string lint(const Sprite& s) {
  static const char* banned[] = {
      "<text",    "<filter", "filter=", "<mask",  "mask=",          "<clipPath", "clip-path",
      "<pattern", "<use",    "<image",  "<style", "<foreignObject", "class="};
  for (const char* b : banned)
    if (s.text.find(b) != std::string::npos) return std::string("uses unsupported '") + b + "'";
  size_t p = 0;
  while ((p = s.text.find("<!--", p)) != std::string::npos) {
    const size_t e = s.text.find("-->", p + 4);
    if (e == std::string::npos) return "unterminated comment";
    const std::string_view body = std::string_view(s.text).substr(p + 4, e - p - 4);
    if (body.find_first_of("<>") != std::string_view::npos)
      return "a comment holds '<' or '>' (nanosvg would end it early)";
    p = e + 3;
  }
  // nanosvg reads a plain number in a gradient of objectBoundingBox units (the default)
  // as user units, so x2="1" draws the last stop flat: there, use percentages.
  for (const char* kind : {"<linearGradient", "<radialGradient"}) {
    p = 0;
    while ((p = s.text.find(kind, p)) != std::string::npos) {
      const size_t e = s.text.find('>', p);
      if (e == std::string::npos) return "unterminated gradient tag";
      const std::string_view tag = std::string_view(s.text).substr(p, e - p);
      p = e;
      if (tag.find("userSpaceOnUse") != std::string_view::npos) continue;
      for (const char* a : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}) {
        const auto v = attribute(tag, a);
        if (!v || v->empty() || v->back() == '%') continue;
        const auto n = number(*v);
        if (!n || *n != 0)
          return std::string("gradient ") + a + "=\"" + *v +
                 "\" in objectBoundingBox units: write it as a percentage";
      }
    }
  }
  return "";
}

// ---- drawing on the sheet -------------------------------------------------------------

struct Canvas {
  int w, h;
  std::vector<Uint32> px;  // 0xAARRGGBB, opaque
  Canvas(int w_, int h_, Uint32 c) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, c) {}
  void put(int x, int y, Uint32 c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
  }
  void fill(int x0, int y0, int ww, int hh, Uint32 c) {
    for (int y = y0; y < y0 + hh; ++y)
      for (int x = x0; x < x0 + ww; ++x) put(x, y, c);
  }
  void frame_rect(int x0, int y0, int ww, int hh, Uint32 c) {
    for (int x = x0 - 1; x <= x0 + ww; ++x) put(x, y0 - 1, c), put(x, y0 + hh, c);
    for (int y = y0 - 1; y <= y0 + hh; ++y) put(x0 - 1, y, c), put(x0 + ww, y, c);
  }
  // Source-over blend of a straight-alpha RGBA pixel.
  void blend(int x, int y, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a == 0) return;
    Uint32& d = px[static_cast<size_t>(y) * w + x];
    const int dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
    const int nr = (r * a + dr * (255 - a)) / 255, ng = (g * a + dg * (255 - a)) / 255,
              nb = (b * a + db * (255 - a)) / 255;
    d = 0xFF000000u | (Uint32(nr) << 16) | (Uint32(ng) << 8) | Uint32(nb);
  }
};

// A 3 x 5 pixel font for the row headings: digits, capitals, a few signs.
const char* glyph(char c) {
  switch (c) {
    case '0':
      return "111101101101111";
    case '1':
      return "010110010010111";
    case '2':
      return "111001111100111";
    case '3':
      return "111001111001111";
    case '4':
      return "101101111001001";
    case '5':
      return "111100111001111";
    case '6':
      return "111100111101111";
    case '7':
      return "111001010010010";
    case '8':
      return "111101111101111";
    case '9':
      return "111101111001111";
    case 'A':
      return "010101111101101";
    case 'B':
      return "110101110101110";
    case 'C':
      return "011100100100011";
    case 'D':
      return "110101101101110";
    case 'E':
      return "111100110100111";
    case 'F':
      return "111100110100100";
    case 'G':
      return "011100101101011";
    case 'H':
      return "101101111101101";
    case 'I':
      return "111010010010111";
    case 'J':
      return "001001001101010";
    case 'K':
      return "101101110101101";
    case 'L':
      return "100100100100111";
    case 'M':
      return "101111111101101";
    case 'N':
      return "110101101101101";
    case 'O':
      return "010101101101010";
    case 'P':
      return "110101110100100";
    case 'Q':
      return "010101101110011";
    case 'R':
      return "110101110101101";
    case 'S':
      return "011100010001110";
    case 'T':
      return "111010010010010";
    case 'U':
      return "101101101101111";
    case 'V':
      return "101101101101010";
    case 'W':
      return "101101111111101";
    case 'X':
      return "101101010101101";
    case 'Y':
      return "101101010010010";
    case 'Z':
      return "111001010100111";
    case '_':
      return "000000000000111";
    case '-':
      return "000000111000000";
    case '.':
      return "000000000000010";
    case 'x':
      return "000101010101000";
    case ':':
      return "000010000010000";
    default:
      return "000000000000000";
  }
}

// Returns the width drawn.
int draw_text(Canvas& cv, int x, int y, const std::string& s, Uint32 c, int px = 2) {
  int cx = x;
  for (char ch : s) {
    const char u = (ch >= 'a' && ch <= 'z' && ch != 'x') ? char(ch - 32) : ch;
    const char* g = glyph(u);
    if (ch != ' ')
      for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 3; ++k)
          if (g[r * 3 + k] == '1') cv.fill(cx + k * px, y + r * px, px, px, c);
    cx += 4 * px;
  }
  return cx - x;
}

void usage() {
  std::fprintf(stderr,
               "usage: spritesheet [--scale S] [--out FILE.png] [--dir DIR] [--max-width PX]\n"
               "                   [--only NAME[,NAME...]] [--no-origin] [--bg checker|sea|dark|light]\n");
}

}  // namespace

int main(int argc, char** argv) {
  double scale = 1.0;
  std::string out = "spritesheet.png", dir = "assets/sprites", bg = "checker", strips;
  int max_width = 1700;
  bool show_origin = true;
  std::vector<std::string> only;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--scale")
      scale = std::atof(next().c_str());
    else if (a == "--out")
      out = next();
    else if (a == "--dir")
      dir = next();
    else if (a == "--max-width")
      max_width = std::atoi(next().c_str());
    else if (a == "--no-origin")
      show_origin = false;
    else if (a == "--bg")
      bg = next();
    else if (a == "--strips")
      strips = next();
    else if (a == "--only") {
      std::stringstream ss(next());
      std::string n;
      while (std::getline(ss, n, ','))
        if (!n.empty()) only.push_back(n);
    } else if (a == "-h" || a == "--help") {
      usage();
      return 0;
    } else {
      usage();
      return 2;
    }
  }
  if (!(scale > 0) || max_width < 64) {
    usage();
    return 2;
  }

  std::vector<Sprite> sprites;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (!e.is_regular_file() || e.path().extension() != ".svg") continue;
    Sprite s;
    s.name = e.path().stem().string();
    s.path = e.path().string();
    if (!only.empty() && std::find(only.begin(), only.end(), s.name) == only.end()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    s.text = ss.str();
    sprites.push_back(std::move(s));
  }
  if (ec) {
    std::fprintf(stderr, "spritesheet: cannot read %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  std::sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) { return a.name < b.name; });
  if (sprites.empty()) {
    std::fprintf(stderr, "spritesheet: no .svg files in %s\n", dir.c_str());
    return 1;
  }

  // Load and check every file.
  std::vector<std::string> failures;
  for (auto& s : sprites) {
    std::string err = read_root(s);
    if (err.empty()) err = lint(s);
    if (err.empty()) {
      SDL_RWops* rw = SDL_RWFromConstMem(s.text.data(), static_cast<int>(s.text.size()));
      const int w = std::max(1, static_cast<int>(std::lround(s.width * scale)));
      const int h = std::max(1, static_cast<int>(std::lround(s.height * scale)));
      SDL_Surface* img = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
      if (rw) SDL_RWclose(rw);
      if (!img)
        err = std::string("IMG_LoadSizedSVG_RW returned null: ") + IMG_GetError();
      else {
        s.image = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(img);
        if (!s.image)
          err = "cannot convert the rasterised surface";
        else if (!strips.empty()) {
          fs::create_directories(strips, ec);
          const std::string png = (fs::path(strips) / (s.name + ".png")).string();
          if (IMG_SavePNG(s.image, png.c_str()) != 0) err = "cannot write " + png;
        }
      }
    }
    if (!err.empty()) failures.push_back(s.path + ": " + err);
  }

  // Layout: per sprite a heading line, then its frames left to right, wrapping at
  // max_width; frames 8 px apart.
  const int pad = 8, head = 18;
  const Uint32 sheet_bg = 0xFF202428, text_c = 0xFFE8E8E8, dim_c = 0xFF9AA4AA;
  struct Place {
    int x, y;
  };
  std::vector<std::vector<Place>> places(sprites.size());
  int y = pad, sheet_w = 0;
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Sprite& s = sprites[i];
    y += head;
    if (!s.image) {
      y += pad;
      continue;
    }
    const int fw = s.image->w / s.frames, fh = s.image->h;
    int x = pad, row_h = 0;
    for (int f = 0; f < s.frames; ++f) {
      if (x + fw > max_width && x > pad) {
        x = pad;
        y += row_h + pad + 10;
        row_h = 0;
      }
      places[i].push_back({x, y + 10});
      sheet_w = std::max(sheet_w, x + fw + pad);
      x += fw + pad;
      row_h = std::max(row_h, fh);
    }
    y += row_h + 10 + pad * 2;
  }
  sheet_w = std::max(sheet_w, 480);
  Canvas cv(sheet_w, y + pad, sheet_bg);

  std::printf("row  sprite                     strip WxH   frames  frame WxH  origin       (scale %g)\n",
              scale);
  y = pad;
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Sprite& s = sprites[i];
    char line[256];
    const int fw1 = s.frames ? s.width / s.frames : 0;
    std::snprintf(line, sizeof line, "%3zu  %-26s %5dx%-5d %6d  %4dx%-4d  %6.1f %-6.1f%s%s", i,
                  s.name.c_str(), s.width, s.height, s.frames, fw1, s.height, s.ox, s.oy,
                  s.origin_given ? "" : " (centre)", s.image ? "" : "  FAILED");
    std::puts(line);
    // Heading on the sheet: row number, name, frame size.
    std::string h1 = std::to_string(i) + " " + s.name;
    std::string h2 = std::to_string(fw1) + "x" + std::to_string(s.height) + " x" + std::to_string(s.frames);
    std::string name_up;
    for (char ch : h1) name_up += (ch >= 'a' && ch <= 'z') ? char(ch - 32) : ch;
    int hx = pad + draw_text(cv, pad, y + 2, name_up, s.image ? text_c : 0xFFFF5050);
    draw_text(cv, hx + 12, y + 2, h2, dim_c);
    y += head;
    if (!s.image) {
      y += pad;
      continue;
    }
    const int fw = s.image->w / s.frames, fh = s.image->h;
    int bottom = y;
    for (int f = 0; f < s.frames; ++f) {
      const Place p = places[i][f];
      // Background under the frame.
      for (int yy = 0; yy < fh; ++yy)
        for (int xx = 0; xx < fw; ++xx) {
          Uint32 c;
          if (bg == "sea")
            c = 0xFF0F4F5F;
          else if (bg == "dark")
            c = 0xFF101010;
          else if (bg == "light")
            c = 0xFFE0E0E0;
          else
            c = (((xx / 8) + (yy / 8)) & 1) ? 0xFF8C8C8C : 0xFF6A6A6A;
          cv.put(p.x + xx, p.y + yy, c);
        }
      const Uint8* src = static_cast<const Uint8*>(s.image->pixels);
      for (int yy = 0; yy < fh; ++yy)
        for (int xx = 0; xx < fw; ++xx) {
          const Uint8* q = src + yy * s.image->pitch + (f * fw + xx) * 4;
          cv.blend(p.x + xx, p.y + yy, q[0], q[1], q[2], q[3]);
        }
      cv.frame_rect(p.x, p.y, fw, fh, 0xFF3C4850);
      if (show_origin) {
        const int ox = p.x + static_cast<int>(std::lround(s.ox * scale));
        const int oy = p.y + static_cast<int>(std::lround(s.oy * scale));
        for (int d = -3; d <= 3; ++d) cv.put(ox + d, oy, 0xFFFF00FF), cv.put(ox, oy + d, 0xFFFF00FF);
      }
      draw_text(cv, p.x, p.y - 9, std::to_string(f), dim_c, 1);
      bottom = std::max(bottom, p.y + fh);
    }
    y = bottom + pad * 2;
  }

  SDL_Surface* sheet =
      SDL_CreateRGBSurfaceWithFormatFrom(cv.px.data(), cv.w, cv.h, 32, cv.w * 4, SDL_PIXELFORMAT_ARGB8888);
  int rc = 0;
  if (!sheet || IMG_SavePNG(sheet, out.c_str()) != 0) {
    std::fprintf(stderr, "spritesheet: cannot write %s: %s\n", out.c_str(), SDL_GetError());
    rc = 1;
  } else {
    std::printf("wrote %s (%dx%d), %zu sprites\n", out.c_str(), cv.w, cv.h, sprites.size());
  }
  if (sheet) SDL_FreeSurface(sheet);
  for (auto& s : sprites)
    if (s.image) SDL_FreeSurface(s.image);

  for (const auto& f : failures) std::fprintf(stderr, "spritesheet: FAILED %s\n", f.c_str());
  if (!failures.empty()) rc = 1;
  return rc;
}
