// Fuzzing a battle with input scripts: the bytes, read as a script, are played into a
// battle on the small map for thousands of frames: any keys, taps and touches at any
// time, the plane flown, sorties sent, marines landed, the menus opened, the battle
// left and begun again. Nothing a player does may crash the game or trip the
// sanitizers; a script that can't be read fails with a line number.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game.h"
#include "harness/script.h"
#include "runtime/world.h"

namespace {

constexpr std::uint64_t kBannerFrames = 60;  // the start banner, then a tap places the carrier
constexpr std::uint64_t kBattleFrames = 2000;  // a little over half a minute of battle

}  // namespace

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
  w.go_to_room("rMapSmall");
  w.apply_pending();
  // The script's frames count from the carrier's placing.
  std::vector<mv::ScriptEvent> played;
  played.push_back({mv::ScriptEvent::Type::Tap, kBannerFrames, mv::Key::None, 400, 225, 1});
  for (mv::ScriptEvent e : *events) {
    if (e.frame > kBattleFrames) continue;
    e.frame += kBannerFrames + 1;
    played.push_back(e);
  }
  mv::ScriptPlayer player(std::move(played));
  for (std::uint64_t f = 1; f <= kBannerFrames + 1 + kBattleFrames; ++f) {
    player.apply(f, w);
    w.step();
  }
  return 0;
}
