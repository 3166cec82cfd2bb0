// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a battle as the player sees it: the win or lose banner's headline over a
// panel of what happened (the time, ships sunk by class, aircraft shot down, flags taken
// and lost, targets destroyed, the planes, sorties and landing craft lost), each figure
// beside the player's best, and on the win banner the line saying how to go on.
#include <string>

#include "battle_control/battle_control.h"
#include "battle_control/results.h"
#include "common/look.h"
#include "runtime/world.h"
#include "scenarios/scenarios.h"

namespace mv {
namespace {

// On the 800 x 450 layer, about the screen's centre: the panel's top, clear of the top
// panel and the zoom and loadout buttons' row, and its bottom clear of the firing and
// steering buttons below.
constexpr double kPanelTop = 76;
constexpr double kPadX = 22, kPadY = 12;
constexpr double kRow = 16;          // a figure's row, in Font2
constexpr double kLabelWidth = 150;  // the longest label, "Landing ships sunk"
constexpr double kValueWidth = 44, kBestWidth = 48;
constexpr double kColumnGap = 34;
// Rows in the left column (the ships sunk and the fighters); the rest go right.
constexpr std::size_t kLeftRows = 8;
constexpr double kHeaderAlpha = 0.8;
// Near opaque: the alerts that may still show under it must not read through.
constexpr double kPanelAlpha = 0.97;

constexpr char kHint[] = "Tap or press Space to continue";

std::string number(int n) { return std::to_string(n); }

}  // namespace

void draw_end_banner(World& w, Instance& banner, std::string_view headline, Color colour, bool hint) {
  Renderer& g = w.gfx();
  const Point c = w.layout().place(Point{400, 225}, kBannerAnchor);
  const BattleResults r = results_on(banner);
  const std::optional<ShownBests> bests = bests_shown(banner);

  const double table = kLabelWidth + kValueWidth + kBestWidth;
  const double width = 2 * table + kColumnGap;
  const double head_h = g.text_height(Font::Font1, headline);
  const std::size_t right_rows = kTallyCount - kLeftRows;
  const double rows_h = kRow * static_cast<double>(std::max(kLeftRows, right_rows) + 1);
  const double height = head_h + 8 + kRow + 8 + rows_h + 8 + kRow + (hint ? kRow + 6 : 0);
  const double top = c.y - (225 - kPanelTop), left = c.x - width / 2;
  look::panel(w, Rect{left - kPadX, top - kPadY, left + width + kPadX, top + height + kPadY}, kPanelAlpha);

  double y = top;
  g.text(Font::Font1, c.x, y, headline, colour, 1.0, Align::Center);
  y += head_h + 8;

  // The time: a win's against the quickest win, a loss's as how long the carrier held.
  std::string time = (r.won ? "Battle won in " : "Held out for ") + clock_text(r.frames);
  if (bests && bests->best_time > 0)
    time += "     Quickest win: " + clock_text(bests->best_time) + (bests->new_time ? "  NEW!" : "");
  g.text(Font::Font2, c.x, y, time, bests && bests->new_time ? look::kYellow : look::kLightGrey, 1.0,
         Align::Center);
  y += kRow + 8;

  const auto column = [&](double x0, std::size_t from, std::size_t to) {
    double ry = y;
    g.text(Font::Font2, x0 + kLabelWidth + kValueWidth, ry, "BATTLE", look::kCyan, kHeaderAlpha,
           Align::Right);
    g.text(Font::Font2, x0 + table, ry, "BEST", look::kCyan, kHeaderAlpha, Align::Right);
    ry += kRow;
    for (std::size_t i = from; i < to; ++i) {
      const TallyRow& row = tally_rows()[i];
      g.text(Font::Font2, x0, ry, row.label, look::kLightGrey, 1.0);
      g.text(Font::Font2, x0 + kLabelWidth + kValueWidth, ry, number(r[row.tally]), kWhite, 1.0,
             Align::Right);
      std::string best = "-";
      Color bc = look::kLightGrey;
      if (bests && bests->set[i]) {
        best = number(bests->n[i]);
        if (bests->is_new[i]) bc = look::kYellow;
      }
      g.text(Font::Font2, x0 + table, ry, best, bc, 1.0, Align::Right);
      ry += kRow;
    }
  };
  column(left, 0, kLeftRows);
  column(left + table + kColumnGap, kLeftRows, kTallyCount);
  y += rows_h + 8;

  std::string tally_line;
  if (bests) {
    tally_line =
        "Battles won: " + number(bests->won) + " of " + number(bests->played) + "   (new bests in yellow)";
  } else {
    tally_line = "Best results are not kept this time";
  }
  g.text(Font::Font2, c.x, y, tally_line, look::kLightGrey, 1.0, Align::Center);
  y += kRow + 6;
  if (hint) g.text(Font::Font2, c.x, y, kHint, kWhite, 1.0, Align::Center);
}

}  // namespace mv
