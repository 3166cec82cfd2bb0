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
      {oAiMarineSpawn, "", {}},
      {oCargoShip, "sCargoShip", {oPrimaryTargets}},
      {oArmyCamp, "sArmyCamp", {oPrimaryTargets}},
      {oBunker, "sBunker", {oPrimaryTargets}},
      {oTower, "sTower", {oPrimaryTargets}},
      {oCoastGun, "sCoastGun", {oPrimaryTargets}},
      {oFuelTank, "sFuelTank", {oPrimaryTargets}},
      {oAA_gun, "sAA_gun", {}},
      {oAA_dualgun, "sAA_dualgun", {}},
      {oAA_triplegun, "sAA_triplegun", {}},
      {oHedgehog, "sHedgehog", {}},
      {oArmor, "sArmor", {}},
      {oDD, "sDD", {oAiWarships}},
      {oAi_CL, "sAi_CL", {oAiWarships}},
      {oAi_BB, "sAi_BB", {oAiWarships}},
      {oAiCarrier, "sAiCarrier", {}},
  };
  for (const Placeholder& p : list) {
    if (reg.defined(p.kind)) continue;
    reg.kind(p.kind).sprite(p.sprite[0] ? SpriteRef(p.sprite) : SpriteRef{}).groups(p.groups);
  }
}

}  // namespace mv
