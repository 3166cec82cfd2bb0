// SPDX-License-Identifier: GPL-3.0-or-later
// "Random" settled when a battle begins: each of the five settings that may hold it
// becomes one of its own values, each as likely as the others, never "Random" again,
// and the ones not "Random" stay as they are.
#include <map>
#include <string>
#include <vector>

#include "front_end/settings.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::Game;

namespace {

const std::vector<std::string> kAmounts{"Few", "Some", "Lots"};
const std::vector<std::string> kSizes{"Small", "Medium", "Large", "Huge"};

struct Choice {
  const char* setting;
  const std::vector<std::string>* values;
};
// In the order they are settled.
const Choice kChoices[] = {{"warships", &kAmounts},
                           {"usships", &kAmounts},
                           {"airstrikes", &kAmounts},
                           {"islands", &kAmounts},
                           {"islandsize", &kSizes}};

TEST(RandomSettings, EachBecomesOneOfItsValuesEachAsLikely) {
  Game g(11);
  World& w = g.launch();
  std::map<std::string, std::map<std::string, int>> seen;
  const int battles = 600;
  for (int n = 0; n < battles; ++n) {
    for (const Choice& c : kChoices) w.set_global(c.setting, std::string("Random"));
    Random copy = w.random();
    resolve_random_settings(w);
    for (const Choice& c : kChoices) {
      // One uniform pick among the setting's values, in the order above.
      const auto i = copy.irandom(0, static_cast<std::int64_t>(c.values->size()) - 1);
      const std::string got = g.text(c.setting);
      ASSERT_EQ(got, (*c.values)[static_cast<size_t>(i)]) << c.setting << " in battle " << n;
      ++seen[c.setting][got];
    }
    ASSERT_TRUE(mvtest::same_draws(copy, w.random())) << "one draw a setting, no more";
  }
  for (const Choice& c : kChoices) {
    ASSERT_EQ(seen[c.setting].size(), c.values->size()) << c.setting << ": every value comes up";
    const double even = static_cast<double>(battles) / static_cast<double>(c.values->size());
    for (const auto& [value, times] : seen[c.setting])
      EXPECT_NEAR(times, even, even * 0.25) << c.setting << " " << value;
  }
}

TEST(RandomSettings, OnlyThoseHoldingRandomAreSettledAndTheyDrawNothingElse) {
  Game g(12);
  World& w = g.launch();
  for (const Choice& c : kChoices) {
    for (const Choice& other : kChoices) w.set_global(other.setting, std::string("Lots"));
    w.set_global("islandsize", std::string("Huge"));
    w.set_global(c.setting, std::string("Random"));
    Random copy = w.random();
    resolve_random_settings(w);
    copy.irandom(0, static_cast<std::int64_t>(c.values->size()) - 1);
    EXPECT_TRUE(mvtest::same_draws(copy, w.random())) << c.setting << " alone draws once";
    for (const Choice& other : kChoices) {
      if (&other == &c) continue;
      EXPECT_EQ(g.text(other.setting), other.values == &kSizes ? "Huge" : "Lots") << other.setting;
    }
    EXPECT_NE(g.text(c.setting), "Random");
  }
}

}  // namespace
