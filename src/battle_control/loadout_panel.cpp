// SPDX-License-Identifier: GPL-3.0-or-later
// The loadout panel of the HUD: the nine loadout buttons, each showing what its load
// carries (a gauge of gun rounds, a bomb for every bomb, a torpedo for every torpedo, a
// gauge of fuel) beside its digit, the frame round the chosen one, and under the row a
// card that reads the chosen load out with the top panel's icons.
#include <algorithm>
#include <string>

#include "air_group/air_group.h"
#include "battle_control/battle_control.h"
#include "common/fields.h"
#include "common/look.h"
#include "runtime/world.h"

namespace mv {
namespace {

const SpriteRef sControlButtons{"sControlButtons"};
const SpriteRef s64x64_select{"s64x64_select"};
const SpriteRef sGuiElements1{"sGuiElements1"};

constexpr double kButtonAlpha = 0.8;
// The fullest load of each store, for the gauges: the most rounds and the most fuel any
// load carries.
constexpr double kMostRounds = 80, kMostFuel = 150;

// The store colours, the same on the buttons and the card: rounds in brass, bombs and
// torpedoes in the GUI's light glyph colour, fuel in orange.
constexpr Color kRoundsColour{242, 197, 61};
constexpr Color kBombColour{238, 243, 246};
constexpr Color kTorpedoColour{238, 243, 246};
constexpr Color kFuelColour{240, 140, 42};
constexpr Color kInk{12, 20, 25};
constexpr Color kEmpty{93, 107, 116};

// A gauge: an empty track and the share of it filled, with the dark outline.
void gauge(Renderer& g, double x, double y, double length, double share, Color c, double alpha) {
  const double h = 4;
  g.rect(Rect{x - 1, y - h / 2 - 1, x + length + 1, y + h / 2 + 1}, kInk, alpha);
  g.rect(Rect{x, y - h / 2, x + length, y + h / 2}, kEmpty, alpha);
  g.rect(Rect{x, y - h / 2, x + length * std::clamp(share, 0.0, 1.0), y + h / 2}, c, alpha);
}

// What a load carries, over the face of its button centred on (cx, cy): beside the
// digit in the top-left corner the fuel gauge, then a bomb for every bomb, a torpedo for
// every torpedo, and the rounds gauge along the foot.
void draw_contents(Renderer& g, const Loadout& l, double cx, double cy, double alpha) {
  const double left = cx - 22, right = cx + 24;
  gauge(g, cx - 8, cy - 17, right - (cx - 8), l.fuel / kMostFuel, kFuelColour, alpha);
  // The top panel's own bomb and torpedo, small: a bomb stands upright, a torpedo lies
  // slanted as it does there.
  for (int i = 0; i < l.bombs; ++i)
    g.sprite(sGuiElements1, 2, left + 3 + 5.8 * i, cy - 3, 0.24, 0.24, 0, kWhite, alpha);
  for (int i = 0; i < l.torpedos; ++i)
    g.sprite(sGuiElements1, 3, left + 4 + 7.6 * i, cy + 9, 0.27, 0.27, 0, kWhite, alpha);
  gauge(g, left, cy + 20, right - left, l.mg / kMostRounds, kRoundsColour, alpha);
}

// The chosen load read out: "LOADOUT 3", then each store's icon from the top panel
// with its count.
void draw_card(World& w, int chosen, Point at) {
  Renderer& g = w.gfx();
  const Loadout& l = loadout_of(chosen);
  struct Store {
    int frame;
    int count;
    Color c;
  };
  const Store stores[] = {{1, l.mg, kRoundsColour},
                          {2, l.bombs, kBombColour},
                          {3, l.torpedos, kTorpedoColour},
                          {4, l.fuel, kFuelColour}};
  const std::string title = "LOADOUT " + std::to_string(chosen);
  constexpr double kIcon = 0.5, kStoreWidth = 66, kHeight = 30;
  const double title_w = g.text_width(Font::Font2, title) + 14;
  const double width = title_w + kStoreWidth * 4;
  look::panel(w, Rect{at.x, at.y, at.x + width + 12, at.y + kHeight}, 0.75);
  const double mid = at.y + kHeight / 2;
  g.text(Font::Font2, at.x + 10, mid - g.text_height(Font::Font2, title) / 2, title, look::kCyan, 1.0);
  double x = at.x + 10 + title_w;
  for (const Store& s : stores) {
    g.sprite(sGuiElements1, s.frame, x + 12, mid, kIcon, kIcon, 0, kWhite, 1);
    const std::string n = std::to_string(s.count);
    g.text(Font::Font2, x + 28, mid - g.text_height(Font::Font2, n) / 2, n, s.count > 0 ? s.c : kEmpty, 1.0);
    x += kStoreWidth;
  }
}

}  // namespace

void draw_loadout_panel(World& w, const Instance& controller) {
  Renderer& g = w.gfx();
  const Point origin = w.layout().place(Point{0, 0}, kZoomAnchor);
  for (int k = 1; k <= 9; ++k) {
    const double cx = origin.x + 160 + 64.0 * (k - 1), cy = origin.y + 96;
    g.sprite(sControlButtons, 17 + k, cx, cy, 1, 1, 0, kWhite, kButtonAlpha);
    draw_contents(g, loadout_of(k), cx, cy, kButtonAlpha);
  }
  const int chosen = std::clamp(static_cast<int>(controller.get(loadout)), 1, 9);
  g.sprite(s64x64_select, 0, origin.x + 160 + 64.0 * (chosen - 1), origin.y + 96, 1, 1, 0, kWhite, 1);
  draw_card(w, chosen, Point{origin.x + 128, origin.y + 132});
}

}  // namespace mv
