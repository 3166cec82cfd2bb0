// SPDX-License-Identifier: GPL-3.0-or-later
// The Scenarios screen: the panel that lists the scenarios, a row button oScenarioRow
// for each (a tap or click chooses it, a second one plays it; the keyboard and the
// gamepad walk the rows with the menus' highlight), the briefing and best result of
// the one chosen, and the PLAY button beside BACK.
#include <string>
#include <vector>

#include "common/look.h"
#include "common/names.h"
#include "front_end/screen_layout.h"
#include "runtime/world.h"
#include "scenarios/scenarios.h"

namespace mv {
namespace {

const SpriteRef sButton128x64{"sButton128x64"};
const Field row{"row"};

// The rows stand in a column down the panel's left side; the chosen one's briefing
// fills its right side.
constexpr double kRowX = 216, kFirstRowY = 146, kRowStep = 40;
constexpr double kRowXScale = 1.5, kRowYScale = 0.55;

// The scenario chosen on the screen, kept while the game runs (not across a restart).
int chosen(const World& w) {
  const int n = static_cast<int>(w.global_number("scenario_chosen", 0));
  return std::clamp(n, 0, static_cast<int>(scenarios().size()) - 1);
}

void choose(World& w, Instance& self) {
  w.play(sndButton);
  const int n = static_cast<int>(self.get(row));
  if (n == chosen(w) && w.global_number("scenario_row_pressed", 0) == 1) {
    start_scenario(w, scenarios()[static_cast<std::size_t>(n)]);
    return;
  }
  w.set_global("scenario_chosen", static_cast<double>(n));
  w.set_global("scenario_row_pressed", 1.0);
}

void draw_row(World& w, Instance& self) {
  const int n = static_cast<int>(self.get(row));
  const bool on = n == chosen(w);
  self.blend = on ? look::kYellow : kWhite;
  w.draw_self(self);
  const char* name = scenarios()[static_cast<std::size_t>(n)].name;
  w.gfx().text(Font::Font1, self.x, self.y - w.gfx().text_height(Font::Font1, name) / 2, name,
               on ? look::kYellow : look::kLightGrey, 1.0, Align::Center);
}

// Each scenario's best result, read from the records file as the screen opens (a result
// is only ever added away from it), not at every frame it is drawn.
std::string best_key(const Scenario& s) { return std::string("scenario_best_") + s.id; }

}  // namespace

void press_scenario_row(World& w, Instance& row_button) { choose(w, row_button); }

void play_chosen_scenario(World& w) { start_scenario(w, scenarios()[static_cast<std::size_t>(chosen(w))]); }

void place_scenario_screen(World& w) {
  w.set_global("scenario_row_pressed", 0.0);
  for (const Scenario& s : scenarios()) w.set_global(best_key(s), best_text(record_of(w, s)));
  for (std::size_t n = 0; n < scenarios().size(); ++n) {
    Instance* r = w.spawn(oScenarioRow, kRowX, kFirstRowY + kRowStep * static_cast<double>(n), 0);
    if (r) (*r)[row] = static_cast<double>(n);
  }
  w.spawn(o128x64, kPlayButtonX, kPlayButtonY, 0);
}

namespace {

// The briefing's lines: the name, what happens, the goal, the best result and how to play.
struct BriefingLine {
  std::string text;
  Color colour;
};
std::vector<BriefingLine> briefing(World& w) {
  const Scenario& s = scenarios()[static_cast<std::size_t>(chosen(w))];
  return {{s.name, look::kOrange},
          {s.briefing, look::kLightGrey},
          {std::string("GOAL: ") + s.goal_text, look::kYellow},
          {w.global_text(best_key(s)), look::kGreen},
          {"Tap a scenario to read it, tap it again or PLAY to begin.", look::kLightGrey}};
}

}  // namespace

std::string scenario_briefing_text(World& w) {
  std::string all;
  for (const BriefingLine& l : briefing(w)) all += (all.empty() ? "" : "\n\n") + l.text;
  return all;
}

// Drawn in the room beneath its rows, which stand where the buttons do.
void draw_scenario_screen(World& w, Instance&) {
  const Rect p = scenarios_panel(w);
  look::panel(w, p, 0.7);
  w.gfx().text(Font::Font1, p.x1 + 16, p.y1 + 8, "SCENARIOS:", look::kCyan, 1.0);
  const Point at = scenario_briefing_spot(w);
  const double width = scenario_briefing_width(w);
  double y = at.y;
  for (const BriefingLine& l : briefing(w)) {
    const std::string text = wrap_text(w.gfx(), Font::Font2, l.text, width);
    w.gfx().text(Font::Font2, at.x, y, text, l.colour, 1.0);
    y += w.gfx().text_height(Font::Font2, text) + 10;
  }
}

void register_scenario_goal(Registry& reg);

void register_scenarios(Registry& reg) {
  reg.kind(oScenarioRow)
      .sprite(sButton128x64)
      .on_create([](World&, Instance& self) {
        self.xscale = kRowXScale;
        self.yscale = kRowYScale;
      })
      .on_draw(draw_row)
      .on_clicked([](World& w, Instance& self, Point, Point) { choose(w, self); });
  register_scenario_goal(reg);
}

}  // namespace mv
