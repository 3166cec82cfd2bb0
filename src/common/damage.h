// SPDX-License-Identifier: GPL-3.0-or-later
// A hit on anything in the battle that can be hurt, and what a kill leaves behind.
// Every gun, shot, blast, torpedo and burst goes through apply_hit, so a hit smokes, a
// kill explodes, a wreck is left and the player's losses send the view home in one way
// for all of them; a kind passes only what is its own (the amount, the odds, where the
// effects show, its wreck).
#pragma once

#include <optional>

#include "common/names.h"
#include "runtime/effects.h"
#include "runtime/names.h"
#include "runtime/types.h"

namespace mv {

class World;
struct Instance;

// An aircraft over a cloud escapes a hit 1 time in 3.
inline constexpr int kCloudEscapeOdds = 3;
// Infantry fall in threes, whoever kills them.
inline constexpr int kFallenPerSquad = 3;

// What a kill leaves in the battle.
struct Wreck {
  enum class Rule {
    Nothing,     // the victim is removed and leaves nothing
    TargetDest,  // a land target, gun or landing craft: an oTargetDest with its sprite
    Ship,        // a ship sunk into its wreck kind, its guns going down with it
    Aircraft,    // an aircraft's wreck kind falls from a given point
    Bodies,      // infantry: kFallenPerSquad bodies scattered about them
  };
  Rule rule = Rule::Nothing;
  KindRef kind{};     // the wreck kind of a ship or an aircraft, the kind of the bodies
  double depth = 0;   // TargetDest: the spawner's depth (the wreck lies one nearer the top);
                      // Aircraft: the wreck's own depth
  Point at{};         // Aircraft: where the wreck falls from
  double spread = 0;  // Bodies: how far from the fallen they lie, in x and in y

  static Wreck target_dest(double spawner_depth) { return {Rule::TargetDest, {}, spawner_depth, {}, 0}; }
  static Wreck ship(KindRef wreck) { return {Rule::Ship, wreck, 0, {}, 0}; }
  // The wreck a damage table names for its row: oTargetDest (or none, for land targets)
  // leaves the generic wreck, any other kind is the ship's own wreck.
  static Wreck from_table(KindRef wreck, double spawner_depth) {
    return !wreck || wreck == oTargetDest ? target_dest(spawner_depth) : ship(wreck);
  }
  static Wreck aircraft(KindRef wreck, Point at, double depth) {
    return {Rule::Aircraft, wreck, depth, at, 0};
  }
  static Wreck bodies(KindRef fallen, double spread) { return {Rule::Bodies, fallen, 0, {}, spread}; }
};

// One hit, as the kind that lands it describes it. Fields are in the order the rule
// takes them.
struct Hit {
  // hp taken by a hit that lands; when `damage_to` is above it, the hp taken is a
  // uniform integer in [damage, damage_to], drawn once the hit has landed.
  double damage = 0;
  double damage_to = 0;
  // A kill whatever the hp (a blast that destroys outright, a burst that kills by
  // chance).
  bool outright = false;
  // The victim is an aircraft and a cloud under it gives cover (kCloudEscapeOdds).
  bool cloud_cover = false;
  // The hit lands 1 time in N; the rest only show their smoke.
  int lands_one_in = 1;
  // Where the hit smoke (grey) and the kill explosion (orange) show, and their sizes;
  // none where the kind shows none.
  Point at{};
  std::optional<EffectSize> smoke = EffectSize::Small;
  std::optional<EffectSize> explosion = EffectSize::Small;
  // A kind's own business at its kill, after the explosion and before the wreck.
  void (*on_kill)(World&, Instance&) = nullptr;
  Wreck wreck{};
  // One of the player's units: its loss stops its engine sound, if it has one, and
  // returns the view to the carrier.
  bool players_unit = false;
  SoundRef engine{};
  // Frames from this kill to the lose banner (the controller's defeat timer), over what
  // the wreck set; 0 leaves the timer alone.
  int defeat_in = 0;
};

enum class HitOutcome {
  Nothing,  // the victim was already gone
  Escaped,  // a cloud gave cover
  Missed,   // the odds were against it (its smoke still shows)
  Hurt,
  Killed,
};

// Applies one hit to `target`: a cloud's cover, the hit smoke, the odds, the hp taken,
// and at hp 0 (exactly 0: never below) the kill explosion, the wreck, the camera and the
// defeat timer. A target already removed takes nothing and draws nothing.
HitOutcome apply_hit(World& w, Instance& target, const Hit& hit);

}  // namespace mv
