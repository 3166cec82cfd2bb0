// The landing force: landing craft, marines, garrisons and the flag points they take.
#pragma once

#include "runtime/kind.h"

namespace mv {

void register_landing_force(Registry& reg);
// The flag points oCaptureFlag and oCaptureFlagUS and their spawner oAiMarineSpawn.
void register_flags(Registry& reg);

// A flag point changes hands when a unit of the other side is within this edge distance
// at one of its checks.
inline constexpr double kCaptureRange = 32;

}  // namespace mv
