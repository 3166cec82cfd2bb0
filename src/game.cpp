// SPDX-License-Identifier: GPL-3.0-or-later
// The list of the game's subsystems. Each folder under src/ registers its own kinds
// here; kinds run their handlers within a frame in this order.
#include "game.h"

#include "air_group/air_group.h"
#include "allied/allied.h"
#include "assets/embedded.h"
#include "battle_control/battle_control.h"
#include "battle_map/battle_map.h"
#include "carrier/carrier.h"
#include "common/battle_marks.h"
#include "common/game_sound.h"
#include "common/names.h"
#include "enemy_air/enemy_air.h"
#include "enemy_fleet/enemy_fleet.h"
#include "front_end/front_end.h"
#include "island_defences/island_defences.h"
#include "landing_force/landing_force.h"
#include "placeholders.h"
#include "scenarios/scenarios.h"
#include "sound/catalog.h"
#include "tutorial/tutorial.h"
#include "wrecks/wrecks.h"

namespace mv {

void register_game(Registry& reg) {
  static bool books_loaded = false;
  if (!books_loaded) {
    assets::load_sprite_book(SpriteBook::game());
    for (const sound::SoundEntry& s : sound::catalog()) SoundBook::game().add(SoundRef(s.name), s.frames);
    books_loaded = true;
  }
  // The groups of the battle; members join them as their kinds are registered.
  for (KindRef g :
       {oAllied_planes, oAiPlanes, oAiWarships, oUS_ships, oFlags, oPrimaryTargets, oMessageBoxes, oEnemy})
    reg.group(g);
  register_front_end(reg);
  register_battle_control(reg);
  register_battle_map(reg);
  register_carrier(reg);
  register_air_group(reg);
  register_landing_force(reg);
  register_allied(reg);
  register_enemy_fleet(reg);
  register_enemy_air(reg);
  register_island_defences(reg);
  register_wrecks(reg);
  register_tutorial(reg);
  register_scenarios(reg);
  register_placeholders(reg);
  // Drawings over what the kinds draw of themselves, so the battle reads at every zoom.
  look::dress_for_reading(reg);
  // With the sound switched off nothing reaches the speakers, though the radio's calls
  // still go out for their captions; over GAME OVER the radio is silent.
  reg.set_audible([](const World& w, SoundRef s) { return sound_on(w) && !radio_silent(w, s); });
}

}  // namespace mv
