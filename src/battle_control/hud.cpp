// SPDX-License-Identifier: GPL-3.0-or-later
// The heads-up display, drawn by the controller on the GUI layer: the top panel with
// the carrier's or the plane's readouts, the radar pointer, the enemy-near warning,
// the homing arrow, the control buttons over the touch regions, the zoom label, the
// loadout panel, the ship's wheel and throttle, and the map view's frame and marks.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "battle_control/battle_control.h"
#include "battle_control/pause.h"
#include "common/fields.h"
#include "common/look.h"
#include "common/names.h"
#include "front_end/extras.h"
#include "runtime/world.h"

namespace mv {
namespace {

const SpriteRef sGuiElements{"sGuiElements"};
const SpriteRef sGuiElements1{"sGuiElements1"};
const SpriteRef sCaptureFlagGui{"sCaptureFlagGui"};
const SpriteRef sRadar{"sRadar"};
const SpriteRef sArrow{"sArrow"};
const SpriteRef sControlButtons{"sControlButtons"};
const SpriteRef sShipWheel{"sShipWheel"};
const SpriteRef sShipThrottle{"sShipThrottle"};
const SpriteRef sShipThrottleHandle{"sShipThrottleHandle"};

// While the plane flies, the carrier's readout turns red when zeros or a destroyer
// come this close to the carrier.
constexpr double kEnemyNearRange = 256;
// How far the enemy-near warning, the homing arrow and the carrier's hp move down while
// the loadout row is open: clear of its ninth button.
constexpr double kBelowLoadoutRow = 36;
// Frames between the hidden display's asks for its sprites.
constexpr std::uint64_t kRehearseEvery = 10;

std::string whole(double v) {
  if (!std::isfinite(v)) return "0";
  return std::to_string(static_cast<long long>(std::floor(v + 1e-9)));
}

void icon(World& w, SpriteRef s, int frame, double x, double y, double scale = 1) {
  w.gfx().sprite(s, frame, x, y, scale, scale, 0, kWhite, 1);
}

// Readouts stand at y 6, large enough to read beside their icons.
void value(World& w, double x, double v, Color c = look::kCyan) {
  w.gfx().text(Font::Font1, x, 6, whole(v), c, 1, Align::Left, 1.5);
}

// A point of the 800 x 450 layout, held to its side of the screen.
Point at(const World& w, double x, double y, Anchor a) { return w.layout().place(Point{x, y}, a); }

void radar(World& w, const Instance& from, KindRef toward) {
  if (const Instance* t = w.nearest(toward, from.x, from.y)) {
    const Point p = at(w, 762, 32, kRadarAnchor);
    w.gfx().sprite(sRadar, 0, p.x, p.y, 1, 1, point_direction(from.x, from.y, t->x, t->y), kWhite, 1);
  }
}

struct Button {
  Key key;
  double x, y;
  int frame;
  Anchor anchor;
  double angle = 0;
  double xscale = 1;
};

void draw_buttons(World& w, double alpha, bool unit_out, const Instance* gun) {
  constexpr Anchor kS = kSteeringAnchor, kF = kFiringAnchor;
  const Button buttons[] = {
      {Key::A, 64, 322, 0, kS, 0, -1},
      {Key::W, 128, 258, 0, kS, 90},
      {Key::D, 192, 322, 0, kS},
      {Key::S, 128, 386, 0, kS, 270},
      {Key::Z, 128, 322, unit_out ? 1 : 15, kS},
      {Key::L, 64, 386, 5, kS},
      {Key::Q, 64, 258, 7, kS},
      {Key::E, 192, 258, 8, kS},
      {Key::F3, 480, 386, 9, kF},
      {Key::F1, 560, 386, 4, kF},
      {Key::F2, 640, 386, 3, kF},
      {Key::Space, 720, 386, 2, kF},
      {Key::PageUp, 32, 96, 14, kZoomAnchor},
      {Key::O, 96, 96, 17, kZoomAnchor},
  };
  for (const Button& b : buttons) {
    const Point p = at(w, b.x, b.y, b.anchor);
    w.gfx().sprite(sControlButtons, b.frame, p.x, p.y, b.xscale, 1, b.angle, kWhite, alpha);
  }
  if (gun) {
    const Point p = at(w, 192, 386, kS);
    w.gfx().sprite(sControlButtons, 6, p.x, p.y, 1, 1, 0, gun->flag(active) ? Color{96, 255, 96} : kWhite,
                   alpha);
  }
}

// The map view's frame, the main view's stretch on it, and marks for what the player
// looks for: the flag points (red while the enemy holds them, green once taken), the
// carrier and the plane, and a landing party the views follow.
void draw_map(World& w) {
  const View& map = w.map_view();
  if (!map.shown) return;
  Renderer& g = w.gfx();
  const Rect f = map_frame(w);
  const Rect r = w.map_shown_rect();
  const auto on_map = [&](double x, double y) {
    return Point{f.x1 + (x - r.x1) / r.w() * f.w(), f.y1 + (y - r.y1) / r.h() * f.h()};
  };
  const auto inside = [&](Point p) { return f.contains(p.x, p.y); };
  for (int n = 0; n < kViewCount; ++n) {
    if (!w.view(n).shown) continue;
    const Rect v = w.shown_rect(n);
    const Point a = on_map(v.x1, v.y1), b = on_map(v.x2, v.y2);
    const Rect seen{std::max(a.x, f.x1), std::max(a.y, f.y1), std::min(b.x, f.x2), std::min(b.y, f.y2)};
    if (seen.w() > 0 && seen.h() > 0) g.rect(seen, kWhite, 0.5, true);
  }
  const auto mark = [&](KindRef k, double radius, Color c) {
    w.for_each(k, [&](Instance& p) {
      const Point m = on_map(p.x, p.y);
      if (!inside(m)) return;
      g.circle(m.x, m.y, radius + 1, kBlack, 0.8);
      g.circle(m.x, m.y, radius, c, 1);
    });
  };
  mark(oCaptureFlag, 3, Color{255, 64, 48});
  mark(oCaptureFlagUS, 3, Color{64, 224, 96});
  mark(oLCP, 2.5, kWhite);
  mark(oMarines, 2.5, kWhite);
  mark(oCarrier, 4, look::kCyan);
  mark(oPlane, 3, look::kYellow);
  g.rect(Rect{f.x1 - 2, f.y1 - 2, f.x2 + 2, f.y2 + 2}, kBlack, 0.8, true);
  g.rect(f, look::kLightGrey, 1, true);
}

void draw_panels(World& w, Instance& self);

void hud_draw(World& w, Instance& self) {
  draw_map(w);
  if (w.exists(oMissionStart)) {
    // Hidden while the mission's opening shows: its sprites are asked for now and then
    // meanwhile, made in the background, so that the first frame it shows waits for none.
    Renderer& g = w.gfx();
    if (g.rehearses() && w.frame() % kRehearseEvery == 0) {
      g.set_rehearsing(true);
      draw_panels(w, self);
      g.set_rehearsing(false);
    }
    return;
  }
  draw_panels(w, self);
}

void draw_panels(World& w, Instance& self) {
  Renderer& g = w.gfx();
  const Instance* cv = w.first(oCarrier);
  const Instance* plane = w.first(oPlane);
  const Instance* gun = w.first(oDeckGun);
  const double primary = w.global_number("primarytargets");

  g.rect(Rect{0, 0, w.layout().gui_width(), 64}, kBlack, 0.5);
  // The top panel's six readouts: an icon at 32 + 128 k, its value 32 units to the right.
  struct Readout {
    SpriteRef icon;
    int frame;
    std::optional<double> value;  // none: the icon alone
    double scale = 1;
  };
  // Closer together on a layer narrower than 800 (a phone held upright), clear of the radar:
  // there each value stands under its icon, which is drawn smaller, so that no value runs
  // into the next icon.
  const double gw = w.layout().gui_width();
  const bool narrow = gw < 800;
  const double step = narrow ? (gw - 96) / 6 : 128.0;
  auto draw_readouts = [&](const std::array<Readout, 6>& row) {
    for (size_t k = 0; k < row.size(); ++k) {
      const double x = (narrow ? 40 : 32) + step * static_cast<double>(k);
      if (narrow) {
        icon(w, row[k].icon, row[k].frame, x, 20, row[k].scale * 0.55);
        if (row[k].value)
          w.gfx().text(Font::Font1, x, 36, whole(*row[k].value), look::kCyan, 1, Align::Center);
        continue;
      }
      icon(w, row[k].icon, row[k].frame, x, 32, row[k].scale);
      if (row[k].value) value(w, x + 32, *row[k].value);
    }
  };
  if (cv && !plane) {
    draw_readouts({{{sGuiElements, 0, cv->get(hp)},
                    {sGuiElements, 1, cv->get(planes)},
                    {sGuiElements, 2, cv->get(lcp)},
                    {sGuiElements, 3, gun ? std::optional<double>(gun->get(ammo)) : std::nullopt},
                    {sGuiElements1, 5, primary},
                    {sCaptureFlagGui, 0, w.global_number("captureflags"), 0.8}}});
  }
  if (plane) {
    draw_readouts({{{sGuiElements1, 0, plane->get(hp)},
                    {sGuiElements1, 1, plane->get(mg)},
                    {sGuiElements1, 2, plane->get(bombs)},
                    {sGuiElements1, 3, plane->get(torpedos)},
                    {sGuiElements1, 4, plane->get(fuel)},
                    {sGuiElements1, 5, primary}}});
    if (w.exists(oPrimaryTargets)) radar(w, *plane, oPrimaryTargets);
  }
  if (cv && !plane && w.exists(oCaptureFlag)) radar(w, *cv, oCaptureFlag);
  if (cv && plane) {
    const bool danger =
        w.edge_distance(*cv, oZero) < kEnemyNearRange || w.edge_distance(*cv, oDD) < kEnemyNearRange;
    // Below the loadout row while it is open, so that its last button hides none of them.
    const double drop = self.flag(loadout_open) ? kBelowLoadoutRow : 0;
    const Point warn = at(w, 704, 118 + drop, kRadarAnchor), arrow = at(w, 762, 118 + drop, kRadarAnchor);
    const Point hp_at = at(w, 682, 114 - 8 + drop, kRadarAnchor);
    g.sprite(sGuiElements, 0, warn.x, warn.y, 1, 1, 0, danger ? Color{255, 48, 48} : kWhite, 1);
    g.sprite(sArrow, 0, arrow.x, arrow.y, 1, 1, point_direction(plane->x, plane->y, cv->x, cv->y), kWhite, 1);
    g.text(Font::Font1, hp_at.x, hp_at.y, whole(cv->get(hp)), kWhite, 1, Align::Right);
  }
  const bool unit_out = plane || w.exists(oMarines) || w.exists(oLCP);
  // On a desktop they wait for the first touch of the screen (or the player's choice);
  // the pause button, a mouse's way to the pause menu too, always shows.
  if (touch_buttons_shown(w)) draw_buttons(w, w.global_number("guiAlpha", 0.5), unit_out, gun);
  draw_pause_button(w, w.global_number("guiAlpha", 0.5));

  static const char* const labels[4] = {"x4", "x3", "x2", "x1"};
  const int z = std::clamp(static_cast<int>(self.get(zoom)), 1, 4);
  g.text(Font::Font2, 38, 64, labels[z - 1], kWhite, 1);

  if (self.flag(loadout_open)) draw_loadout_panel(w, self);
  if (!unit_out) {
    const double wheel = self.get(ship_wheel), handle = self.get(throttle_handle);
    // Laid out on the 800 x 450 layer, held with the steering buttons.
    const Point d = at(w, 0, 0, kSteeringAnchor);
    g.shadow(sShipWheel, 8, d.x + 130, d.y + 320, 1, 1, wheel, 0.7);
    g.sprite(sShipWheel, 8, d.x + 128, d.y + 322, 1, 1, wheel, kWhite, 1);
    g.sprite(sShipThrottle, 0, d.x + 233, d.y + 322, 1, 1, 0, kWhite, 1);
    g.shadow(sShipThrottleHandle, 0, d.x + 235, d.y + 448 - handle, 1, 1, 0, 0.7);
    g.sprite(sShipThrottleHandle, 0, d.x + 233, d.y + 450 - handle, 1, 1, 0, kWhite, 1);
  }
}

}  // namespace

void register_hud(Registry& reg) { reg.kind(oController).on_gui_draw(hud_draw); }

}  // namespace mv
