// Ships finding their way round the islands: the sea chart laid from the solid
// instances, the course a hull takes toward a goal, and its step along it.
#include <algorithm>
#include <cmath>

#include "runtime/world.h"

namespace mv {
namespace {

// Off a straight run a hull turns at most this many degrees a frame, so it sails arcs
// round a headland instead of jinking cell by cell; nearer its aim than kTightTurn it
// may turn at once, so that it never circles a point inside its turn.
constexpr double kSailTurn = 3;
constexpr double kTightTurn = 60;
// A route field made for a goal this many cells from the one wanted serves as well while
// the hull is still far off (four times as far): a moving goal is not chased field by field.
constexpr int kReuseCells = 4;
// Cells looked down the field for the farthest one in plain sight.
constexpr int kLookCells = 32;

}  // namespace

SeaChart& World::chart() {
  if (charted_epoch_ == solid_epoch_ && chart_.laid()) return chart_;
  std::vector<SeaChart::Body> land;
  for (KindRef k : solid_kinds_)
    for (Instance* p : ks(k).list)
      if (p && p->kind == k && !p->removed_ && has_box(*p))
        land.push_back({bbox(*p), [this, p](const Rect& cell) { return outline_meets(*p, cell); }});
  chart_.lay(room_ ? room_->width : kGuiWidth, room_ ? room_->height : kGuiHeight, land);
  charted_epoch_ = solid_epoch_;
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

World::Route World::route(const Instance& inst, double gx, double gy, bool straight_blocked) {
  SeaChart& ch = chart();
  const int need = SeaChart::need_for(reach(inst));
  const Point here{inst.x, inst.y}, goal{gx, gy};
  const int hc = ch.cell_of(here.x, here.y);
  const bool afloat = ch.open(hc, need);
  // A hull pressed closer to land than its open water joins that water at the nearest
  // open cell.
  const int from = afloat ? hc : ch.nearest_open(hc, need);
  if (from < 0) return {Course::Straight, goal};
  const int water = ch.body(from, need);
  const int gc = ch.cell_of(gx, gy);
  const bool reachable = ch.open(gc, need) && ch.body(gc, need) == water;
  const int target = reachable ? gc : ch.nearest_in_body(goal, need, water);
  if (target < 0) return {Course::Straight, goal};
  // As near as its water goes: the last of the way is straight at the goal, as far as
  // the land lets the hull go.
  if (!reachable && ch.cells_apart(hc, target) <= need + 2) return {Course::Nearest, goal};
  if (!afloat) return {Course::Around, ch.centre(from)};
  if (reachable && !straight_blocked && ch.sight(here, goal, need)) return {Course::Straight, goal};
  if (!reachable && ch.sight(here, ch.centre(target), need)) return {Course::Around, ch.centre(target)};
  const int reuse = ch.cells_apart(hc, target) > 4 * kReuseCells ? kReuseCells : 0;
  const SeaChart::Field* f = ch.field(target, need, reuse, frame_);
  if (f && f->dist[static_cast<std::size_t>(hc)] == SeaChart::kUnreached && reuse)
    f = ch.field(target, need, 0, frame_);
  if (!f || f->dist[static_cast<std::size_t>(hc)] == SeaChart::kUnreached) return {Course::Held, goal};
  const int wp = ch.waypoint(*f, here, kLookCells);
  return {Course::Around, wp == hc && reachable ? goal : ch.centre(wp)};
}

bool World::sail(Instance& inst, Point to, double step) {
  const double d = point_distance(inst.x, inst.y, to.x, to.y);
  if (d <= 1e-9) return false;
  const double want = point_direction(inst.x, inst.y, to.x, to.y);
  const double most = d < kTightTurn ? 180.0 : kSailTurn;
  const double turn = std::clamp(angle_difference(want, inst.direction), -most, most);
  const double tries[] = {inst.direction + turn, want, want + 30, want - 30, want + 60, want - 60};
  const double go = std::min(step, d);
  for (double dir : tries) {
    const Point p = offset(inst.x, inst.y, go, dir);
    if (!place_free(inst, p.x, p.y)) continue;
    inst.x = p.x;
    inst.y = p.y;
    inst.direction = wrap_angle(dir);
    return true;
  }
  return false;
}

World::Course World::navigate(Instance& inst, double gx, double gy, double step, const SteerSettings& s) {
  const double x0 = inst.x, y0 = inst.y;
  auto moved = [&] { return inst.x != x0 || inst.y != y0; };
  Route r = route(inst, gx, gy, false);
  switch (r.way) {
    case Course::Straight:
      if (steer_toward(inst, gx, gy, step, s) || moved()) return Course::Straight;
      // The look ahead meets land the chart leaves open: round it by the chart.
      r = route(inst, gx, gy, true);
      if (r.way != Course::Around) return Course::Held;
      return sail(inst, r.to, step) ? Course::Around : Course::Held;
    case Course::Nearest:
      steer_toward(inst, gx, gy, step, s);
      return Course::Nearest;
    case Course::Around:
      return sail(inst, r.to, step) ? Course::Around : Course::Held;
    case Course::Held:
      // Its route is still being made: straight on if the way is clear, as before.
      steer_toward(inst, gx, gy, step, s);
      return moved() ? Course::Straight : Course::Held;
  }
  return Course::Held;
}

}  // namespace mv
