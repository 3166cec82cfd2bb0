// SPDX-License-Identifier: GPL-3.0-or-later
// The landing force: landing craft, marines, garrisons and the flag points they take.
#pragma once

#include "runtime/kind.h"

namespace mv {

class World;
struct Instance;

void register_landing_force(Registry& reg);
void register_landing_craft(Registry& reg);
void register_marines(Registry& reg);

// The landing craft's and the marines' keys answer while no plane is out and the deck
// gun stands unmanned.
bool landing_force_steers(World& w);

// The light anti-aircraft machine gun of a landing craft or a garrison: a burst at the
// nearest enemy aircraft within its reach. The caller re-arms its own timer.
void fire_light_aa(World& w, Instance& self);

// The flag points oCaptureFlag and oCaptureFlagUS and their spawner oAiMarineSpawn.
void register_flags(Registry& reg);

// A flag point changes hands when a unit of the other side is within this edge distance
// at one of its checks.
inline constexpr double kCaptureRange = 32;

}  // namespace mv
