// The autopilot and the monkey. The autopilot sees what a player sees: the units
// inside the shown views and the readouts of the HUD (the carrier's and the plane's
// figures, the radar pointer toward the nearest target, the homing arrow toward the
// carrier). It never reads a unit that is off screen.
#include "harness/pilots.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/fields.h"
#include "common/names.h"
#include "harness/script.h"
#include "runtime/world.h"

namespace mv {
namespace {

// A landing goes for a flag this far from the carrier at most, that the craft beaches
// this near to; the beach is looked for in steps of this.
constexpr double kLandingReach = 2600;
constexpr double kBeachToFlag = 260;
constexpr double kBeachStep = 8;
// Where the carrier puts its landing craft in the water, ahead of it.
constexpr double kLaunchAhead = 212;
// The carrier steams in until its craft has no farther than this to run to the flag: a
// craft makes one unit a frame, and the marines wait for it out and back.
constexpr double kLaunchWithin = 800;
// All stop takes the carrier from full ahead to rest in 100 frames.
constexpr std::uint64_t kStopFrames = 110;
// Frames between taps of one key, so that each is a press of its own.
constexpr std::uint64_t kTapGap = 10;
// A craft stands on this far from the carrier before it turns for a flag astern.
constexpr double kClearOfCarrier = 450;
// A craft out this long gives up and comes home.
constexpr std::uint64_t kCraftOutFrames = 6000;
// Marines ashore this long go home or stand guard.
constexpr std::uint64_t kAshoreFrames = 5000;
// The enemy's riflemen reach 128 from their edge: marines halt further off than that and
// shoot, their own rifles carrying 350; a rifle fires once a press, 30 frames apart.
constexpr double kEngageAt = 210;
constexpr double kAimSlack = 1.5;  // degrees: the marines turn 1.5 a frame
constexpr std::uint64_t kRifleGap = 31;
// A flag is taken with the marines on it; they walk on to another this near while they
// have the rounds for its guard.
constexpr double kOnTheFlag = 10;
constexpr double kWalkOn = 700;
constexpr double kRoundsToGoOn = 25;
// A garrison staged on another's spot is lost with its craft.
constexpr double kGarrisonApart = 64;
// The plane goes for warships this near the carrier.
constexpr double kShipReach = 2000;

// Where a landing craft run straight from (x0, y0) toward (x1, y1) meets the first island:
// its distance along the way, or -1 if the way stays at sea.
double beach_along(World& w, double x0, double y0, double x1, double y1) {
  const double d = point_distance(x0, y0, x1, y1);
  for (double t = 0; t < d; t += kBeachStep)
    if (w.point_test(oIslandTerrain, x0 + (x1 - x0) * t / d, y0 + (y1 - y0) * t / d)) return t;
  return -1;
}

// What a landing is for: the nearest enemy flag that a craft run straight in from (x, y)
// puts its marines ashore near, on the flag's own island and not on another in the way.
// The planes see to the primary targets.
Instance* landing_goal(World& w, double x, double y) {
  Instance* best = nullptr;
  double best_d = 1e18;
  w.for_each(oCaptureFlag, [&](Instance& f) {
    const double d = point_distance(x, y, f.x, f.y);
    if (d >= best_d || d > kLandingReach) return;
    const double beach = beach_along(w, x, y, f.x, f.y);
    if (beach < 0 || d - beach > kBeachToFlag) return;
    best_d = d, best = &f;
  });
  // None so: the nearest in reach, its marines walking over or boarding again to go
  // round. One farther off is steamed toward first.
  if (best) return best;
  Instance* nearest = w.nearest(oCaptureFlag, x, y);
  return nearest && point_distance(x, y, nearest->x, nearest->y) <= kLandingReach ? nearest : nullptr;
}

// Is one of a kind within this distance of the unit?
bool near_one(World& w, KindRef k, const Instance& unit, double d) {
  const Instance* p = w.nearest(k, unit.x, unit.y);
  return p && point_distance(unit.x, unit.y, p->x, p->y) < d;
}

// The nearest enemy rifleman the marines can see.
Instance* infantry_near(World& w, const Instance& m) {
  Instance* best = nullptr;
  double best_d = 1e18;
  for (KindRef k : {oAiLcpMarines, oAiMarines})
    if (Instance* e = nearest_seen(w, k, m.x, m.y))
      if (const double d = point_distance(m.x, m.y, e->x, e->y); d < best_d) best_d = d, best = e;
  return best;
}

}  // namespace

// Is the instance on screen, in one of the shown views?
bool seen(const World& w, const Instance& p) {
  for (int n = 0; n < kViewCount; ++n)
    if (w.view(n).shown && w.shown_rect(n).contains(p.x, p.y)) return true;
  return false;
}

// The nearest unit of a kind that the player can see, or null.
Instance* nearest_seen(World& w, KindRef k, double x, double y) {
  Instance* best = nullptr;
  double best_d = 1e18;
  w.for_each(k, [&](Instance& p) {
    if (!seen(w, p)) return;
    const double d = point_distance(x, y, p.x, p.y);
    if (d < best_d) best_d = d, best = &p;
  });
  return best;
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
  if (cv.get(lcp) <= 0) return false;
  const Point launch = offset(cv.x, cv.y, kLaunchAhead, cv.angle);
  Instance* goal = landing_goal(w, launch.x, launch.y);
  if (!goal) return false;
  if (point_distance(launch.x, launch.y, goal->x, goal->y) > kLaunchWithin && cv.speed != 0) return false;
  release_all(w);
  // The carrier lies stopped while the landing is out: under way and out of hand it
  // would run on to the edge of the theatre, and a craft comes home sooner to a carrier
  // where it left it.
  if (cv.speed != 0) {
    if (frame - last_stop_ > kStopFrames) {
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
  landing_target_ = goal->id;
  landed_ = going_home_ = false;
  ashore_since_ = 0;
  ++landings_;
  // Flags are the slow part of a battle: two landings go out for each flight of the plane.
  plane_next_ = landings_ % 2 == 0;
  return true;
}

bool Autopilot::drive_landing(World& w, std::uint64_t frame, Instance& cv) {
  Instance* craft = w.first(oLCP);
  Instance* m = w.first(oMarines);
  if (!craft && !m) return false;
  // The unit's keys are locked while the deck gun is manned.
  if (const Instance* gun = w.find(cv.ref(deckgun)); gun && gun->flag(active)) {
    if (frame - last_gun_ > 30) {
      tap_key(w, Key::G);
      last_gun_ = frame;
    }
    return true;
  }
  // The carrier stays where the craft left it.
  if (cv.speed != 0 && frame - last_stop_ > kStopFrames) {
    tap_key(w, Key::Q);
    last_stop_ = frame;
  }
  Instance* goal = w.find(landing_target_);
  if (goal && goal->kind != oCaptureFlag) goal = nullptr;  // taken, or gone
  if (craft) {
    // Out to the beach by the flag, or home to dock once the marines are done.
    if (!going_home_ && (!goal || frame - landing_since_ > kCraftOutFrames)) going_home_ = true;
    hold(w, Key::S, false);
    hold(w, Key::W, craft->speed < 1);
    if (going_home_) {
      steer_unit(w, *craft, cv.x, cv.y);
    } else {
      steer_unit(w, *craft, goal->x, goal->y);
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
  // Riflemen come first: halted out of their reach, faced and shot at until they fall.
  if (Instance* e = infantry_near(w, *m);
      e && point_distance(m->x, m->y, e->x, e->y) < kEngageAt && m->get(mg) > 0) {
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
  if (!going_home_ && !goal) {
    // The flag is taken: on to the next one near by while the rifles last.
    Instance* next = w.nearest(oCaptureFlag, m->x, m->y);
    if (next && m->get(mg) >= kRoundsToGoOn && frame - ashore_since_ < kAshoreFrames &&
        point_distance(m->x, m->y, next->x, next->y) < kWalkOn) {
      goal = next;
      landing_target_ = next->id;
    } else if (near_one(w, oCaptureFlagUS, *m, kOnTheFlag * 3) &&
               !near_one(w, oMarineGarrison, *m, kGarrisonApart)) {
      // Every other landing stands guard on the flag it took, and the craft comes back
      // to the carrier by itself.
      release_all(w);
      if (frame - last_l_ > kTapGap) {
        tap_key(w, Key::L);
        last_l_ = frame;
      }
      return true;
    } else {
      going_home_ = true;
    }
  }
  if (!going_home_ && frame - ashore_since_ > kAshoreFrames) going_home_ = true;
  // To the flag and onto it, or back to the water toward the carrier and aboard.
  const double gx = going_home_ ? cv.x : goal->x, gy = going_home_ ? cv.y : goal->y;
  const bool there = !going_home_ && point_distance(m->x, m->y, gx, gy) < kOnTheFlag;
  if (!there) steer_unit(w, *m, gx, gy);
  hold(w, Key::W, !there && m->speed == 0);
  hold(w, Key::S, there && m->speed != 0);
  if (there) {
    hold(w, Key::A, false);
    hold(w, Key::D, false);
  }
  return true;
}

void Autopilot::hold(World& w, Key k, bool down) {
  const auto i = static_cast<size_t>(k);
  if (held_[i] == down) return;
  held_[i] = down;
  w.input().set_key(k, down);
}

void Autopilot::tap_key(World& w, Key k) {
  w.input().set_key(k, true);
  w.input().set_key(k, false);  // the input latches it for the coming frame
}

void Autopilot::release_all(World& w) {
  for (int k = 1; k < kKeyCount; ++k) hold(w, static_cast<Key>(k), false);
}

void Autopilot::drive(World& w, std::uint64_t frame) {
  if (w.room().name != room_) {
    room_ = w.room().name;
    room_since_ = frame;
    release_all(w);
  }
  const std::uint64_t in_room = frame - room_since_;
  // The menus' buttons and the banners are laid out on the 800 x 450 layer and seen
  // about the screen's centre.
  auto tap = [&](double x, double y) {
    if (frame - last_tap_ < 20) return;
    last_tap_ = frame;
    const Point at = w.layout().place(Point{x, y}, Anchor::Centre);
    press_pointer(w, 9000 + static_cast<std::int64_t>(frame % 1000), at.x, at.y);
  };
  // Lift pointers pressed last frame.
  for (const Pointer& p : std::vector<Pointer>(w.input().pointers()))
    if (p.id >= 9000 && p.id < 10000) w.input().pointer_up(p.id);

  if (room_ == "rTitle") {
    if (in_room == 30) tap(160, 192);  // NEW GAME, once: a second click starts the wait again
    return;
  }
  if (room_ == "rOptions" || room_ == "rAbout" || room_ == "rScenarios") {
    tap(704, 384);
    return;
  }
  if (w.exists(oMissionStart) || w.exists(oMissionWin)) {
    if (in_room > 70 || w.exists(oMissionWin)) tap(400, 225);
    return;
  }
  if (room_ == "rTutorial" && drive_tutorial(w, frame)) return;
  Instance* cv = w.first(oCarrier);
  Instance* plane = w.first(oPlane);
  if (!cv) {
    release_all(w);
    return;
  }
  send_sorties(w, frame);
  watch_for_enemy_carrier(w, frame);
  // A carrier the player commands is always on screen: the views follow it.
  const double rw = w.room_width(), rh = w.room_height();

  if (plane) {
    hold(w, Key::W, false);
    hold(w, Key::S, false);
    if (plane_since_ == 0) plane_since_ = frame;
    plane_next_ = false;
    const std::uint64_t aloft = frame - plane_since_;
    if (aloft == 40) tap_key(w, Key::E);  // take off
    const bool flying = plane->get(takingoff) == 2;
    if (!flying) return;
    // The views went back to the carrier (a craft came home, a unit was lost) with the
    // plane still up: the zoom key finds it again.
    if (!seen(w, *plane) && frame - last_zoom_ > kTapGap * 3) {
      tap_key(w, Key::PageUp);
      last_zoom_ = frame;
    }
    // Where to: home when low on fuel or out of ordnance, by the homing arrow; else
    // toward the nearest target the radar shows.
    // A plane out for the warships, its torpedoes and bombs gone, comes home to rearm.
    // Torpedoes or bombs go at the warships it sees first, one ship until that one sinks.
    const bool armed_for_ships = plane->get(torpedos) > 0 || plane->get(bombs) > 0;
    Instance* ship = armed_for_ships ? w.find(ship_target_) : nullptr;
    if (!ship && armed_for_ships) ship = warship_to_attack(w, plane->x, plane->y);
    // Ships far off the carrier are the anti-ship sorties' work: chasing them would keep
    // the plane up, and the landings waiting, for half its fuel.
    if (ship && point_distance(cv->x, cv->y, ship->x, ship->y) > kShipReach) ship = nullptr;
    ship_target_ = ship ? ship->id : 0;
    // With bombs and torpedoes gone the guns alone are for the fighters about it: with none
    // near, the plane comes home to rearm rather than strafe out its fuel, for while it is
    // up the carrier and the landings wait.
    const bool spent = plane->get(bombs) <= 0 && plane->get(torpedos) <= 0 &&
                       (plane->get(mg) <= 0 || ship_target_ || !air_quarry(w, *plane));
    const bool home = plane->get(fuel) < 25 || spent;
    double goal_dir = plane->angle;
    Instance* target = nullptr;
    if (home) {
      goal_dir = point_direction(plane->x, plane->y, cv->x, cv->y);
      if (w.point_test(oCarrier, plane->x, plane->y)) tap_key(w, Key::E);
    } else if ((target = air_quarry(w, *plane)) || (target = scenario_quarry(w, *plane))) {
      const Point aim = aim_point(*plane, *target);
      goal_dir = point_direction(plane->x, plane->y, aim.x, aim.y);
    } else if (ship) {
      target = ship;
      goal_dir = attack_run(w, frame, *plane, *ship);
    } else if ((target = w.nearest(oPrimaryTargets, plane->x, plane->y)) ||
               (target = flag_to_bomb(w, plane->x, plane->y))) {
      const Point aim = aim_point(*plane, *target);
      goal_dir = point_direction(plane->x, plane->y, aim.x, aim.y);
    }
    // Keep inside the theatre.
    const double margin = 300;
    if (plane->x < margin || plane->x > rw - margin || plane->y < margin || plane->y > rh - margin)
      goal_dir = point_direction(plane->x, plane->y, rw / 2, rh / 2);
    double turn = angle_difference(goal_dir, plane->angle);
    // A target inside the turning circle would be circled for ever: fly on to open the
    // distance, then come round at it.
    if (target && !home && std::fabs(turn) > 40 &&
        point_distance(plane->x, plane->y, target->x, target->y) < 260)
      turn = 0;
    hold(w, Key::A, turn > 4);
    hold(w, Key::D, turn < -4);
    if (target && seen(w, *target)) {
      const double d = point_distance(plane->x, plane->y, target->x, target->y);
      const bool aircraft = target->kind == oZero || target->kind == oG4M;
      hold(w, Key::Space, d < 220 && std::fabs(turn) < (aircraft ? 4 : 12) && plane->get(mg) > 0);
      // Bombs away when right over it.
      if (plane->get(bombs) > 0 && !aircraft && w.bbox(*target).contains(plane->x, plane->y) &&
          frame - last_action_ > 20) {
        tap_key(w, Key::F2);
        last_action_ = frame;
      }
      // A torpedo at a ship, head on and near.
      if (torpedo_at(w, *plane, *target, frame)) return;
      if (target->kind == oCargoShip && plane->get(torpedos) > 0 && d < 160 && std::fabs(turn) < 6 &&
          frame - last_action_ > 40) {
        tap_key(w, Key::F1);
        last_action_ = frame;
      }
    } else {
      hold(w, Key::Space, false);
    }
    return;
  }
  plane_since_ = 0;
  ship_target_ = 0;
  hold(w, Key::Space, false);
  if (drive_landing(w, frame, *cv)) return;
  if (fight_warships(w, frame, *cv)) return;

  // The carrier: under way at full ahead, turning away from the room's edges.
  const Instance* gun = w.find(cv->ref(deckgun));
  const bool manned = gun && gun->flag(active);
  // The plane and the landings take turns while there are primary targets for it.
  const bool plane_ready = cv->get(planes) > 0 && (w.exists(oPrimaryTargets) || enemy_carrier_known(w) ||
                                                   flag_to_bomb(w, cv->x, cv->y));
  if (!manned && (!plane_next_ || !plane_ready) && launch_landing(w, frame, *cv)) return;
  const double margin = 900;
  double goal_dir = cv->angle;
  // The next landing is out of the craft's reach: toward the flag the radar points at.
  if (const Instance* flag = w.nearest(oCaptureFlag, cv->x, cv->y);
      flag && point_distance(cv->x, cv->y, flag->x, flag->y) > kLaunchWithin * 0.8)
    goal_dir = point_direction(cv->x, cv->y, flag->x, flag->y);
  if (cv->x < margin || cv->x > rw - margin || cv->y < margin || cv->y > rh - margin)
    goal_dir = point_direction(cv->x, cv->y, rw / 2, rh / 2);
  comb_torpedoes(w, *cv, goal_dir);
  if (!manned) {
    const double turn = angle_difference(goal_dir, cv->angle);
    // Stopped at the edge with the bow to it, the carrier cannot turn: astern first.
    const bool astern = goal_dir != cv->angle && std::fabs(turn) > 60 && cv->speed <= 0;
    hold(w, Key::W, !astern && cv->speed < 0.8);
    hold(w, Key::S, astern && cv->speed > -0.5);
    hold(w, Key::A, turn > 3);
    hold(w, Key::D, turn < -3);
  }
  // The deck gun at a visible target within its reach.
  Instance* near = nearest_seen(w, oPrimaryTargets, cv->x, cv->y);
  if (!near) near = nearest_seen(w, oEnemy, cv->x, cv->y);
  if (gun && gun->get(ammo) > 0 && near && point_distance(gun->x, gun->y, near->x, near->y) < 230) {
    if (!manned && frame - last_gun_ > 30) {
      tap_key(w, Key::G);
      last_gun_ = frame;
    } else if (manned) {
      const double turn = angle_difference(point_direction(gun->x, gun->y, near->x, near->y), gun->angle);
      hold(w, Key::A, turn > 2);
      hold(w, Key::D, turn < -2);
      if (std::fabs(turn) <= 2 && frame - last_gun_ > 20) {
        tap_key(w, Key::Space);
        last_gun_ = frame;
      }
    }
    return;
  }
  if (manned && frame - last_gun_ > 30) {
    hold(w, Key::A, false);
    hold(w, Key::D, false);
    tap_key(w, Key::G);
    last_gun_ = frame;
    return;
  }

  // The plane, when there are targets for it.
  // Not while the carrier steams in for a landing that is due.
  const bool landing_due = !plane_next_ && cv->get(lcp) > 0 && w.exists(oCaptureFlag);
  if (cv->get(planes) > 0 && plane_ready && !landing_due && frame - last_raise_ > 300 && !w.exists(oLCP) &&
      !w.exists(oMarines)) {
    release_all(w);
    // Eight bombs for the islands, six torpedoes for an enemy carrier in sight, or all
    // guns against fighters about the carrier: the loadout panel, 3, 9 or 4, and shut it.
    if (raise_step_ == 0) tap_key(w, Key::O);
    if (raise_step_ == 1) tap_key(w, loadout_key(w, *cv));
    if (raise_step_ == 2) tap_key(w, Key::O);
    if (raise_step_ == 3) {
      tap_key(w, Key::Z);
      last_raise_ = frame;
      raise_step_ = 0;
      return;
    }
    ++raise_step_;
  }
}

void Monkey::drive(World& w, std::uint64_t) {
  if (!home_.empty() && w.room().name != home_) {
    w.go_to_room(home_);
    return;
  }
  // Quitting would end the run: everything else is fair game, restarts included.
  const int k = static_cast<int>(rng_.irandom(1, kKeyCount - 1));
  const Key key = static_cast<Key>(k);
  if (key != Key::Backspace && key != Key::Escape && rng_.one_in(3)) {
    if (key == Key::R && !rng_.one_in(40)) return;
    w.input().set_key(key, !w.input().keyboard()[static_cast<size_t>(k)]);
  }
  if (rng_.one_in(12)) {
    const std::int64_t id = next_finger_++;
    const double gw = w.layout().gui_width(), gh = w.layout().gui_height();
    const double x = rng_.real(-40, gw + 40), y = rng_.real(-40, gh + 40);
    // The title's EXIT would end the run, like the quit key.
    const Point exit = w.layout().place(Point{704, 384}, Anchor::Centre);
    if (w.room().name == "rTitle" && std::fabs(x - exit.x) < 70 && std::fabs(y - exit.y) < 38) return;
    press_pointer(w, id, x, y);
    if (rng_.one_in(2)) w.input().pointer_up(id);
  }
  // Lift old fingers now and then.
  if (rng_.one_in(6)) {
    const auto& ps = w.input().pointers();
    if (!ps.empty())
      w.input().pointer_up(
          ps[static_cast<size_t>(rng_.irandom(0, static_cast<std::int64_t>(ps.size()) - 1))].id);
  }
}

}  // namespace mv
