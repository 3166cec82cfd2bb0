// SPDX-License-Identifier: GPL-3.0-or-later
// The goal keeper oScenarioGoal: one in a scenario's battle. It sends in what the
// scenario's goal needs when the carrier arrives (the convoy, the enemy carrier), keeps
// the time, decides the scenario by its rules, raises the win or lose banner, keeps the
// result in the records, and draws the briefing, the time left and the result.
#include <string>
#include <vector>

#include "battle_control/results.h"
#include "battle_map/battle_map.h"
#include "common/look.h"
#include "common/names.h"
#include "runtime/world.h"
#include "scenarios/scenarios.h"

namespace mv {
namespace {

const Field arrived{"arrived"};          // 1 once the carrier has come
const Field since{"since"};              // the frame it came
const Field verdict{"verdict"};          // Verdict as a number
const Field ended{"ended"};              // frames from the carrier's arrival to the verdict
const Field made_before{"made_before"};  // quarry made before the carrier arrived
const Field at_start{"at_start"};        // quarry or primary targets afloat when it arrived
const Field close{"close"};              // the start and win banners' field
// The player's record in this scenario, read from the records file when the battle
// opens and again once it is decided, not at every frame drawn.
const Field played{"played"}, won_count{"won_count"}, best{"best"};

// Tries at a free spot of sea for each extra ship; a cargo ship that comes into being
// on land takes itself away.
constexpr int kSpawnTries = 40;
constexpr double kCargoEdgeMargin = 288;
// The lose banner after a lost scenario whose carrier still floats.
constexpr double kBannerX = 400, kBannerY = 150;

Verdict verdict_of(const Instance& self) { return static_cast<Verdict>(static_cast<int>(self.get(verdict))); }

int elapsed(const World& w, const Instance& self) {
  if (!self.flag(arrived)) return 0;
  return static_cast<int>(static_cast<double>(w.frame()) - self.get(since));
}

void send_quarry(World& w, const Scenario& s) {
  for (int n = 0; n < s.count; ++n) {
    for (int tries = 0; tries < kSpawnTries; ++tries) {
      const auto before = w.count(s.quarry);
      if (s.quarry == oCargoShip) {
        const double x = w.random().real(kCargoEdgeMargin, w.room_width() - kCargoEdgeMargin);
        const double y = w.random().real(kCargoEdgeMargin, w.room_height() - kCargoEdgeMargin);
        w.spawn(s.quarry, x, y, 0);
      } else {
        const Point p = edge_position(w);
        w.spawn(s.quarry, p.x, p.y, 0);
      }
      if (w.count(s.quarry) > before) break;
    }
  }
}

// The primary targets standing on the islands (the cargo ships at sea are not theirs).
int land_targets(World& w) {
  return static_cast<int>(w.count(oPrimaryTargets)) - static_cast<int>(w.count(oCargoShip));
}

int quarry_left(World& w, const Scenario& s) {
  if (s.goal == Goal::SinkAll) return static_cast<int>(w.count(s.quarry));
  if (s.goal == Goal::ClearTargets) return land_targets(w);
  return 0;
}

void keep_record(World& w, Instance& self, const Scenario& s) {
  const Record r = record_of(w, s);
  self[played] = r.played;
  self[won_count] = r.won;
  self[best] = r.best;
}

std::string best_line(const Instance& self) {
  Record r;
  r.played = static_cast<int>(self.get(played));
  r.won = static_cast<int>(self.get(won_count));
  r.best = static_cast<int>(self.get(best));
  return best_text(r);
}

void goal_create(World& w, Instance& self) {
  self[arrived] = 0;
  self[verdict] = static_cast<int>(Verdict::Playing);
  if (const Scenario* s = current_scenario(w)) keep_record(w, self, *s);
}

void goal_frame(World& w, Instance& self) {
  const Scenario* s = current_scenario(w);
  if (!s || verdict_of(self) != Verdict::Playing) return;
  if (!self.flag(arrived)) {
    if (!w.exists(oCarrier)) return;
    self[arrived] = 1;
    self[since] = static_cast<double>(w.frame());
    if (s->goal == Goal::SinkAll) {
      self[made_before] = static_cast<double>(w.made(s->quarry)) - static_cast<double>(w.count(s->quarry));
      send_quarry(w, *s);
    }
    self[at_start] = quarry_left(w, *s);
  }
  GoalState g;
  g.elapsed = elapsed(w, self);
  g.carrier_lost = !w.exists(oCarrier);
  g.quarry_left = quarry_left(w, *s);
  g.quarry_seen = s->goal == Goal::SinkAll && static_cast<double>(w.made(s->quarry)) > self.get(made_before);
  g.flags_held = static_cast<int>(w.count(oCaptureFlagUS));
  const Verdict v = decide(*s, g);
  if (v == Verdict::Playing) return;
  self[verdict] = static_cast<int>(v);
  self[ended] = g.elapsed;
  add_result(w, *s, v == Verdict::Won, g.elapsed);
  keep_record(w, self, *s);
  if (v == Verdict::Won) {
    if (!w.exists(oMissionWin)) w.spawn(oMissionWin, kBannerX, kBannerY, -100);
  } else if (!g.carrier_lost) {
    // A sunk carrier's wreck brings the lose banner itself.
    w.spawn(oMissionLose, kBannerX, kBannerY, -100);
  }
}

// What the goal has come to, in one line.
std::string tally(World& w, const Instance& self, const Scenario& s) {
  switch (s.goal) {
    case Goal::SinkAll: {
      const int total = static_cast<int>(static_cast<double>(w.made(s.quarry)) - self.get(made_before));
      const int left = static_cast<int>(w.count(s.quarry));
      const char* what = s.quarry == oCargoShip ? "Cargo ships sunk: " : "Enemy carriers sunk: ";
      return what + std::to_string(std::max(total - left, 0)) + " of " + std::to_string(std::max(total, 0));
    }
    case Goal::Survive:
      return "Held out for " +
             clock_text(verdict_of(self) == Verdict::Playing ? elapsed(w, self)
                                                             : static_cast<int>(self.get(ended))) +
             " of " + clock_text(s.limit);
    case Goal::TakeFlags:
      return "Flag points held: " + std::to_string(w.count(oCaptureFlagUS)) + " of " +
             std::to_string(s.count);
    case Goal::ClearTargets: {
      const int left = land_targets(w);
      return "Targets destroyed: " +
             std::to_string(std::max(static_cast<int>(self.get(at_start)) - left, 0)) +
             ", left: " + std::to_string(left);
    }
  }
  return "";
}

struct Line {
  std::string text;
  Color c;
};

// A panel of left-aligned lines about a point of the screen.
void draw_lines(World& w, Point c, const std::vector<Line>& lines) {
  double width = 0, height = 0;
  for (const Line& l : lines) {
    width = std::max(width, w.gfx().text_width(Font::Font2, l.text));
    height += w.gfx().text_height(Font::Font2, l.text) + 6;
  }
  const double left = c.x - width / 2, top = c.y - height / 2;
  look::panel(w, Rect{left - 20, top - 16, left + width + 20, top + height + 10}, 0.65);
  double y = top;
  for (const Line& l : lines) {
    w.gfx().text(Font::Font2, left, y, l.text, l.c, 1.0);
    y += w.gfx().text_height(Font::Font2, l.text) + 6;
  }
}

void goal_draw(World& w, Instance& self) {
  const Scenario* s = current_scenario(w);
  if (!s) return;
  const Point centre = w.layout().place(Point{400, 225}, Anchor::Centre);
  if (const Instance* start = w.first(oMissionStart)) {
    std::vector<Line> lines{{std::string("SCENARIO: ") + s->name, look::kOrange},
                            {s->briefing, look::kLightGrey},
                            {std::string("GOAL: ") + s->goal_text, look::kYellow},
                            {"Protect your carrier at all costs! Good luck captain!", look::kCyan},
                            {best_line(self), look::kGreen}};
    if (start->flag(close)) lines.push_back({"Tap or press Space to continue", look::kLightGrey});
    draw_lines(w, centre, lines);
    return;
  }
  const Verdict v = verdict_of(self);
  if (v == Verdict::Playing) {
    if (!self.flag(arrived)) return;
    const std::string text = std::string(s->name) + "   " + clock_text(s->limit - elapsed(w, self)) +
                             " left   " + tally(w, self, *s);
    const Point top = w.layout().place(Point{400, 146}, Anchor::Top);
    look::text_panel(w, top.x, top.y, text, Font::Font2, look::kLightGrey);
    return;
  }
  const bool won = v == Verdict::Won;
  std::string headline = won ? "SCENARIO WON: " : "SCENARIO LOST: ";
  headline += s->name;
  std::string reason;
  if (won) {
    reason = s->goal_text;
  } else if (!w.exists(oCarrier)) {
    reason = "YOUR CARRIER HAS BEEN DESTROYED!";
  } else {
    reason = "Time ran out before the goal was met.";
  }
  std::vector<Line> lines{{headline, won ? look::kGreen : look::kRed},
                          {reason, look::kYellow},
                          {"Time: " + clock_text(static_cast<int>(self.get(ended))), look::kLightGrey},
                          {tally(w, self, *s), look::kLightGrey}};
  // What the battle came to besides its goal, as the banner counted it.
  if (const auto r = results_shown(w)) {
    int sunk = 0, down = 0;
    for (const TallyRow& row : tally_rows()) {
      if (row.tally <= Tally::CargoShipsSunk) sunk += (*r)[row.tally];
      if (row.tally == Tally::FightersDown || row.tally == Tally::BombersDown) down += (*r)[row.tally];
    }
    const auto n = [&](Tally t) { return std::to_string((*r)[t]); };
    lines.push_back({"Ships sunk " + std::to_string(sunk) + "   Aircraft shot down " + std::to_string(down) +
                         "   Targets destroyed " + n(Tally::TargetsDestroyed),
                     look::kLightGrey});
    lines.push_back({"Flags taken " + n(Tally::FlagsTaken) + ", lost " + n(Tally::FlagsLost) +
                         "   Lost: planes " + n(Tally::PlanesLost) + ", sorties " + n(Tally::SortiesLost) +
                         ", landing craft " + n(Tally::CraftLost),
                     look::kLightGrey});
  }
  lines.push_back({best_line(self), look::kGreen});
  const Instance* win = w.first(oMissionWin);
  if (won && win && win->flag(close)) lines.push_back({"Tap or press Space to continue", look::kLightGrey});
  draw_lines(w, centre, lines);
}

}  // namespace

void register_scenario_goal(Registry& reg) {
  reg.kind(oScenarioGoal).on_create(goal_create).on_frame(goal_frame).on_gui_overlay(goal_draw);
}

}  // namespace mv
