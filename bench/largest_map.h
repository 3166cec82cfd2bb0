// SPDX-License-Identifier: GPL-3.0-or-later
// The largest battle for the benchmarks: "Large" map, "Lots" of islands, "Huge"
// islands, "Lots" of flag points (each with its guard of enemy marines), warships and
// airstrikes, seed 7.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "battle_map/battle_map.h"
#include "common/names.h"
#include "game.h"
#include "runtime/world.h"

namespace mv::bench {

inline Registry& game_registry() {
  static Registry reg = [] {
    Registry r;
    register_game(r);
    return r;
  }();
  return reg;
}

// The map built, the start banner gone, no carrier yet.
inline std::unique_ptr<World> largest_map() {
  auto w = std::make_unique<World>(game_registry(), WorldOptions{7, true, nullptr, nullptr});
  w->start(kFirstRoom);
  for (auto [k, v] : {std::pair{"mapsize", "Large"},
                      {"islands", "Lots"},
                      {"islandsize", "Huge"},
                      {"flagpoints", "Lots"},
                      {"warships", "Lots"},
                      {"airstrikes", "Lots"}})
    w->set_global(k, std::string(v));
  w->go_to_room("rMapLarge");
  w->apply_pending();  // the map is built here, in the room's creation
  for (Instance* b : w->all_of(oMissionStart)) w->remove(*b);
  // Each benchmark sets out the fleets it measures: none come in by themselves.
  for (Instance* mc : w->all_of(oMapCreator)) hold_reinforcements(*mc);
  return w;
}

// The same with the carrier under way at the left edge.
inline std::unique_ptr<World> largest_battle() {
  auto w = largest_map();
  w->spawn(oCarrier, 160, w->room_height() / 2, 0)->speed = 1;
  return w;
}

// Puts view 0, `vw` wide (the widest zoom's 2880 unless told), where it holds the most
// instances; returns how many.
inline size_t widest_view_over_densest(World& w, double vw = 2880) {
  const double vh = vw * 9 / 16;
  double best_x = 0, best_y = 0;
  size_t best = 0;
  for (double y = 0; y + vh <= w.room_height(); y += 200)
    for (double x = 0; x + vw <= w.room_width(); x += 200) {
      size_t n = 0;
      for (Instance* p : w.all_instances())
        if (p->x >= x && p->x < x + vw && p->y >= y && p->y < y + vh) ++n;
      if (n > best) best = n, best_x = x, best_y = y;
    }
  w.view(0) = View{true, best_x, best_y, vw, vh};
  return best;
}

}  // namespace mv::bench
