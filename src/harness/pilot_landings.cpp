// SPDX-License-Identifier: GPL-3.0-or-later
// The autopilot's landings: the carrier steams in until its bow lies close off the flag
// it is for, stops and puts a landing craft in the water; the craft runs in, its marines
// walk to the flag, shooting the riflemen about it from beyond their reach, and once it
// is taken stand guard on it. A garrison gives its craft back to the carrier without the
// run home, and frees the carrier's helm at once.
#include <cmath>

#include "common/fields.h"
#include "common/names.h"
#include "harness/pilots.h"
#include "runtime/world.h"

namespace mv {
namespace {

// Where the carrier puts its landing craft in the water, ahead of it.
constexpr double kLaunchAhead = 212;
// The carrier rings down all stop with its craft's launch point this near the flag (it
// runs on some 50 while it stops), and launches from rest with it at most this far off.
constexpr double kStopWithin = 220;
constexpr double kLaunchWithin = 700;
constexpr double kAbeam = 50;  // degrees off the bow
// All stop takes the carrier from full ahead to rest in 100 frames.
constexpr std::uint64_t kStopFrames = 110;
// Frames between taps of one key, so that each is a press of its own.
constexpr std::uint64_t kTapGap = 10;
// A craft stands on this far from the carrier before it turns for a flag astern.
constexpr double kClearOfCarrier = 450;
// A craft out this long gives up and comes home.
constexpr std::uint64_t kCraftOutFrames = 4000;
// Marines ashore this long stand guard where they are.
constexpr std::uint64_t kAshoreFrames = 3000;
// The enemy's riflemen reach 128 from their edge: marines halt further off than that and
// shoot, their own rifles carrying 350; a rifle fires once a press, 30 frames apart.
constexpr double kEngageAt = 210;
constexpr double kAimSlack = 1.5;  // degrees: the marines turn 1.5 a frame
constexpr std::uint64_t kRifleGap = 31;
// A craft keeps this far off them, standing round them at this many degrees off the
// way straight out, for this long at most before it goes straight in.
constexpr double kBeachClear = 240, kRound = 70;
constexpr std::uint64_t kRoundFor = 500;
// A flag that a landing was lost going for is tried again as though it lay this much
// farther off: another nearer goes first.
constexpr double kLostFarther = 1500;
// The enemy's guard of a flag stands within this of it.
constexpr double kGuardAbout = 64;
// A carrier with its launch point among the enemy's riflemen backs off at this speed,
// for this long at most; over the water, a launch this near them is as bad as one ashore.
constexpr double kBackOffSpeed = -0.5;
constexpr std::uint64_t kBackOffFrames = 600;
constexpr double kHotAtSea = 150;
// A flag is taken with the marines on it, and they stand guard there. A craft whose flag
// others took makes for another this near.
constexpr double kOnTheFlag = 10;
constexpr double kWalkOn = 500;
// A garrison staged on another's spot is lost with its craft: marines stand guard this
// far at least from the nearest.
constexpr double kGarrisonApart = 64;
// Enemy fighters this near the carrier, or the flag, strafe and torpedo a craft going in
// and a carrier lying stopped for it: the landing waits for them to pass, this long at
// most (fighters on patrol over the islands stay).
constexpr double kFightersOver = 500;
constexpr std::uint64_t kFightersWait = 900;

const Field stopping{"stopping"};  // all stop rung down: the carrier is coming to rest

// The nearest that the marines see of what fires on them ashore: the enemy's riflemen,
// and the bunkers, towers and armour with their machine guns (reaching 160 at most),
// each counted this much nearer than it stands, so that the marines halt beyond the
// reach of all of them and shoot.
struct Threat {
  KindRef kind;
  double nearer;
};
const Threat kThreats[] = {{oAiLcpMarines, 0}, {oAiMarines, 0}, {oTower, 40}, {oBunker, 40}, {oArmor, 10}};

Instance* threat_near(World& w, double x, double y, double within) {
  Instance* best = nullptr;
  double best_d = 1e18;
  for (const Threat& t : kThreats)
    if (Instance* e = nearest_seen(w, t.kind, x, y))
      if (const double d = point_distance(x, y, e->x, e->y) - t.nearer; d < best_d) best_d = d, best = e;
  return best && best_d < within ? best : nullptr;
}
Instance* threat_near(World& w, const Instance& m, double within = kEngageAt) {
  return threat_near(w, m.x, m.y, within);
}

}  // namespace

Instance* Autopilot::landing_flag(World& w, const Instance& cv) {
  // The nearest flag to the bow, a flag that landings were lost going for counted as
  // though it lay farther off for each.
  const Point launch = offset(cv.x, cv.y, kLaunchAhead, cv.angle);
  Instance* best = nullptr;
  double best_d = 1e18;
  w.for_each(oCaptureFlag, [&](Instance& f) {
    const auto lost = lost_at_.find(f.id);
    const double d = point_distance(launch.x, launch.y, f.x, f.y) +
                     (lost == lost_at_.end() ? 0 : lost->second * kLostFarther);
    if (d < best_d) best_d = d, best = &f;
  });
  return best;
}

Instance* Autopilot::landing_flag_to_bomb(World& w, const Instance& cv, double reach) {
  Instance* f = cv.get(lcp) > 0 ? landing_flag(w, cv) : nullptr;
  if (!f || point_distance(cv.x, cv.y, f->x, f->y) > reach) return nullptr;
  Instance* g = w.nearest(oAiMarines, f->x, f->y);
  return g && point_distance(f->x, f->y, g->x, g->y) < kGuardAbout ? g : nullptr;
}

void Autopilot::steer_unit(World& w, const Instance& unit, double goal_x, double goal_y) {
  double goal_dir = point_direction(unit.x, unit.y, goal_x, goal_y);
  const double margin = 200, rw = w.room_width(), rh = w.room_height();
  if (unit.x < margin || unit.x > rw - margin || unit.y < margin || unit.y > rh - margin)
    goal_dir = point_direction(unit.x, unit.y, rw / 2, rh / 2);
  const double turn = angle_difference(goal_dir, unit.angle);
  hold(w, Key::A, turn > 1.5);
  hold(w, Key::D, turn < -1.5);
}

bool Autopilot::launch_landing(World& w, std::uint64_t frame, Instance& cv) {
  // Not with a raid coming in: stopped for a landing, the carrier cannot get out of a
  // torpedo's way, and under way it can. The landing goes when the sky and the sea
  // about are clear.
  if (cv.get(lcp) <= 0 || raid_inbound(w, cv)) return false;
  const Point launch = offset(cv.x, cv.y, kLaunchAhead, cv.angle);
  Instance* goal = landing_flag(w, cv);
  if (!goal) return false;
  const double d = point_distance(launch.x, launch.y, goal->x, goal->y);
  // Under way the carrier steams on until its bow lies close off the flag; from rest, a
  // flag a short run off is near enough.
  // A flag abeam, within the carrier's turning circle, would be circled for ever: near
  // enough for the craft's run.
  const bool abeam =
      std::fabs(angle_difference(point_direction(cv.x, cv.y, goal->x, goal->y), cv.angle)) > kAbeam;
  // Backing off (below), the carrier is as good as at rest.
  if (d > (cv.speed > 0 && cv.get(stopping) == 0 && !abeam ? kStopWithin : kLaunchWithin)) return false;
  // Nor with an enemy warship's guns reaching the carrier, which would lie stopped under
  // them with its helm the landing's; nor with enemy fighters over it or over the flag,
  // for a while.
  if (warship_in_reach(w, cv)) return false;
  if (fighter_over(w, cv.x, cv.y, kFightersOver) || fighter_over(w, goal->x, goal->y, kFightersOver)) {
    if (fighters_since_ == 0) fighters_since_ = frame;
    if (frame - fighters_since_ < kFightersWait) return false;
  } else {
    fighters_since_ = 0;
  }
  release_all(w);
  // A craft put in the water over an island, or just off its beach, lands its marines at
  // once: among the enemy's riflemen they fall before they can shoot. The carrier backs
  // off until its launch point lies clear of them, for a while at most.
  const bool ashore = w.point_test(oIslandTerrain, launch.x, launch.y);
  if (threat_near(w, launch.x, launch.y, ashore ? kBeachClear : kHotAtSea)) {
    if (backing_since_ == 0) backing_since_ = frame;
    if (frame - backing_since_ < kBackOffFrames) {
      hold(w, Key::S, cv.speed > kBackOffSpeed);
      return true;
    }
  } else {
    backing_since_ = 0;
  }
  // The carrier lies stopped while the landing is out: under way and out of hand it
  // would run on over the craft, or to the edge of the theatre.
  // The craft goes in as the carrier slows: it gathers way as fast as the carrier loses
  // it, and keeps clear of the bow.
  if (cv.speed > 0 && cv.get(stopping) == 0) {
    if (frame - last_stop_ > kStopFrames) {
      tap_key(w, Key::Q);
      last_stop_ = frame;
    }
    return true;
  }
  if (cv.speed < 0) {
    if (cv.get(stopping) == 0 && frame - last_stop_ > kStopFrames) {
      tap_key(w, Key::Q);
      last_stop_ = frame;
    }
    return true;
  }
  // A key tapped on each frame is a key held: one press, then none.
  if (frame - last_l_ <= kTapGap) return true;
  tap_key(w, Key::L);
  last_l_ = frame;
  landing_since_ = frame;
  backing_since_ = fighters_since_ = 0;
  landing_target_ = goal->id;
  landing_out_ = true;
  staged_ = false;
  lcp_at_launch_ = cv.get(lcp) - 1;
  landed_ = going_home_ = false;
  ashore_since_ = 0;
  ++landings_;
  // Flags are the slow part of a battle: two landings go out for each flight of the plane.
  plane_next_ = landings_ % 2 == 0;
  return true;
}

bool Autopilot::stand_guard(World& w, std::uint64_t frame, const Instance& m) {
  // Clear of another garrison's spot first, or the new one is lost with its craft.
  if (const Instance* g = w.nearest(oMarineGarrison, m.x, m.y);
      g && point_distance(m.x, m.y, g->x, g->y) < kGarrisonApart) {
    const Point away = offset(m.x, m.y, 100, point_direction(g->x, g->y, m.x, m.y));
    steer_unit(w, m, away.x, away.y);
    hold(w, Key::S, false);
    hold(w, Key::W, m.speed == 0);
    return false;
  }
  release_all(w);
  if (frame - last_l_ > kTapGap) {
    tap_key(w, Key::L);
    last_l_ = frame;
    staged_ = true;
  }
  return true;
}

bool Autopilot::drive_landing(World& w, std::uint64_t frame, Instance& cv) {
  Instance* craft = w.first(oLCP);
  Instance* m = w.first(oMarines);
  if (!craft && !m) {
    // Gone, neither standing guard nor docked: the landing was lost.
    if (landing_out_ && !staged_ && cv.get(lcp) <= lcp_at_launch_) ++lost_at_[landing_target_];
    landing_out_ = false;
    return false;
  }
  // The unit's keys are locked while the deck gun is manned.
  if (const Instance* gun = w.find(cv.ref(deckgun)); gun && gun->flag(active)) {
    if (frame - last_gun_ > 30) {
      tap_key(w, Key::G);
      last_gun_ = frame;
    }
    return true;
  }
  // The views went back to the carrier (a camera return after the last garrison stood
  // guard) with the craft or the marines still out: the zoom key finds them again.
  if (const Instance& u = craft ? *craft : *m; !seen(w, u) && frame - last_zoom_ > kTapGap * 3) {
    tap_key(w, Key::PageUp);
    last_zoom_ = frame;
  }
  // The carrier stays where the craft left it.
  if (cv.speed != 0 && cv.get(stopping) == 0 && frame - last_stop_ > kStopFrames) {
    tap_key(w, Key::Q);
    last_stop_ = frame;
  }
  Instance* goal = w.find(landing_target_);
  if (goal && goal->kind != oCaptureFlag) goal = nullptr;  // taken, or gone
  // A craft whose flag was taken by others finds the next. Marines that took theirs stand
  // guard on it: a flag left without a garrison falls to the next landing party that comes.
  if (!goal && !going_home_ && craft) {
    if (Instance* next = w.nearest(oCaptureFlag, craft->x, craft->y);
        next && point_distance(craft->x, craft->y, next->x, next->y) < kWalkOn) {
      goal = next;
      landing_target_ = next->id;
    }
  }
  if (craft) {
    // Out to the beach by the flag, or home to dock once the marines are done.
    if (!going_home_ && (!goal || frame - landing_since_ > kCraftOutFrames)) going_home_ = true;
    hold(w, Key::S, false);
    hold(w, Key::W, craft->speed < 1);
    if (going_home_) {
      steer_unit(w, *craft, cv.x, cv.y);
    } else {
      // Riflemen or guns about the beach it runs at: the craft stands round them, out of
      // their reach, and lands where they cannot fire on the marines as they come ashore.
      if (const Instance* t =
              frame - landing_since_ < kRoundFor ? threat_near(w, *craft, kBeachClear) : nullptr) {
        const Point round =
            offset(craft->x, craft->y, 100, point_direction(t->x, t->y, craft->x, craft->y) + kRound);
        steer_unit(w, *craft, round.x, round.y);
      } else {
        steer_unit(w, *craft, goal->x, goal->y);
      }
      // A flag astern: the craft stands on clear of the carrier before it comes round,
      // or it turns into the hull and docks again at once.
      const double turn =
          angle_difference(point_direction(craft->x, craft->y, goal->x, goal->y), craft->angle);
      if (std::fabs(turn) > 90 && point_distance(craft->x, craft->y, cv.x, cv.y) < kClearOfCarrier) {
        hold(w, Key::A, false);
        hold(w, Key::D, false);
      }
    }
    return true;
  }
  if (!landed_) {
    landed_ = true;
    ashore_since_ = frame;
  }
  // Riflemen and guns come first: halted out of their reach, faced and shot at until they
  // fall.
  if (Instance* e = threat_near(w, *m); e && m->get(mg) > 0) {
    hold(w, Key::W, false);
    hold(w, Key::S, m->speed != 0);
    const double turn = angle_difference(point_direction(m->x, m->y, e->x, e->y), m->angle);
    hold(w, Key::A, turn > kAimSlack);
    hold(w, Key::D, turn < -kAimSlack);
    if (std::fabs(turn) <= kAimSlack && frame - last_shot_ > kRifleGap) {
      tap_key(w, Key::Space);
      last_shot_ = frame;
    }
    return true;
  }
  // Out of rounds, or ashore too long: the marines stand guard where they are, and a
  // garrison fights on with rounds that never run out.
  if (m->get(mg) <= 0 || frame - ashore_since_ > kAshoreFrames) {
    stand_guard(w, frame, *m);
    return true;
  }
  // The flag is taken: they stand guard on it.
  if (!goal) {
    stand_guard(w, frame, *m);
    return true;
  }
  // To the flag and onto it.
  const bool there = point_distance(m->x, m->y, goal->x, goal->y) < kOnTheFlag;
  if (!there) steer_unit(w, *m, goal->x, goal->y);
  hold(w, Key::W, !there && m->speed == 0);
  hold(w, Key::S, there && m->speed != 0);
  if (there) {
    hold(w, Key::A, false);
    hold(w, Key::D, false);
  }
  return true;
}

}  // namespace mv
