// SPDX-License-Identifier: GPL-3.0-or-later
// The wake a hull leaves: a mark every 3 frames once it makes 0.3 ahead or astern, and
// none below, right at the edge of that speed.
#include <string>

#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::Sky;

namespace {

TEST(WakeThreshold, AMarkEvery3FramesFrom03AheadOrAsternAndNoneBelow) {
  struct Case {
    KindRef hull;
    KindRef mark;
    double speed;
    int marks_in_30;
  };
  const Case cases[] = {
      {oLCP, oLCP_wake, 0.3, 10},    {oLCP, oLCP_wake, -0.3, 10},  {oLCP, oLCP_wake, 0.2999, 0},
      {oLCP, oLCP_wake, -0.2999, 0}, {oLCP, oLCP_wake, 1, 10},     {oCarrier, oWake, 0.3, 10},
      {oCarrier, oWake, -0.3, 10},   {oCarrier, oWake, 0.2999, 0}, {oCarrier, oWake, -0.2999, 0},
  };
  for (const Case& c : cases) {
    Sky s;
    s.w->set_global("planechatter", std::string("OFF"));
    Instance* hull = s.w->spawn(c.hull, 2400, 1600, 0);
    for (int f = 0; f < 30; ++f) {
      hull->speed = c.speed;  // held there: no helm is touched
      hull->x = 2400;         // and kept in open water, far from the room's edges
      s.steps(1);
    }
    EXPECT_EQ(s.w->made(c.mark), static_cast<std::uint64_t>(c.marks_in_30))
        << c.hull.name() << " at " << c.speed;
  }
}

}  // namespace
