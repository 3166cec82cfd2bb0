// SPDX-License-Identifier: GPL-3.0-or-later
// How the battle reads at a glance, over what the kinds draw of themselves: fires on
// what burns, in proportion to the hp it has lost, with the smoke they trail down the
// wind; blasts sized to what blew up; splashes and dust where a shot falls; muzzle
// flashes and tracer lines; the tracks of running torpedoes; and the marks that keep
// the player's units in sight at the wide zooms. Looks only: nothing here draws from the
// battle's random generator or changes a field, so the battle is the same without them.
#pragma once

#include "runtime/effects.h"
#include "runtime/world.h"

namespace mv::look {

// Sets the battle's smoke and fire up: the soft puff they are drawn with and the one
// wind they drift on. Run when a battle's controller comes into being.
void dress_effects(World& w);

// The half length and half width of what an instance draws, and the centre of its frame.
struct Body {
  double half_len, half_wid, cx, cy;
};
Body body_of(World& w, const Instance& self);

// True where (x, y) lies on an island.
bool over_land(World& w, double x, double y);

// A shell, bomb or bullet falling where it hit nothing: spray on the sea, dust ashore.
void shot_falls(World& w, double x, double y, EffectSize size);
// A gun firing: its muzzle flash at (x, y).
void muzzle_flash(World& w, double x, double y, EffectSize size);
// A hit striking home at (x, y): a spark.
inline void spark(World& w, double x, double y) { muzzle_flash(w, x, y, EffectSize::Small); }
// The blast of `victim` blowing up, sized to it, at its position.
void blow_up(World& w, const Instance& victim);

// Fires on `self` for the share of `full_hp` it has lost, and their smoke, grey at the
// first hits and black as it burns down. Drawn over its sprite.
void draw_fires(World& w, const Instance& self, double full_hp);
// A wreck still burning: `heat` from 1 (just hit) down to 0 (burnt out).
void draw_wreck_fires(World& w, const Instance& self, double heat);

// A machine-gun or rifle bullet as a tracer line behind it, in its side's colour.
void draw_tracer(World& w, Instance& self);
void draw_enemy_tracer(World& w, Instance& self);
// A running torpedo's track of foam on the water behind it.
void draw_torpedo_track(World& w, const Instance& self);

// At the wide zooms (the views that show a pixel for more than a unit of the world) a
// mark on the player's unit, in the colour the map view marks it with.
void draw_player_mark(World& w, const Instance& self, Color c);

// The usual draws with the looks above: shadow, sprite, then fires.
template <int DX, int DY, int FullHp>
void draw_burning(World& w, Instance& self) {
  w.draw_shadow(self, DX, DY);
  w.draw_self(self);
  draw_fires(w, self, FullHp);
}

// A shot's create handler with the gun's muzzle flash where the shot leaves it.
template <void (*Create)(World&, Instance&), EffectSize Size = EffectSize::Small>
void with_muzzle_flash(World& w, Instance& self) {
  Create(w, self);
  muzzle_flash(w, self.x, self.y, Size);
}
// The end of a shot's flight, where it hit nothing: it falls into the sea or onto land.
template <EffectSize Size = EffectSize::Small>
void falls(World& w, Instance& self) {
  shot_falls(w, self.x, self.y, Size);
  w.remove(self);
}
// A running torpedo's draw: its track, then itself.
inline void draw_torpedo(World& w, Instance& self) {
  draw_torpedo_track(w, self);
  w.draw_self(self);
}

}  // namespace mv::look
