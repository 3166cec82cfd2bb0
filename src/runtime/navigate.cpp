// SPDX-License-Identifier: GPL-3.0-or-later
// Ships finding their way round the islands: the sea chart laid from the solid
// instances, the course a hull takes toward a goal, and its step along it.
#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "runtime/world.h"

namespace mv {
namespace {

// Off a straight run a hull turns at most this many degrees a frame, so it sails arcs
// round a headland instead of jinking cell by cell; nearer its aim than kTightTurn it
// may turn at once, so that it never circles a point inside its turn.
constexpr double kSailTurn = 3;
constexpr double kTightTurn = 60;
// A hull that had to go astern keeps going astern this many frames (swinging toward its
// way as it can), so that the next frame's step ahead does not take back the room it made
// and leave it rocking in place at a dead end.
constexpr double kAsternFrames = 40;
const Field astern_left{"astern_left"};
// A route field made for a goal near the one wanted serves as well while the hull is
// still far off: within a sixth of the hull's distance from it, and only beyond
// kExactWithin cells, so that a moving goal is not chased field by field.
constexpr int kReuseShare = 6;
constexpr int kExactWithin = 16;
// Cells looked down the field for the farthest one in plain sight.
constexpr int kLookCells = 32;
// Pieces of land laid into a chart being made a frame (the largest map's 1,200 pieces
// over eight frames, under a millisecond each).
constexpr std::size_t kChartBodiesAFrame = 150;

}  // namespace

void World::prepare_chart() {
  std::vector<SeaChart::Body> land;
  for (KindRef k : solid_kinds_)
    for (Instance* p : ks(k).list)
      if (p && p->kind == k && !p->removed_ && has_box(*p))
        land.push_back({bbox(*p), [this, p](const Rect& cell) { return outline_meets(*p, cell); }});
  chart_.begin(room_ ? room_->width : kGuiWidth, room_ ? room_->height : kGuiHeight, std::move(land));
  charted_epoch_ = solid_epoch_;
}

void World::lay_chart_some() {
  if (!chart_.laying()) {
    if (charted_epoch_ == solid_epoch_) chart_.find_waters();
    return;
  }
  // Land that came or went since the laying began is laid from the start again.
  if (charted_epoch_ != solid_epoch_) prepare_chart();
  chart_.lay_some(kChartBodiesAFrame);
}

SeaChart& World::chart() {
  if (charted_epoch_ != solid_epoch_ || (!chart_.laid() && !chart_.laying())) prepare_chart();
  if (chart_.laying()) chart_.lay_some(static_cast<std::size_t>(-1));
  return chart_;
}

double World::reach(const Instance& inst) const {
  const Kind& kd = reg_.get(inst.kind);
  const SpriteInfo& si = sprites_->get(kd.mask ? kd.mask : inst.sprite);
  if (!si.known) return 0;
  const double across =
      std::max(std::abs(si.origin_x), std::abs(si.width - si.origin_x)) * std::abs(inst.xscale);
  const double down =
      std::max(std::abs(si.origin_y), std::abs(si.height - si.origin_y)) * std::abs(inst.yscale);
  return std::hypot(across, down);
}

World::Bearings World::bearings(const Instance& inst, double gx, double gy) {
  SeaChart& ch = chart();
  Bearings b;
  b.need = SeaChart::need_for(reach(inst));
  b.here = ch.cell_of(inst.x, inst.y);
  b.afloat = ch.open(b.here, b.need);
  // A hull pressed closer to land than its open water joins that water at the nearest
  // open cell.
  b.from = b.afloat ? b.here : ch.nearest_open(b.here, b.need);
  if (b.from < 0) return b;
  const int water = ch.body(b.from, b.need);
  const int gc = ch.cell_of(gx, gy);
  b.reachable = ch.open(gc, b.need) && ch.body(gc, b.need) == water;
  b.target = b.reachable ? gc : ch.nearest_in_body({gx, gy}, b.need, water);
  return b;
}

World::Route World::route(const Instance& inst, double gx, double gy, bool straight_blocked) {
  const Bearings b = bearings(inst, gx, gy);
  const Point here{inst.x, inst.y}, goal{gx, gy};
  if (b.target < 0) return {Course::Straight, goal};
  SeaChart& ch = chart_;
  // A goal beyond its water, with the shore straight ahead about as near the goal as its
  // water goes: the last of the way is straight at the goal, as far as the land lets it.
  if (!b.reachable) {
    const int shore = ch.first_closed(here, goal, b.need);
    const Point s = ch.centre(shore), t = ch.centre(b.target);
    if (shore >= 0 &&
        point_distance(s.x, s.y, gx, gy) <= point_distance(t.x, t.y, gx, gy) + (b.need + 2) * SeaChart::kCell)
      return {Course::Nearest, goal};
  }
  if (!b.afloat) return {Course::Around, ch.centre(b.from)};
  if (b.reachable && !straight_blocked && ch.sight(here, goal, b.need)) return {Course::Straight, goal};
  if (!b.reachable && ch.sight(here, ch.centre(b.target), b.need))
    return {Course::Around, ch.centre(b.target)};
  const int apart = ch.cells_apart(b.here, b.target);
  const int reuse = apart > kExactWithin ? apart / kReuseShare : 0;
  const SeaChart::Field* f = ch.field(b.target, b.need, reuse, frame_);
  auto unreached = [&] { return f->dist[static_cast<std::size_t>(b.here)] == SeaChart::kUnreached; };
  if (f && unreached() && reuse) f = ch.field(b.target, b.need, 0, frame_);
  if (!f || unreached()) return {Course::Held, goal};
  const int wp = ch.waypoint(*f, here, kLookCells);
  return {Course::Around, wp == b.here && b.reachable ? goal : ch.centre(wp)};
}

double World::nearest_water(const Instance& inst, double x, double y) {
  const Bearings b = bearings(inst, x, y);
  if (b.from < 0 || b.reachable) return 0;
  if (b.target < 0) return kFar;
  const Point c = chart_.centre(b.target);
  return point_distance(c.x, c.y, x, y);
}

bool World::charted_open(const Instance& inst, double x, double y) {
  if (!chart_.laid() || charted_epoch_ != solid_epoch_) return false;
  return chart_.open(chart_.cell_of(x, y), SeaChart::need_for(reach(inst)));
}

bool World::free_at_heading(Instance& inst, double x, double y, double heading) {
  // Open water on the chart is clear of land at any heading: no need to ask the land.
  if (charted_open(inst, x, y)) return true;
  const double was = inst.angle;
  inst.angle = heading;
  const bool free = place_free(inst, x, y);
  inst.angle = was;
  return free;
}

bool World::sail(Instance& inst, Point to, double step, bool closing) {
  const double d = point_distance(inst.x, inst.y, to.x, to.y);
  if (d <= 1e-9) return false;
  const double want = point_direction(inst.x, inst.y, to.x, to.y);
  const double most = d < kTightTurn ? 180.0 : kSailTurn;
  const double turn = std::clamp(angle_difference(want, inst.direction), -most, most);
  const double go = std::min(step, d);
  if (!closing && inst.get(astern_left) > 0) {
    inst[astern_left] -= 1;
    const Point back = offset(inst.x, inst.y, -go, inst.direction);
    const double swung = wrap_angle(
        inst.direction + std::clamp(angle_difference(want, inst.direction), -kSailTurn, kSailTurn));
    for (double heading : {swung, inst.direction}) {
      if (!free_at_heading(inst, back.x, back.y, heading)) continue;
      inst.x = back.x;
      inst.y = back.y;
      inst.direction = heading;
      inst.angle = heading;
      return true;
    }
    inst[astern_left] = 0;
  }
  // A hull already touching land (swung against it, or come in there) backs out along
  // its way, so that nothing stays wedged on a beach.
  const bool wedged = !free_at_heading(inst, inst.x, inst.y, inst.angle);
  const double tries[] = {inst.direction + turn, want, want + 30, want - 30, want + 60, want - 60};
  for (double dir : closing ? std::span(tries).subspan(1, 1) : std::span(tries)) {
    const Point p = offset(inst.x, inst.y, go, dir);
    // The hull turns as it goes: its box is tried at the heading it will lie at.
    if (!wedged && !free_at_heading(inst, p.x, p.y, dir)) continue;
    inst.x = p.x;
    inst.y = p.y;
    inst.direction = wrap_angle(dir);
    return true;
  }
  if (closing) return false;
  // Bow on to a beach with no room to swing: it goes astern, heading as it lies, until
  // it has room to turn.
  const Point back = offset(inst.x, inst.y, -go, inst.direction);
  if (free_at_heading(inst, back.x, back.y, inst.angle)) {
    inst.x = back.x;
    inst.y = back.y;
    inst[astern_left] = kAsternFrames;
    return true;
  }
  // Boxed in a cove: it swings toward its way where it lies (its box may then meet the
  // shore, and it backs out from there).
  inst.direction =
      wrap_angle(inst.direction + std::clamp(angle_difference(want, inst.direction), -kSailTurn, kSailTurn));
  return false;
}

World::Course World::navigate(Instance& inst, double gx, double gy, double step, const SteerSettings& s) {
  const double x0 = inst.x, y0 = inst.y, dir0 = inst.direction;
  auto moved = [&] { return inst.x != x0 || inst.y != y0; };
  // The straight step tries the hull's box at its old heading; one that would lie on
  // land at its new heading is not taken.
  auto straight = [&] {
    const bool reached = steer_toward(inst, gx, gy, step, s);
    if (moved() && !free_at_heading(inst, inst.x, inst.y, inst.direction)) {
      inst.x = x0;
      inst.y = y0;
      inst.direction = dir0;
      return false;
    }
    return reached || moved();
  };
  Route r = route(inst, gx, gy, false);
  switch (r.way) {
    case Course::Straight:
      if (straight()) return Course::Straight;
      // The look ahead meets land the chart leaves open: round it by the chart.
      r = route(inst, gx, gy, true);
      if (r.way != Course::Around) return Course::Held;
      return sail(inst, r.to, step) ? Course::Around : Course::Held;
    case Course::Nearest:
      // Where the look ahead meets the beach, the hull edges on until its own box does.
      if (!straight()) sail(inst, {gx, gy}, step, true);
      return Course::Nearest;
    case Course::Around:
      return sail(inst, r.to, step) ? Course::Around : Course::Held;
    case Course::Held:
      // Its route is still being made: straight on if the way is clear, as before.
      return straight() ? Course::Straight : Course::Held;
  }
  return Course::Held;
}

}  // namespace mv
