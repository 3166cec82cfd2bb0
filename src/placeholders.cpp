// Kinds that the game already spawns and asks about but whose behaviour is still to
// come: each is its name, its sprite and its groups, and does nothing yet.
#include "placeholders.h"

#include <algorithm>

#include "common/fields.h"
#include "common/names.h"
#include "runtime/world.h"

namespace mv {

void register_placeholders(Registry& reg) {
  struct Placeholder {
    KindRef kind;
    const char* sprite;
    std::initializer_list<KindRef> groups;
    bool destructible = true;  // starts with 100 hp
  };
  const Placeholder list[] = {
      {oF4F_cvl, "sF4F", {oAllied_planes}},
      {oLCP, "sLCP", {}},
      {oMarines, "sMarines", {}},
      {oMarineGarrison, "sMarines", {}},
      {oF4F, "sF4F", {oAllied_planes}},
      {oZero, "sZero", {oAiPlanes}},
      {oG4M, "sG4M", {oAiPlanes}},
      {oZeroDest, "sZero", {}, false},
      {oG4M_dest, "sG4M", {}, false},
      {oAiTorpedo, "sTorpedo", {}, false},
      {oG4M_Torpedoes, "sTorpedo", {}, false},
      {oAiMarineSpawn, "", {}, false},
      {oDD, "sDD", {oAiWarships}},
      {oAi_CL, "sAi_CL", {oAiWarships}},
      {oAi_BB, "sAi_BB", {oAiWarships}},
      {oAiCarrier, "sAiCarrier", {}},
      {oPT, "sPT", {}},
      {oLandingShip, "sLandingShip", {}},
      {oAiMarines, "sAiMarines", {}},
      {oAiLcpMarines, "sAiMarines", {}},
      {oAiMarinesDest, "sAiMarines", {}, false},
      {oMarinesDest, "sMarines", {}, false},
      {oAiPlaneBullet, "sPlaneBullet", {}, false},
      {oAA_mg, "sPlaneBullet", {}, false},
      {oCaptureFlag, "sCaptureFlag", {oFlags}, false},
      {oAiCarrierDest, "sAiCarrier", {}, false},
      {oDD_dest, "sDD", {}, false},
      {oAiBB_dest, "sAi_BB", {}, false},
      {oAiCL_dest, "sAi_CL", {}, false},
      {oLandingShipDest, "sLandingShip", {}, false},
  };
  // A placeholder may already carry handlers that other kinds' tables gave it (the
  // torpedo and shell hits it will take): it still gets its look and its groups.
  for (const Placeholder& p : list) {
    const Kind& k = reg.get(p.kind);
    KindDef def = reg.kind(p.kind);
    if (!k.sprite && p.sprite[0]) def.sprite(SpriteRef(p.sprite));
    for (KindRef g : p.groups)
      if (std::find(k.groups.begin(), k.groups.end(), g) == k.groups.end()) def.groups({g});
    if (!k.create && p.destructible) def.on_create([](World&, Instance& self) { self[hp] = 100; });
  }
}

}  // namespace mv
