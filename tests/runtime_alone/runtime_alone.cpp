// SPDX-License-Identifier: GPL-3.0-or-later
// A gun, its shells and a hull of made-up kinds, run by the runtime on its own through
// the null platform: the runtime builds and links with no SDL and none of the game.
// The build compiles every runtime header into this program too.
#include <cstdio>
#include <memory>

#include "fixture.h"
#include "runtime/platform.h"

namespace {

using namespace mv;

const KindRef tGun{"tAloneGun"}, tShell{"tAloneShell"}, tHull{"tAloneHull"}, tHullWreck{"tAloneHullWreck"};
const Field fHp{"hp"}, fShots{"shots"};
constexpr int kReload = 10;  // frames between shells

int faults = 0;

void expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "runtime alone: %s\n", what);
  ++faults;
}

void gun_fire(World& w, Instance& self) {
  if (Instance* shell = w.spawn(tShell, self.x, self.y)) {
    shell->direction = 0;
    shell->speed = 4;
  }
  self[fShots] += 1;
  if (self[fShots] < 3) w.set_timer(self, 0, kReload);
}

void hull_hit(World& w, Instance& self, Instance& shell) {
  w.remove(shell);
  self[fHp] -= 1;
  if (self[fHp] <= 0) w.convert(self, tHullWreck);
}

}  // namespace

int main() {
  mvtest::TestWorld t;
  t.reg.kind(tGun)
      .on_create([](World& w, Instance& self) { w.set_timer(self, 0, kReload); })
      .on_timer(0, gun_fire);
  t.reg.kind(tShell).sprite(mvtest::sBox);
  t.reg.kind(tHull)
      .sprite(mvtest::sLong)
      .on_create([](World&, Instance& self) { self[fHp] = 3; })
      .on_contact(tShell, hull_hit);
  t.reg.kind(tHullWreck).sprite(mvtest::sLong);

  World& w = t.start();
  std::unique_ptr<Platform> platform = make_null_platform();
  w.set_renderer(&platform->renderer());
  w.set_audio(&platform->audio());
  w.spawn(tGun, 100, 500);
  const InstanceId hull = w.spawn(tHull, 600, 500)->id;

  for (int frame = 0; frame < 200 && platform->poll(w); ++frame) {
    w.set_drawing(platform->wants_drawing(w.frame() + 1));
    w.step();
    platform->pace();
  }

  expect(w.frame() == 200, "the null platform ran every frame asked for");
  expect(w.count(tShell) == 0, "every shell struck the hull and was removed");
  expect(w.count(tHull) == 0 && w.count(tHullWreck) == 1, "the third shell turned the hull into its wreck");
  const Instance* wreck = w.find(hull);
  expect(wreck && wreck->kind == tHullWreck && wreck->get(fHp) == 0,
         "the wreck is the hull, its hp kept at 0");
  std::string error;
  expect(!platform->screenshot("unused.png", error) && !error.empty(),
         "the null platform refuses screenshots");
  if (faults == 0) std::puts("runtime alone: ok");
  return faults == 0 ? 0 : 1;
}
