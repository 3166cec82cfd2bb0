// SPDX-License-Identifier: GPL-3.0-or-later
// A tiny world of made-up kinds for testing the runtime: boxes that log what their
// handlers do.
#pragma once

#include <string>
#include <vector>

#include "runtime/world.h"

namespace mvtest {

inline std::vector<std::string>& log() {
  static std::vector<std::string> l;
  return l;
}

inline const mv::SpriteRef sBox{"sTestBox"};        // 32 x 32, origin at the centre
inline const mv::SpriteRef sLong{"sTestLong"};      // 100 x 20, origin at the centre
inline const mv::SpriteRef sCorner{"sTestCorner"};  // 10 x 10, origin at the top left
// 100 x 100, origin at the centre, whose body is a triangle pointing right (east): its
// tip at the middle of the right edge, its base the left edge.
inline const mv::SpriteRef sWedge{"sTestWedge"};
// 400 x 400, origin at the centre, its body the whole square.
inline const mv::SpriteRef sPlate{"sTestPlate"};

inline mv::SpriteBook& test_sprites() {
  static mv::SpriteBook book = [] {
    mv::SpriteBook b;
    b.add(sBox, {1, 32, 32, 16, 16, true});
    b.add(sLong, {1, 100, 20, 50, 10, true});
    b.add(sCorner, {4, 10, 10, 0, 0, true});
    b.add(sWedge, {1, 100, 100, 50, 50, true});
    b.set_outline(sWedge, mv::SpriteOutline{{{{100, 50}, {0, 0}, {0, 100}}}});
    b.add(sPlate, {1, 400, 400, 200, 200, true});
    b.set_outline(sPlate, mv::SpriteOutline{{{{0, 0}, {400, 0}, {400, 400}, {0, 400}}}});
    return b;
  }();
  return book;
}

// A world over a registry the test fills, in a 2000 x 2000 room.
struct TestWorld {
  mv::Registry reg;
  std::unique_ptr<mv::World> w;

  TestWorld() {
    log().clear();
    reg.room({"rTest", 2000, 2000, {0, 0, 0}, nullptr, {}});
    reg.room({"rOther", 1000, 1000, {0, 0, 0}, nullptr, {}});
  }
  mv::World& start(std::uint64_t seed = 7) {
    mv::WorldOptions o;
    o.seed = seed;
    o.seed_fixed = true;
    o.sprites = &test_sprites();
    w = std::make_unique<mv::World>(reg, o);
    w->start("rTest");
    return *w;
  }
};

}  // namespace mvtest
