// SPDX-License-Identifier: GPL-3.0-or-later
// A check of the world's health for long unattended runs: every number finite, and
// no kind piling up without end.
#pragma once

#include <string>

namespace mv {

class World;

// The first thing wrong with the world, or "" when all is well.
std::string audit_world(World& w);
// The sortie planes' share of it.
std::string audit_sorties(World& w);
// The enemy carrier and its fighters: one carrier at a time, its counts within its
// tables, and every fighter at its speed with its fuel, bombs and torpedoes in bounds.
std::string audit_enemy_air(World& w);
// The map creator's timers, the bombers, the landing ships and the enemy's landing craft.
std::string audit_reinforcements(World& w);
// The tutorial: one controller and one box, its message within 1 to 50, the box at one
// of its two places, and the enemy still held back until it has been let loose.
std::string audit_tutorial(World& w);
// A scenario's goal keeper (audit_scenarios.cpp).
std::string audit_scenarios(World& w);
// The decorations: none switched off, every cloud over the room (audit_decorations.cpp).
std::string audit_decorations(World& w);
// The player's side: the controller, the carrier and its deck gun, the plane, the landing
// craft and the marines, one of each at most (audit_player.cpp).
std::string audit_player(World& w);
// The island works, the infantry, the convoy, every shot in flight and the caps on the
// reinforcements (audit_enemy.cpp).
std::string audit_enemy(World& w);
// The banners and alerts: one alert at a time, each counting down (audit_banners.cpp).
std::string audit_banners(World& w);
// What a fight leaves: every timed effect counting down, every ship's wreck fading out
// (audit_effects.cpp).
std::string audit_effects(World& w);

}  // namespace mv
