// SPDX-License-Identifier: GPL-3.0-or-later
// What the player looks at never changes the battle: a battle played by the autopilot
// is recorded, then played back from the recording with the zoom and the map view
// pressed at frames along the way and without, drawn every frame and not drawn at all,
// and every one ends the same to the last field of every instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "harness/pilots.h"
#include "harness/report.h"
#include "harness/script.h"

using namespace mv;
using namespace mvtest;

namespace {

// Takes every drawing call and keeps nothing, but says it draws, so the world runs its
// whole drawing phase, every draw handler of what the views show included.
class DrawingSink final : public NullRenderer {
 public:
  bool active() const override { return true; }
};

constexpr const char* kSettings =
    "[save1]\ndifficulty=\"Hard\"\nmapsize=\"Small\"\nislands=\"Lots\"\nislandsize=\"Large\"\n"
    "flagpoints=\"Lots\"\namount_primary=\"Lots\"\nwarships=\"Lots\"\nairstrikes=\"Lots\"\n"
    "usships=\"Lots\"\n";
constexpr int kFrames = 4000;

// Every kind, for the report's dump; the wave marks alone lie where view 0 looks.
std::vector<std::string> kinds_to_compare(const World& w) {
  std::vector<std::string> out;
  const std::uint16_t n = name_count(NameSpace::Kind);
  for (std::uint16_t i = 1; i <= n; ++i) {
    const KindRef k = KindRef::from_id(i);
    if (!w.registry().defined(k) || w.registry().get(k).is_group || k == oWave) continue;
    out.push_back(k.name());
  }
  return out;
}

// The report at the end, without what shows the views themselves: where each view
// looks, the controller's zoom, and the frame times.
std::string battle_report(World& w) {
  std::string r = make_report(w, kinds_to_compare(w), {}, {});
  r = std::regex_replace(r, std::regex("\"views\": \\[[^\\]]*\\], "), "");
  r = std::regex_replace(r, std::regex("\"zoom\": [0-9]+, "), "");
  return r.substr(0, r.find("\"timing\""));
}

struct Played {
  std::string report;
  std::string recorded;  // the input script of the run, when recorded
};

// One battle of seed 4 on the settings above: driven by the autopilot and recorded, or
// played back from `script` with `presses` (a key at a frame, let go the next) added;
// drawn every frame, or never as a run without a window.
Played play(const std::string* script, const std::vector<std::pair<std::uint64_t, Key>>& presses,
            bool drawn = true) {
  Game g(4);
  g.write_settings(kSettings);
  DrawingSink sink;
  if (drawn) g.w->set_renderer(&sink);
  World& w = g.launch();
  w.go_to_room("rMapSmall");
  w.apply_pending();
  std::optional<ScriptPlayer> player;
  if (script) {
    std::string error;
    auto events = parse_script(*script, error);
    EXPECT_TRUE(events) << error;
    for (const auto& [frame, key] : presses) {
      events->push_back({ScriptEvent::Type::Press, frame, key});
      events->push_back({ScriptEvent::Type::Release, frame + 1, key});
    }
    std::stable_sort(events->begin(), events->end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    player.emplace(std::move(*events));
  }
  Autopilot pilot;
  ScriptRecorder recorder;
  const std::string path = g.dir + "/recorded.txt";
  std::string error;
  if (!script) {
    EXPECT_TRUE(recorder.open(path, error)) << error;
  }
  for (int i = 0; i < kFrames; ++i) {
    const std::uint64_t next = w.frame() + 1;
    if (player) {
      player->apply(next, w);
      w.input().take_journal();
    } else {
      pilot.drive(w, next);
      recorder.record(next, w);
    }
    w.step();
  }
  Played out{battle_report(w), {}};
  if (!script) {
    std::string why;
    EXPECT_TRUE(recorder.finish(w.frame(), why)) << why;
    out.recorded = Game::read_file(path);
  }
  return out;
}

// Empty when the two are the same; else the stretch of each where they first differ.
std::string first_difference(const std::string& x, const std::string& y) {
  if (x == y) return {};
  size_t at = 0;
  while (at < x.size() && at < y.size() && x[at] == y[at]) ++at;
  const size_t from = at > 300 ? at - 300 : 0;
  return "at " + std::to_string(at) + ":\n" + x.substr(from, 600) + "\n---\n" + y.substr(from, 600);
}

TEST(Zoom, TheSameBattleWhateverTheViewsShow) {
  const Played recorded = play(nullptr, {});
  ASSERT_FALSE(recorded.recorded.empty());
  const Played plain = play(&recorded.recorded, {});
  EXPECT_EQ(first_difference(recorded.report, plain.report), "") << "the recording plays the battle back";
  // Every zoom level in turn, the widest held longest, and the map view shown a while.
  const std::vector<std::pair<std::uint64_t, Key>> presses{
      {150, Key::PageUp},  {400, Key::PageUp},  {700, Key::PageUp},  {900, Key::M},      {1500, Key::M},
      {2200, Key::PageUp}, {2600, Key::PageUp}, {2900, Key::PageUp}, {3300, Key::PageUp}};
  const Played zoomed = play(&recorded.recorded, presses);
  EXPECT_EQ(first_difference(plain.report, zoomed.report), "");
  const Played undrawn = play(&recorded.recorded, presses, false);
  EXPECT_EQ(first_difference(plain.report, undrawn.report), "") << "drawing changes nothing either";
}

}  // namespace
