// SPDX-License-Identifier: GPL-3.0-or-later
// The carrier's starting place, cleared of land and of what stands on it: a flag point
// cleared away takes its guard with it, wherever the guard stood.
#include "battle_map/battle_map.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;

namespace {

TEST(CarrierPlace, AFlagPointClearedForTheCarrierTakesItsGuardWithIt) {
  mvtest::Sky s;
  World& w = *s.w;
  Instance& cv = *w.spawn(oCarrier, 1000, 1600, 0);
  const Rect c = w.bbox(cv);
  const double y = (c.y1 + c.y2) / 2;
  // A flag point inside the carrier's place; its guard 110 from it, beyond the place.
  w.spawn(oCaptureFlag, c.x2, y, -4);
  const InstanceId beyond = w.spawn(oAiMarines, c.x2 + 110, y, -2)->id;
  // A guard the cleared flag shares with a flag that stays; and a flag point far off
  // with a guard of its own.
  w.spawn(oCaptureFlag, c.x2 + 200, y + 100, -4);
  const InstanceId shared = w.spawn(oAiMarines, c.x2 + 100, y + 60, -2)->id;
  w.spawn(oCaptureFlag, 3000, 600, -4);
  const InstanceId far = w.spawn(oAiMarines, 3050, 600, -2)->id;
  ASSERT_EQ(w.count(oCaptureFlag), 3);

  clear_land_under(w, cv);
  EXPECT_EQ(w.count(oCaptureFlag), 2);
  EXPECT_EQ(w.find(beyond), nullptr) << "the cleared flag's guard stays with no flag to hold";
  EXPECT_NE(w.find(shared), nullptr);
  EXPECT_NE(w.find(far), nullptr);
}

}  // namespace
