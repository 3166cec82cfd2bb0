// Kinds that the game already spawns and asks about but whose behaviour is still to
// come: each is its name, its sprite and its groups, and does nothing yet.
#include "placeholders.h"

#include "names.h"

namespace mv {

void register_placeholders(Registry& reg) {
  struct Placeholder {
    KindRef kind;
    const char* sprite;
    std::initializer_list<KindRef> groups;
  };
  const Placeholder list[] = {
      {oPlane, "sPlane", {oAllied_planes}},
      {oF4F, "sF4F", {oAllied_planes}},
      {oF4F_cvl, "sF4F", {oAllied_planes}},
      {oLCP, "sLCP", {}},
      {oMarines, "sMarines", {}},
      {oMarineGarrison, "sMarines", {}},
      {oZero, "sZero", {oAiPlanes}},
      {oG4M, "sG4M", {oAiPlanes}},
      {oZeroDest, "sZero", {}},
      {oG4M_dest, "sG4M", {}},
      {oAiTorpedo, "sTorpedo", {}},
      {oG4M_Torpedoes, "sTorpedo", {}},
      {oTorpedoExplosion, "sTorpedoExplosion", {}},
      {oIslandTerrain, "sIslandTerrain", {}},
      {oDD, "sDD", {oAiWarships}},
      {oAi_CL, "sAi_CL", {oAiWarships}},
      {oAi_BB, "sAi_BB", {oAiWarships}},
      {oAiCarrier, "sAiCarrier", {}},
  };
  for (const Placeholder& p : list) {
    if (reg.defined(p.kind)) continue;
    reg.kind(p.kind).sprite(SpriteRef(p.sprite)).groups(p.groups);
  }
}

}  // namespace mv
