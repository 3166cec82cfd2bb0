// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "front_end/screen_layout.h"
#include "harness/script.h"
#include "runtime/world.h"

namespace mv {
namespace {

// Frames between taps of one key, so that each is a press of its own.
constexpr std::uint64_t kTapGap = 10;
// The plane goes for warships this near the carrier, and for the islands' targets this
// near; a flight lasts this long at most.
constexpr double kShipReach = 1200;
// A ship coming on at the carrier is met this far off it.
constexpr double kComingReach = 1800;
constexpr double kIslandReach = 1500;
constexpr std::uint64_t kLongestFlight = 1500;

// The nearest of a kind to the unit, of those within this distance of the carrier.
Instance* nearest_near(World& w, KindRef k, const Instance& unit, const Instance& cv, double reach) {
  Instance* best = nullptr;
  double best_d = 1e18;
  w.for_each(k, [&](Instance& p) {
    if (point_distance(cv.x, cv.y, p.x, p.y) > reach) return;
    const double d = point_distance(unit.x, unit.y, p.x, p.y);
    if (d < best_d) best_d = d, best = &p;
  });
  return best;
}

// With the targets gone, an enemy flag with a guard near enough for the plane's bombs: a
// flag farther off would send it up only to come straight home.
bool guarded_flag_near(World& w, const Instance& cv) {
  const Instance* f = flag_to_bomb(w, cv.x, cv.y);
  return f && point_distance(cv.x, cv.y, f->x, f->y) <= kIslandReach;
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
    const Point at = button_on_screen(w, Point{x, y});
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
    // A ship coming on at the carrier comes first, and the plane keeps to the one it is
    // out for while that one still comes on (or is out of sight of the plane).
    if (Instance* coming = armed_for_ships ? warship_coming_on(w, *cv) : nullptr;
        coming && !(ship && ship_coming_ && (!seen(w, *ship) || comes_on(w, *cv, *ship)))) {
      ship = coming;
      ship_coming_ = true;
    }
    // A laden landing ship comes next, before the warships that are not coming on: sunk
    // before it puts its craft out, it takes back no flag.
    if (armed_for_ships && !(ship && ship_coming_) && !(ship && ship->kind == oLandingShip))
      if (Instance* ls = landing_ship_for_plane(w, *cv)) {
        ship = ls;
        ship_coming_ = false;
      }
    if (!ship && armed_for_ships) {
      ship = warship_to_attack(w, plane->x, plane->y);
      ship_coming_ = false;
    }
    // Ships far off the carrier are the anti-ship sorties' work: chasing them would keep
    // the plane up, and the landings waiting, for half its fuel. The sorties leave the
    // landing ships alone: those are the plane's own.
    if (ship && ship->kind != oLandingShip &&
        point_distance(cv->x, cv->y, ship->x, ship->y) > (ship_coming_ ? kComingReach : kShipReach))
      ship = nullptr;
    if (ship && ship->kind == oLandingShip && ship->frame != 0) ship = nullptr;  // emptied: it is leaving
    ship_target_ = ship ? ship->id : 0;
    if (!ship) ship_coming_ = false;
    // With bombs and torpedoes gone the guns alone are for the fighters about it: with none
    // near, the plane comes home to rearm rather than strafe out its fuel, for while it is
    // up the carrier and the landings wait.
    const bool spent = plane->get(bombs) <= 0 && plane->get(torpedos) <= 0 &&
                       (plane->get(mg) <= 0 || ship_target_ || !air_quarry(w, *plane));
    // The islands' targets near the carrier, and none farther: the ground-attack sorties
    // see to those, while the plane up keeps the carrier's helm and the landings waiting.
    // A landing party walking to a flag first: bombed before it gets there.
    Instance* const party = party_for_bombs(w, *plane, *cv);
    Instance* island_target = party;
    if (!island_target) island_target = landing_flag_to_bomb(w, *cv, kIslandReach);
    if (!island_target) island_target = nearest_near(w, oPrimaryTargets, *plane, *cv, kIslandReach);
    if (!island_target) island_target = flag_to_bomb(w, plane->x, plane->y);
    if (island_target && point_distance(cv->x, cv->y, island_target->x, island_target->y) > kIslandReach)
      island_target = nullptr;
    const bool nothing_to_do =
        !island_target && !ship && !air_quarry(w, *plane) && !scenario_quarry(w, *plane);
    const bool home = plane->get(fuel) < 25 || spent || nothing_to_do || aloft > kLongestFlight;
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
    } else if ((target = island_target)) {
      const Point aim = target == party ? bomb_point(*target) : aim_point(*plane, *target);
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
      // Bombs away when right over it (a party walking, over where it will be).
      if (target == party) {
        bomb_party(w, frame, *plane, *target);
      } else if (plane->get(bombs) > 0 && !aircraft && w.bbox(*target).contains(plane->x, plane->y) &&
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
  ship_coming_ = false;
  hold(w, Key::Space, false);
  if (drive_landing(w, frame, *cv)) return;
  // Torpedoes running at the carrier come before everything else the helm does.
  if (const Instance* g = w.find(cv->ref(deckgun)); !(g && g->flag(active))) {
    const Instance* flag = cv->get(lcp) > 0 ? landing_flag(w, *cv) : w.nearest(oCaptureFlag, cv->x, cv->y);
    if (evade_torpedoes(w, *cv, flag ? point_direction(cv->x, cv->y, flag->x, flag->y) : cv->angle)) return;
  }
  if (fight_warships(w, frame, *cv)) return;
  if (meet_landings(w, frame, *cv)) return;

  // The carrier: under way at full ahead, turning away from the room's edges.
  const Instance* gun = w.find(cv->ref(deckgun));
  const bool manned = gun && gun->flag(active);
  // While enemy flags stand and landing craft are left the plane stays aboard: a flight
  // locks the carrier's helm and holds the landings for some 1,200 frames, more than the
  // guards it bombs would cost the marines, and the ground attacks and the strikes see to
  // the targets and the enemy carrier meanwhile. Then it goes for what is left.
  const bool landings_left = w.exists(oCaptureFlag) && cv->get(lcp) > 0;
  const bool plane_ready = cv->get(planes) > 0 && !landings_left &&
                           (nearest_near(w, oPrimaryTargets, *cv, *cv, kIslandReach) ||
                            enemy_carrier_known(w) || guarded_flag_near(w, *cv));
  if (!manned && (!plane_next_ || !plane_ready) && launch_landing(w, frame, *cv)) return;
  const double margin = 900;
  double goal_dir = cv->angle;
  const bool near_edge = cv->x < margin || cv->x > rw - margin || cv->y < margin || cv->y > rh - margin;
  if (near_edge) goal_dir = point_direction(cv->x, cv->y, rw / 2, rh / 2);
  // The next landing: toward the flag the radar points at (the flags lie inside the
  // theatre, so a carrier near the edge steering for one stays in it).
  if (const Instance* flag = cv->get(lcp) > 0 ? landing_flag(w, *cv) : w.nearest(oCaptureFlag, cv->x, cv->y))
    goal_dir = point_direction(cv->x, cv->y, flag->x, flag->y);
  // The flags all taken, the radar's pointer leads to the primary targets left.
  else if (const Instance* t = w.nearest(oPrimaryTargets, cv->x, cv->y))
    goal_dir = point_direction(cv->x, cv->y, t->x, t->y);
  if (!manned) {
    const double turn = angle_difference(goal_dir, cv->angle);
    // Stopped at the edge with the bow to it, the carrier cannot turn: astern first.
    const bool astern = goal_dir != cv->angle && std::fabs(turn) > 60 && cv->speed <= 0;
    hold(w, Key::W, !astern && cv->speed < 1);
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

void Monkey::drive(World& w, std::uint64_t frame) {
  // Paused (its finger found the pause button): it walks the menu and, before long,
  // resumes; it never chooses an item, which could quit the game.
  if (w.held()) {
    // Its fingers come off the screen first: one left on the pause button holds
    // Escape down, and a key held down is never pressed again.
    while (!w.input().pointers().empty()) w.input().pointer_up(w.input().pointers().front().id);
    static constexpr Key kWalk[] = {Key::W, Key::S, Key::A, Key::D};
    const Key k = rng_.one_in(20) ? Key::Escape : kWalk[static_cast<size_t>(rng_.irandom(0, 3))];
    w.input().set_key(k, true);
    w.input().set_key(k, false);
    return;
  }
  if (!home_.empty() && w.room().name != home_) {
    w.go_to_room(home_);
    return;
  }
  if (r_up_ == frame) w.input().set_key(Key::R, false);
  if (r_again_ == frame) w.input().set_key(Key::R, true);
  // Quitting would end the run: everything else is fair game, restarts included.
  const int k = static_cast<int>(rng_.irandom(1, kKeyCount - 1));
  const Key key = static_cast<Key>(k);
  if (key != Key::Backspace && key != Key::Escape && rng_.one_in(3)) {
    if (key == Key::R && !rng_.one_in(40)) return;
    const bool down = !w.input().keyboard()[static_cast<size_t>(k)];
    w.input().set_key(key, down);
    // A battle asks before R restarts it: the second press follows, well in time.
    if (key == Key::R && down) r_up_ = frame + 3, r_again_ = frame + 6;
  }
  if (rng_.one_in(12)) {
    const std::int64_t id = next_finger_++;
    const double gw = w.layout().gui_width(), gh = w.layout().gui_height();
    const double x = rng_.real(-40, gw + 40), y = rng_.real(-40, gh + 40);
    // The title's EXIT would end the run, like the quit key.
    const Point exit = button_on_screen(w, Point{704, 384});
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
