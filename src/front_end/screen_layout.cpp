// SPDX-License-Identifier: GPL-3.0-or-later
// Where the title, options, about and scenarios screens put their buttons and panels on
// windows of every shape.
#include "front_end/screen_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/names.h"
#include "runtime/sea.h"
#include "runtime/world.h"
#include "scenarios/scenarios.h"

namespace mv {
namespace {

const KindRef oScreenSea{"oScreenSea"};
const SpriteRef sSea{"sSea"};
const Field home_x{"home_x"};
const Field home_y{"home_y"};
const Field row{"row"};

// Room units between a column's buttons and round the panels' edges.
constexpr double kMargin = 8;
constexpr double kColumnGap = 16;
// The title's column of buttons, top to bottom, by their homes on the layout.
constexpr Point kTitleColumn[] = {{160, 192}, {320, 192}, {480, 192}, {640, 192}, {544, 384}, {704, 384}};
// The options' setting buttons, top to bottom in a column.
constexpr Point kSettingColumn[] = {{320, 208}, {320, 288}, {592, 208}, {592, 288}};
constexpr double kOptionsHalfW = 298, kOptionsHalfH = 128;
constexpr double kRowStep = 80;
// The page arrow's home, and its size on a large screen.
constexpr double kPageArrowScale = 0.6;
constexpr double kLogoHeight = 48;
// The scenario rows: their size on a large screen, and the panel they stand in.
constexpr double kScenarioRowHeight = 64 * 0.55, kScenarioRowGap = 5;
constexpr double kScenarioRowWidth = 128 * 1.5;
constexpr double kScenarioPanelTop = 97, kScenarioPanelBottom = 353, kScenarioHalfW = 320;
constexpr double kScenarioFirstRowY = 146;

bool screen_room(const World& w) {
  const std::string& r = w.room().name;
  return r == "rTitle" || r == "rOptions" || r == "rAbout" || r == "rScenarios";
}

void remember_home(Instance& b) {
  if (!b.has(home_x)) {
    b[home_x] = b.x;
    b[home_y] = b.y;
  }
}

void put(Instance& b, double x, double y) {
  b.x = x;
  b.y = y;
}

Instance* at_home_in(World& w, KindRef k, Point p) {
  for (Instance* b : w.all_of(k))
    if (at_home(*b, p.x, p.y)) return b;
  return nullptr;
}

void back_home(World& w) {
  for (KindRef k : {o128x64, oArrowDown, obj_QFN, oScenarioRow})
    for (Instance* b : w.all_of(k)) {
      remember_home(*b);
      put(*b, b->get(home_x), b->get(home_y));
    }
}

// A column of `n` buttons between `top` and `bottom`, as close as a row apart.
double column_step(double top, double bottom, int n) {
  return std::clamp((bottom - top) / n, 64.0 + kColumnGap / 2, kRowStep + 8);
}

void lay_out_title(World& w, const Rect& r) {
  const double a = title_scale(w);
  // The logo is a button too.
  if (Instance* logo = w.first(obj_QFN))
    logo->xscale = logo->yscale = std::max(1.0, finger_units(w) / kLogoHeight);
  if (Instance* t = w.first(oTitle)) {
    remember_home(*t);
    // The art is left where it is on a window lying down, unless it stood upright before.
    if (w.layout().portrait()) {
      t->xscale = t->yscale = a;
      put(*t, 400, r.y1 + kMargin + 225 * a);
    } else if (t->xscale != 1) {
      t->xscale = t->yscale = 1;
      put(*t, t->get(home_x), t->get(home_y));
    }
  }
  if (!w.layout().portrait()) return;
  const double top = r.y1 + kMargin + 450 * a, bottom = r.y2 - 48 - 2 * kMargin;
  const double step = column_step(top, bottom, 6);
  // Under the picture, the column no lower than the middle of the free sea.
  double y = std::min(top + kColumnGap + 32, (top + bottom) / 2 - step * 2.5);
  for (Point home : kTitleColumn) {
    if (Instance* b = at_home_in(w, o128x64, home)) put(*b, 400, y);
    y += step;
  }
  if (Instance* logo = w.first(obj_QFN)) put(*logo, 400, r.y2 - kLogoHeight * logo->yscale / 2 - kMargin);
}

void lay_out_options(World& w, const Rect& r) {
  if (Instance* arrow = w.first(oArrowDown)) {
    arrow->xscale = arrow->yscale = std::clamp(finger_units(w) / 64, kPageArrowScale, 1.0);
    // Grown for a finger, it no longer fits between the lower right setting and BACK:
    // it stands left of BACK instead.
    if (arrow->xscale > kPageArrowScale) put(*arrow, 704 - 64 - 32 * arrow->xscale - kMargin, 384);
  }
  if (!w.layout().portrait()) return;
  const Rect p = options_panel(w);
  double y = p.y1 + 40 + 32;
  for (Point home : kSettingColumn) {
    if (Instance* b = at_home_in(w, o128x64, home)) put(*b, p.x2 - kColumnGap - 64, y);
    y += kRowStep;
  }
  const double below = std::min(p.y2 + kColumnGap + 32, r.y2 - 32 - kMargin);
  for (Instance* b : w.all_of(o128x64))
    if (std::fabs(home_of(*b).x - 704) < 0.5) put(*b, p.x2 - 64, below);
  if (Instance* arrow = w.first(oArrowDown)) put(*arrow, p.x1 + 40, below);
}

double scenario_row_height(const World& w) { return std::max(kScenarioRowHeight, finger_units(w)); }

void lay_out_scenarios(World& w, const Rect& r) {
  const double h = scenario_row_height(w), step = h + kScenarioRowGap;
  const Rect p = scenarios_panel(w);
  const bool up = w.layout().portrait();
  const double first = up ? p.y1 + 34 + h / 2 : std::min(p.y1 + 34 + h / 2, kScenarioFirstRowY);
  const double width = up ? std::min(kScenarioRowWidth * 1.4, p.w() - 2 * kColumnGap) : kScenarioRowWidth;
  for (Instance* b : w.all_of(oScenarioRow)) {
    b->yscale = h / 64;
    b->xscale = width / 128;
    put(*b, up ? 400 : home_of(*b).x, first + step * b->get(row));
  }
  if (!up) return;
  const double below = std::min(p.y2 + kColumnGap + 32, r.y2 - 32 - kMargin);
  for (Instance* b : w.all_of(o128x64)) {
    if (at_home(*b, kPlayButtonX, kPlayButtonY))
      put(*b, 400 - 72, below);
    else if (std::fabs(home_of(*b).x - 704) < 0.5)
      put(*b, 400 + 72, below);
  }
}

// The about panel's text, as the panel draws it.
const char* const kAboutText =
    "ABOUT\n\nMarovant: a carrier battle in the Pacific, 1942.\n\n"
    "Design, code, art and sound by the Marovant developers.\n"
    "Radio voices spoken by eSpeak NG; type by the DejaVu fonts.\n"
    "Built with SDL2. Thanks for playing, captain!\n\n"
    "Free software under the GNU GPL, version 3 or later; its art and sounds under "
    "CC BY-SA 4.0. See LICENSE and NOTICES, with the game's files.";

void lay_out_about(World& w, const Rect& r) {
  if (!w.layout().portrait()) return;
  const Rect p = about_panel(w);
  const double below = std::min(p.y2 + kColumnGap + 32, r.y2 - 32 - kMargin);
  for (Instance* b : w.all_of(o128x64)) put(*b, p.x2 - 64, below);
}

}  // namespace

Point home_of(const Instance& b) {
  return b.has(home_x) ? Point{b.get(home_x), b.get(home_y)} : Point{b.x, b.y};
}

bool at_home(const Instance& b, double x, double y) {
  const Point h = home_of(b);
  return std::fabs(h.x - x) < 0.5 && std::fabs(h.y - y) < 0.5;
}

Point button_on_screen(World& w, Point home) {
  if (screen_room(w))
    for (KindRef k : {o128x64, oArrowDown, obj_QFN})
      for (Instance* b : w.all_of(k))
        if (at_home(*b, home.x, home.y)) {
          const Rect a = screen_area(w);
          return {b->x - a.x1, b->y - a.y1};
        }
  return w.layout().place(home, Anchor::Centre);
}

Rect screen_area(const World& w) {
  // Its corner on a whole pixel, so that the sea's pieces meet without a seam.
  const double gw = w.layout().gui_width(), gh = w.layout().gui_height(), k = w.layout().scale();
  const double x1 = std::round((400 - gw / 2) * k) / k, y1 = std::round((225 - gh / 2) * k) / k;
  return {x1, y1, x1 + gw, y1 + gh};
}

double finger_units(const World& w) {
  const ScreenLayout& l = w.layout();
  return kMinButtonPoints * std::max(1.0, l.pixel_ratio) / l.scale();
}

double title_scale(const World& w) {
  if (!w.layout().portrait()) return 1;
  return std::min(1.0, screen_area(w).w() / kGuiWidth);
}

Rect options_panel(const World& w) {
  if (!w.layout().portrait())
    return {400 - kOptionsHalfW, 225 - kOptionsHalfH, 400 + kOptionsHalfW, 225 + kOptionsHalfH};
  const Rect r = screen_area(w);
  const double hw = std::min(kOptionsHalfW, r.w() / 2 - kMargin);
  const double hh = (40 + 4 * kRowStep + kColumnGap) / 2;
  return {400 - hw, 225 - 40 - hh, 400 + hw, 225 - 40 + hh};
}

Point setting_label_spot(World& w, const Instance& b) {
  const Point h = home_of(b);
  if (!w.layout().portrait()) {
    // Page 3's left column has the longest words.
    const Instance* o = w.first(oOptions);
    const bool wide = o && o->get(Field{"page"}) == 3 && std::fabs(h.x - 320) < 0.5;
    return {b.x - (wide ? 136 : 128), b.y};
  }
  const Rect p = options_panel(w);
  return {(p.x1 + b.x - 64) / 2, b.y};
}

Rect text_panel(const World& w, double half_w, double half_h, double text_h, double pad) {
  const Rect r = screen_area(w);
  const double hw = std::min(half_w, r.w() / 2 - kMargin);
  const double hh = std::min(std::max(half_h, text_h / 2 + pad), r.h() / 2 - kMargin);
  return {400 - hw, 225 - hh, 400 + hw, 225 + hh};
}

Rect about_panel(World& w) {
  const Rect r = screen_area(w);
  const double hw = std::min(288.0, r.w() / 2 - kMargin);
  const std::string text = wrap_text(w.gfx(), Font::Font2, kAboutText, 2 * hw - 32);
  return text_panel(w, 288, 128, w.gfx().text_height(Font::Font2, text), 16);
}

const char* about_text() { return kAboutText; }

Rect scenarios_panel(World& w) {
  const double n = static_cast<double>(scenarios().size());
  const double step = scenario_row_height(w) + kScenarioRowGap;
  if (!w.layout().portrait()) {
    // The rows and the header over them; on a small screen the rows grow and the
    // panel rises to hold them, its foot staying clear of PLAY and BACK.
    const double top = std::min(kScenarioPanelTop, kScenarioPanelBottom - 34 - n * step - kMargin);
    return {400 - kScenarioHalfW, std::max(screen_area(w).y1 + kMargin, top), 400 + kScenarioHalfW,
            kScenarioPanelBottom};
  }
  const Rect r = screen_area(w);
  const double hw = std::min(kScenarioHalfW, r.w() / 2 - kMargin);
  Renderer& g = w.gfx();
  const double briefing_h =
      g.text_height(Font::Font2, wrap_text(g, Font::Font2, scenario_briefing_text(w), 2 * hw - 32));
  const double hh = (34 + n * step + kColumnGap + briefing_h + kColumnGap) / 2;
  const double cy = std::max(r.y1 + kMargin + hh, 225 - 40.0);
  return {400 - hw, cy - hh, 400 + hw, cy + hh};
}

Point scenario_briefing_spot(World& w) {
  const Rect p = scenarios_panel(w);
  if (!w.layout().portrait()) return {336, p.y1 + 34};
  const double step = scenario_row_height(w) + kScenarioRowGap;
  return {p.x1 + 16, p.y1 + 34 + static_cast<double>(scenarios().size()) * step + kColumnGap};
}

double scenario_briefing_width(World& w) {
  const Rect p = scenarios_panel(w);
  return p.x2 - scenario_briefing_spot(w).x - 16;
}

void lay_out_screen(World& w) {
  if (!screen_room(w)) return;
  const Rect r = screen_area(w);
  View& v = w.view(0);
  v.shown = true;
  v.follow = kNoInstance;
  v.x = r.x1, v.y = r.y1, v.w = r.w(), v.h = r.h();
  v.port = {0, 0, 1, 1};
  if (!w.exists(oScreenSea)) w.spawn(oScreenSea, 0, 0, 1000);
  back_home(w);
  const std::string& room = w.room().name;
  if (room == "rTitle") lay_out_title(w, r);
  if (room == "rOptions") lay_out_options(w, r);
  if (room == "rAbout") lay_out_about(w, r);
  if (room == "rScenarios") lay_out_scenarios(w, r);
}

void register_screen_layout(Registry& reg) {
  // The sea under a screen, laid tile by tile over all the window shows.
  reg.kind(oScreenSea).on_draw([](World& w, Instance&) {
    if (w.sprites().has(sSea)) SeaPictures::lay(w.gfx(), screen_area(w), sSea, w.sprites().get(sSea));
  });
}

std::string wrap_text(const Renderer& g, Font f, std::string_view text, double width, double scale) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    if (!out.empty() || start > 0) out += '\n';
    if (g.text_width(f, line, scale) <= width) {
      out += line;
    } else {
      // Words onto the line while they fit; a word wider than the whole line stands alone.
      std::string cur;
      std::size_t i = 0;
      while (i < line.size()) {
        std::size_t j = line.find(' ', i);
        if (j == std::string_view::npos) j = line.size();
        const std::string_view word = line.substr(i, j - i);
        const std::string tried = cur.empty() ? std::string(word) : cur + " " + std::string(word);
        if (!cur.empty() && g.text_width(f, tried, scale) > width) {
          out += cur + "\n";
          cur = std::string(word);
        } else {
          cur = tried;
        }
        i = j + 1;
      }
      out += cur;
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return out;
}

}  // namespace mv
