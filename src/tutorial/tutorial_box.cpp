// The tutorial's message box oTutorialBox, on the GUI layer: a dark panel with the
// title (on the first message), the counter, the message, the highlight of what the
// message speaks of, and the two arrows that step forward and back.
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

constexpr double kPanelAlpha = 0.6;
constexpr double kHighlightAlpha = 0.25;
// Lines of the box, from its centre: the title and the counter under it on the first
// message, the counter alone on the others, the message's centre line, and its left edge.
constexpr double kTitleAbove = 48, kCounterUnderTitleAbove = 24, kCounterAbove = 48;
constexpr double kTextBelow = 12, kTextLeft = 256;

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

void draw_arrows(World& w, int n) {
  const bool low = n >= kLoadoutMessage;
  const Point next = low ? kTutorialNextRegion : kBoxNextRegion;
  const Point previous = low ? kTutorialPreviousRegion : kBoxPreviousRegion;
  const double half = kRegionSide / 2;
  const Point r = w.layout().place(Point{next.x + half, next.y + half}, kTutorialAnchor);
  const Point l = w.layout().place(Point{previous.x + half, previous.y + half}, kTutorialAnchor);
  w.gfx().sprite(sTutorialArrow, 0, r.x, r.y, 1, 1, 0, kWhite, 1);
  w.gfx().sprite(sTutorialArrow, 0, l.x, l.y, -1, 1, 0, kWhite, 1);
}

void box_overlay(World& w, Instance& self) {
  const Instance* t = w.first(oTutorial);
  if (!t) return;
  const int n = static_cast<int>(t->get(msg));
  const Message& m = message(n);
  Renderer& g = w.gfx();
  const Point c = w.layout().place(Point{self.x, self.y}, kTutorialAnchor);
  look::panel(w, Rect::xywh(c.x - kBoxWidth / 2, c.y - kBoxHeight / 2, kBoxWidth, kBoxHeight), kPanelAlpha);
  const auto line = [&](double y, std::string_view s, Color col, Align a, double x) {
    g.text(Font::Font2, x, y - g.text_height(Font::Font2, s) / 2, s, col, 1, a);
  };
  const std::string counter = "Message: " + std::to_string(n) + " / " + std::to_string(kMessageCount);
  if (n == 1) {
    line(c.y - kTitleAbove, kTutorialTitle, look::kOrange, Align::Center, c.x);
    line(c.y - kCounterUnderTitleAbove, counter, look::kYellow, Align::Center, c.x);
  } else {
    line(c.y - kCounterAbove, counter, look::kYellow, Align::Center, c.x);
  }
  if (showing(w, m.text_while))
    line(c.y + kTextBelow, m.text, look::kGreen, Align::Left, c.x - kTextLeft);
  else
    line(c.y + kTextBelow,
         m.text_while == ShownWhile::SortieMenu ? kOpenSortieMenuHint : kOpenLoadoutPanelHint,
         look::kLightGrey, Align::Left, c.x - kTextLeft);
  if (showing(w, m.highlight_while)) draw_highlight(w, m);
  draw_arrows(w, n);
}

}  // namespace

void register_tutorial_box(Registry& reg) {
  reg.kind(oTutorialBox).on_create(box_create).on_gui_overlay(box_overlay);
}

}  // namespace mv
