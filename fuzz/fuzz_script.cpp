// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzing input scripts: any bytes either fail with a line number or play back
// through a world without harm.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game.h"
#include "harness/script.h"
#include "runtime/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static mv::Registry reg = [] {
    mv::Registry r;
    mv::register_game(r);
    return r;
  }();
  std::string error;
  auto events = mv::parse_script(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!events) {
    if (error.rfind("line ", 0) != 0) std::abort();
    return 0;
  }
  mv::World w(reg, {1, true, nullptr, nullptr});
  w.host().settings_file = "";
  w.start(mv::kFirstRoom);
  mv::ScriptPlayer player(std::move(*events));
  for (std::uint64_t f = 1; f <= 120; ++f) {
    player.apply(f, w);
    w.step();
  }
  return 0;
}
