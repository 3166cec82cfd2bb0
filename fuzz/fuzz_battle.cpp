// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzing a battle with input scripts: the bytes, read as a script, are played into a
// battle on the small map for thousands of frames: any keys, taps and touches at any
// time, the plane flown, sorties sent, marines landed, the menus opened, the battle
// left and begun again. Nothing a player does may crash the game or trip the
// sanitizers. Each line is read alone: one that can't be read fails with a line
// number and is left out, and the rest still plays, so that nearly every input
// reaches the battle.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game.h"
#include "harness/script.h"
#include "runtime/world.h"

namespace {

constexpr std::uint64_t kBannerFrames = 60;    // the start banner, then a tap places the carrier
constexpr std::uint64_t kBattleFrames = 2000;  // a little over half a minute of battle

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static mv::Registry reg = [] {
    mv::Registry r;
    mv::register_game(r);
    return r;
  }();
  std::vector<mv::ScriptEvent> events;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string error;
    auto line = mv::parse_script(text.substr(at, end - at), error);
    if (line) {
      events.insert(events.end(), line->begin(), line->end());
    } else if (error.rfind("line 1: ", 0) != 0) {
      std::abort();
    }
    at = end + 1;
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const mv::ScriptEvent& a, const mv::ScriptEvent& b) { return a.frame < b.frame; });
  mv::World w(reg, {1, true, nullptr, nullptr});
  w.host().settings_file = "";
  w.start(mv::kFirstRoom);
  w.go_to_room("rMapSmall");
  w.apply_pending();
  // The script's frames count from the carrier's placing.
  std::vector<mv::ScriptEvent> played;
  played.push_back({mv::ScriptEvent::Type::Tap, kBannerFrames, mv::Key::None, 400, 225, 1});
  for (mv::ScriptEvent e : events) {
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
