// SPDX-License-Identifier: GPL-3.0-or-later
// The tutorial's message box oTutorialBox, on the GUI layer: a dark panel with the
// title (on the first message), the message with the key of each control it names (or
// what to do first while it waits), the highlight of what it speaks of, and the two
// arrows that step forward and back with the counter over them.
#include <optional>
#include <string>

#include "common/fields.h"
#include "common/look.h"
#include "common/names.h"
#include "runtime/world.h"
#include "tutorial/tutorial.h"

namespace mv {
namespace {

const SpriteRef sTutorialArrow{"sTutorialArrow"};
const SpriteRef sTutorialArrowTop{"sTutorialArrowTop"};
const SpriteRef sTutorialButtons{"sTutorialButtons"};
const SpriteRef sRadar{"sRadar"};

constexpr double kPanelAlpha = 0.6;
constexpr double kHighlightAlpha = 0.25;
// Lines of the box, from its centre: the title on the first message, the message's
// centre line (in the low box too), and its left edge. The counter stands over the
// arrows, from the box's centre across and at this height on the layer.
constexpr double kTitleAbove = 48, kTextBelow = 12, kLowTextBelow = 4, kTextLeft = 256;
constexpr Point kCounterPlace{216, 148};
// The radar at the top right, and the tip of the arrow that points at it.
constexpr double kRadarX = 762, kRadarY = 32, kRadarArrowTip = 64;

void box_create(World& w, Instance& self) {
  self.x = kBoxFirstPlace.x;
  self.y = kBoxFirstPlace.y;
  for (Point p : {kBoxNextRegion, kBoxPreviousRegion})
    w.input().add_virtual_key(Rect::xywh(p.x, p.y, kRegionSide, kRegionSide),
                              p.x == kBoxNextRegion.x ? Key::T : Key::Y, kTutorialAnchor);
}

bool showing(World& w, ShownWhile s) {
  switch (s) {
    case ShownWhile::SortieMenu: {
      const Instance* cv = w.first(oCarrier);
      return cv && cv->flag(sortie);
    }
    case ShownWhile::LoadoutPanel: {
      const Instance* c = w.first(oController);
      return c && c->flag(loadout_open);
    }
    case ShownWhile::PlaneAboard:
      return !w.exists(oPlane);
    case ShownWhile::Always:
      break;
  }
  return true;
}

// The centre of the touch region that sends `k`, as it lies on the layer now.
std::optional<Point> button_centre(World& w, Key k) {
  for (const VirtualKey& v : w.input().virtual_keys())
    if (v.key == k) return Point{(v.area.x1 + v.area.x2) / 2, (v.area.y1 + v.area.y2) / 2};
  return std::nullopt;
}

void draw_highlight(World& w, const Message& m) {
  Renderer& g = w.gfx();
  if (m.highlight == Highlight::Panel) {
    const Point at = w.layout().place(Point{m.x, m.y}, m.anchor);
    g.sprite(sTutorialArrowTop, 0, at.x, at.y, 1, 1, 0, kWhite, 1);
    return;
  }
  if (m.highlight != Highlight::Buttons) return;
  for (Key k : m.keys) {
    const std::optional<Point> c = button_centre(w, k);
    if (!c) continue;
    // Over an arrow button the highlight is turned as the arrow is.
    const double angle = k == Key::W ? 90 : k == Key::S ? 270 : 0;
    const double xscale = k == Key::A ? -1 : 1;
    g.sprite(sTutorialButtons, 0, c->x, c->y, xscale, 1, angle, kWhite, kHighlightAlpha);
  }
}

void draw_arrows(World& w) {
  const double half = kRegionSide / 2;
  const Point r = w.layout().place(Point{kBoxNextRegion.x + half, kBoxNextRegion.y + half}, kTutorialAnchor);
  const Point l =
      w.layout().place(Point{kBoxPreviousRegion.x + half, kBoxPreviousRegion.y + half}, kTutorialAnchor);
  w.gfx().sprite(sTutorialArrow, 0, r.x, r.y, 1, 1, 0, kWhite, 1);
  w.gfx().sprite(sTutorialArrow, 0, l.x, l.y, -1, 1, 0, kWhite, 1);
}

// The radar the message about it points at: the HUD turns it toward the nearest target
// awake, and before the enemy is let loose there is none, so the box shows it turned
// toward the nearest that still sleeps, from the plane or else from the carrier.
void draw_sleeping_radar(World& w) {
  const Instance* plane = w.first(oPlane);
  const Instance* cv = w.first(oCarrier);
  const Instance* from = plane ? plane : cv;
  if (!from) return;
  const bool hud_shows = plane ? w.exists(oPrimaryTargets) : w.exists(oCaptureFlag);
  if (hud_shows) return;
  const KindRef toward = plane ? oPrimaryTargets : oCaptureFlag;
  const Instance* best = nullptr;
  double best_d = 1e18;
  for (const Instance* p : w.all_instances()) {
    if (p->removed() || !w.registry().is_a(p->kind, toward)) continue;
    const double d = point_distance(from->x, from->y, p->x, p->y);
    if (d < best_d) best_d = d, best = p;
  }
  if (!best) return;
  const Point at = w.layout().place(Point{kRadarX, kRadarY}, Anchor::TopRight);
  w.gfx().sprite(sRadar, 0, at.x, at.y, 1, 1, point_direction(from->x, from->y, best->x, best->y), kWhite, 1);
}

// What the box says on message n: the message, or what to do first while T waits, with
// the button that does it (Key::None while the message shows).
std::string words_of(World& w, int n, const Message& m, Key& to_press) {
  if (n > kMenuClosedMessage && showing(w, ShownWhile::SortieMenu)) {
    to_press = Key::F3;
    return kCloseSortieMenuHint;
  }
  if (!showing(w, m.text_while)) {
    to_press = m.text_while == ShownWhile::SortieMenu     ? Key::F3
               : m.text_while == ShownWhile::LoadoutPanel ? Key::O
                                                          : Key::E;
    return waiting_hint(m.text_while);
  }
  to_press = Key::None;
  return m.text;
}

// The words broken into the box's lines, measured again only when they or the
// window's scale change, not every frame.
const std::string& wrapped(World& w, const std::string& words) {
  static std::string last_words, last_lines;
  static double last_scale = 0;
  static const Renderer* last_renderer = nullptr;
  const double scale = w.layout().scale();
  if (words != last_words || scale != last_scale || &w.gfx() != last_renderer) {
    last_lines = wrap_text(w.gfx(), Font::Font2, words, kTextWidth);
    last_words = words;
    last_scale = scale;
    last_renderer = &w.gfx();
  }
  return last_lines;
}

void box_overlay(World& w, Instance& self) {
  const Instance* t = w.first(oTutorial);
  if (!t) return;
  const int n = static_cast<int>(t->get(msg));
  const Message& m = message(n);
  Renderer& g = w.gfx();
  const bool low = self.y == kBoxSecondPlace.y;
  const double h = low ? kLowBoxHeight : kBoxHeight;
  const Point c = w.layout().place(Point{self.x, self.y}, kTutorialAnchor);
  look::panel(w, Rect::xywh(c.x - kBoxWidth / 2, c.y - h / 2, kBoxWidth, h), kPanelAlpha);
  const auto line = [&](double y, std::string_view s, Color col, Align a, double x) {
    g.text(Font::Font2, x, y - g.text_height(Font::Font2, s) / 2, s, col, 1, a);
  };
  if (n == 1) line(c.y - kTitleAbove, kTutorialTitle, look::kOrange, Align::Center, c.x);
  // The counter stands over the arrows that step it, where no readout's arrow reaches.
  const Point counter = w.layout().place(Point{kCounterPlace.x + self.x, kCounterPlace.y}, kTutorialAnchor);
  line(counter.y, "Message: " + std::to_string(n) + " / " + std::to_string(kMessageCount), look::kYellow,
       Align::Center, counter.x);
  Key to_press = Key::None;
  const std::string& words = wrapped(w, with_controls(w.input(), words_of(w, n, m, to_press)));
  const bool waiting = to_press != Key::None;
  line(c.y + (low ? kLowTextBelow : kTextBelow), words, waiting ? look::kLightGrey : look::kGreen,
       Align::Left, c.x - kTextLeft);
  // While it waits the box points at the button that lets it go on.
  const Key pressed[] = {to_press};
  if (waiting)
    draw_highlight(w, Message{"", Highlight::Buttons, pressed});
  else if (showing(w, m.highlight_while))
    draw_highlight(w, m);
  if (m.highlight == Highlight::Panel && m.x == kRadarX && m.y == kRadarArrowTip) draw_sleeping_radar(w);
  draw_arrows(w);
}

}  // namespace

void register_tutorial_box(Registry& reg) {
  reg.kind(oTutorialBox).on_create(box_create).on_gui_overlay(box_overlay);
}

}  // namespace mv
