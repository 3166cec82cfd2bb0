// SPDX-License-Identifier: GPL-3.0-or-later
// Wrecks, survivors and smoke.
#pragma once

#include <cstdint>

#include "runtime/kind.h"

namespace mv {

class World;
struct Instance;

void register_wrecks(Registry& reg);

// A destroyed land target, gun or landing craft: an oTargetDest in its place, one
// depth nearer the top than the spawner, with its sprite; then it is removed.
Instance* leave_wreck(World& w, Instance& destroyed, double spawner_depth);
// A sunk ship: its guns go down with it and its wreck of the given kind takes its
// place, with its sprite and heading.
void sink_ship(World& w, Instance& ship, KindRef wreck);
// A sinking ship's crew takes to 0 to `most` lifeboats, scattered 96 fore and aft and 24
// abeam of the wreck (each boat's x drawn before its y).
void put_out_lifeboats(World& w, const Instance& wreck, std::int64_t most);
// A wreck fades by `step` a frame and is gone once it has faded out.
void fade_wreck(World& w, Instance& wreck, double step);
// A sinking hull drawn settling: a little shorter and narrower as it fades, its fires
// dying with it.
void draw_settling_wreck(World& w, Instance& wreck);

}  // namespace mv
