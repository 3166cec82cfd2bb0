// SPDX-License-Identifier: GPL-3.0-or-later
// Computer players that play through the same keys and touches as a person: the
// autopilot, which plays a battle as a player would for soak runs and as a demo,
// and the monkey, which presses random keys and taps random points.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "runtime/input.h"
#include "runtime/names.h"
#include "runtime/random.h"
#include "runtime/types.h"

namespace mv {

class World;
struct Instance;

class Autopilot {
 public:
  // Decides the input for the coming frame.
  void drive(World& w, std::uint64_t frame);

 private:
  void hold(World& w, Key k, bool down);
  void tap_key(World& w, Key k);
  void release_all(World& w);
  // The landing force (pilot_landings.cpp): the flag the next landing is for, the
  // nearest to the carrier's bow; a craft put in the water close off it; its marines
  // walked to it and firing, then staged as a garrison, clear of another's spot (true
  // once the L key went).
  Instance* landing_flag(World& w, const Instance& cv);
  bool drive_landing(World& w, std::uint64_t frame, Instance& cv);
  bool launch_landing(World& w, std::uint64_t frame, Instance& cv);
  bool stand_guard(World& w, std::uint64_t frame, const Instance& m);
  // A rifleman of the guard of the flag the next landing is for, for the plane's bombs
  // first, when the flag lies within reach of the carrier; else null.
  Instance* landing_flag_to_bomb(World& w, const Instance& cv, double reach);
  void steer_unit(World& w, const Instance& unit, double goal_x, double goal_y);
  // Against the enemy's warships (pilot_warships.cpp): the carrier's part, true when it
  // drove this frame; the plane raised with six torpedoes; the plane's run at a ship with
  // torpedoes or bombs, its heading to fly; the heading for one wanted that keeps the
  // carrier clear of the room's edges, and the carrier under way on it.
  bool fight_warships(World& w, std::uint64_t frame, Instance& cv);
  void raise_for_ships(World& w, std::uint64_t frame, const Instance& cv, Key arms = Key::Num9);
  double attack_run(World& w, std::uint64_t frame, const Instance& plane, const Instance& ship);
  static double sea_heading(World& w, const Instance& cv, double goal_dir);
  // The deck gun: G pressed to man it or stand it down (not twice within a moment), and,
  // manned, laid on a target and fired as it bears.
  void man_or_unman_gun(World& w, std::uint64_t frame);
  void lay_and_fire_gun(World& w, std::uint64_t frame, const Instance& gun, const Instance& target);
  void steer_carrier(World& w, const Instance& cv, double goal_dir, double way_on = 0.8);
  // Against the enemy's landings (pilot_landing_ships.cpp): the carrier's part, true when
  // it drove this frame (the deck gun at a laden landing ship in its reach, else the plane
  // raised for the ship or for the parties ashore); the laden landing ship the plane goes
  // for; a party ashore for its bombs, the point to bomb it at and the drop; a landing
  // ship's way, as seen from frame to frame.
  bool meet_landings(World& w, std::uint64_t frame, Instance& cv);
  Instance* landing_ship_for_plane(World& w, const Instance& cv);
  Instance* party_for_bombs(World& w, const Instance& plane, const Instance& cv);
  static Point bomb_point(const Instance& party);
  bool bomb_party(World& w, std::uint64_t frame, const Instance& plane, const Instance& party);
  double way_of(const Instance& ship, std::uint64_t frame);
  // Sorties sent and recalled as the battle asks (sortie_pilot.cpp).
  void send_sorties(World& w, std::uint64_t frame);
  // The enemy air arm: the widest view while an enemy carrier is reported and unseen; the
  // plane's quarry (a fighter close by, else the enemy carrier for its torpedoes).
  void watch_for_enemy_carrier(World& w, std::uint64_t frame);
  Instance* air_quarry(World& w, const Instance& plane);
  bool torpedo_at(World& w, const Instance& plane, const Instance& quarry, std::uint64_t frame);
  // Torpedoes in sight near the carrier (pilot_torpedoes.cpp): the helm that clears their
  // tracks at full ahead, nearest the course wanted; true while it steers for them.
  bool evade_torpedoes(World& w, const Instance& cv, double goal_dir);
  bool enemy_carrier_known(World& w);
  // A scenario's goal (pilot_scenarios.cpp): the plane's quarry, and its loadout.
  Instance* scenario_quarry(World& w, const Instance& plane);
  bool scenario_loadout(World& w, Key& k);
  Key loadout_key(World& w, const Instance& cv);
  static Point aim_point(const Instance& plane, const Instance& quarry);
  // The tutorial (pilot_tutorial.cpp): every message read and its waits kept, by touch,
  // with a spell of practice where the messages ask for it. True while the battle's own
  // piloting sits out the frame.
  bool drive_tutorial(World& w, std::uint64_t frame);
  void touch_region(World& w, std::uint64_t frame, Point corner, Anchor a);
  int tutorial_msg_ = 0;
  std::uint64_t msg_since_ = 0;
  std::uint64_t last_zoom_ = 0;
  std::uint32_t enemy_carrier_ = 0;  // the enemy carrier last seen (an instance id)
  bool held_[kKeyCount]{};
  std::uint64_t last_action_ = 0;
  std::uint64_t room_since_ = 0;
  std::uint64_t plane_since_ = 0;
  std::uint64_t last_raise_ = 0;
  std::uint64_t last_sortie_ = 0;
  std::uint64_t last_gun_ = 0;
  std::uint64_t last_tap_ = 0;
  std::string room_;
  int raise_step_ = 0;
  std::uint64_t landing_since_ = 0;  // the craft went out
  std::uint64_t ashore_since_ = 0;   // its marines landed
  std::uint64_t last_shot_ = 0;
  std::uint64_t last_stop_ = 0;       // all stop rung down
  std::uint64_t last_l_ = 0;          // L: a landing craft out, or marines standing guard
  std::uint32_t landing_target_ = 0;  // what the landing is for (an instance id)
  bool landed_ = false;               // this landing's marines have been ashore
  bool going_home_ = false;           // this landing is done: back aboard and docking
  bool plane_next_ = false;           // the plane goes up before the next landing
  int landings_ = 0;
  bool landing_out_ = false;              // a craft or its marines are out for this landing
  bool staged_ = false;                   // this landing's marines stood guard
  double lcp_at_launch_ = 0;              // the craft aboard once this one went out
  std::map<std::uint32_t, int> lost_at_;  // landings lost going for each flag (instance ids)
  std::uint64_t backing_since_ = 0;       // backing off to launch clear of the enemy's riflemen
  std::uint32_t ship_target_ = 0;         // the warship the plane is out for (an instance id)
  bool ship_coming_ = false;              // that warship was coming on at the carrier
  std::uint64_t air_seen_at_ = 0;         // enemy aircraft last seen (0: never)
  std::uint64_t fighters_since_ = 0;      // a landing held for fighters over the carrier or the flag
  std::uint32_t watched_ship_ = 0;        // the landing ship whose way is being watched
  double watched_x_ = 0, watched_y_ = 0, watched_way_ = 0;
  std::uint64_t watched_at_ = 0;
};

// Is the instance on screen, in one of the shown views? The autopilot sees only that.
bool seen(const World& w, const Instance& p);
// The nearest unit of a kind that the player can see, or null.
Instance* nearest_seen(World& w, KindRef k, double x, double y);
// The nearest enemy warship or patrol boat the player sees from (x, y), or null.
Instance* warship_seen(World& w, double x, double y);
// The warship the player sees that most wants the plane's torpedoes and bombs (a
// battleship, whose guns outrange the deck gun, first, and a landing ship last), or null.
Instance* warship_to_attack(World& w, double x, double y);
// Of the armed warships and patrol boats the player sees that have the carrier within
// reach of their main guns or are coming on at it from near by, the one with the
// carrier deepest inside, or nearest to, that reach; or null. Whether a ship is one of
// them; whether any has the carrier within that reach.
Instance* warship_coming_on(World& w, const Instance& cv);
bool comes_on(World& w, const Instance& cv, const Instance& ship);
bool warship_in_reach(World& w, const Instance& cv);
// What the player sees of the enemy's reinforcements (pilot_raids.cpp): the nearest
// enemy aircraft, fighter or bomber; the nearest enemy torpedo; the nearest landing ship.
Instance* enemy_aircraft_seen(World& w, double x, double y);
Instance* enemy_torpedo_seen(World& w, double x, double y);
Instance* landing_ship_seen(World& w, double x, double y);
// The nearest laden landing ship in sight within this distance of the point, and the
// nearest landing party ashore, or null.
Instance* laden_landing_ship_seen(World& w, double x, double y, double within);
Instance* landing_party_seen(World& w, double x, double y, double within);
// The nearest of the enemy's riflemen in sight fighting one of the player's garrisons,
// within this distance of the point, or null.
Instance* contested_flag_foe(World& w, double x, double y, double within);
// Is a raid coming in: the bomber-raid alert up, or bombers in sight flying at the carrier?
bool raid_inbound(World& w, const Instance& cv);
// The nearest bomber in sight flying in at the carrier, or null.
Instance* bomber_inbound(World& w, const Instance& cv);
// Is an enemy fighter in sight within this distance of the point?
bool fighter_over(World& w, double x, double y, double within);
// With no primary target left, the nearest enemy flag with a garrison about it, for the
// plane's bombs; else null.
Instance* flag_to_bomb(World& w, double x, double y);

// The monkey plays in the room it was started in: when a restart, a won or lost battle
// or a button takes the game elsewhere, it goes straight back, so that a soak of a battle
// room keeps measuring that battle room.
class Monkey {
 public:
  Monkey(std::uint64_t seed, std::string home_room)
      : rng_(seed ^ 0x6d6f6e6b6579ull), home_(std::move(home_room)) {}
  void drive(World& w, std::uint64_t frame);

 private:
  Random rng_;
  std::string home_;
  std::int64_t next_finger_ = 5000;
  // R asks again before it restarts a battle: the monkey lets go and presses it once
  // more at these frames (0: nothing planned).
  std::uint64_t r_up_ = 0, r_again_ = 0;
};

}  // namespace mv
