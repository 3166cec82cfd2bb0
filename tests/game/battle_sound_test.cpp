// SPDX-License-Identifier: GPL-3.0-or-later
// The sound under a battle: the sea and the wind while sound is on, in a battle and in
// the tutorial, never with sound off, and the title's music gone either way; and a
// kind's effect heard from where that kind is, with nothing asked of the kind.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/names.h"
#include "game_fixture.h"

namespace {

using namespace mv;

TEST(BattleSound, TheSeaPlaysUnderEveryBattleWhileSoundIsOn) {
  for (const char* room : {"rMapSmall", "rTutorial"})
    for (const bool on : {true, false}) {
      mvtest::Game g(1);
      mvtest::CountingAudio audio;
      g.write_settings(std::string("[save1]\nsound=\"") + (on ? "ON" : "OFF") + "\"\n");
      g.w->set_audio(&audio);
      g.launch();
      EXPECT_TRUE(g.w->playing(sndMusic));
      EXPECT_FALSE(g.w->playing(sndSea)) << "not on the title screen";
      g.w->go_to_room(room);
      g.w->apply_pending();
      g.steps(600);
      EXPECT_EQ(audio.count(sndSea), on ? 1 : 0) << room << " sound " << on;
      EXPECT_EQ(g.w->playing(sndSea), on) << room << " sound " << on;
      EXPECT_FALSE(g.w->playing(sndMusic)) << room;
      // A restart goes back to the title's music alone.
      g.w->restart_game();
      g.w->apply_pending();
      EXPECT_FALSE(g.w->playing(sndSea)) << room;
      EXPECT_TRUE(g.w->playing(sndMusic)) << room;
    }
}

// Where the game says its sounds happen.
class SpotAudio final : public AudioOut {
 public:
  struct Play {
    std::string sound;
    std::optional<SoundSpot> at;
  };
  std::vector<Play> plays;
  void play(SoundRef s, bool) override { plays.push_back({s.name(), std::nullopt}); }
  void play_at(SoundRef s, bool, const SoundSpot& at) override { plays.push_back({s.name(), at}); }
  void stop(SoundRef) override {}
  void stop_all() override {}
};

TEST(BattleSound, TheDeckGunIsHeardFromTheDeckGun) {
  mvtest::Battle b;
  SpotAudio audio;
  b.w->set_audio(&audio);
  b.press(Key::G);
  b.press(Key::Space);
  const Instance* gun = b.w->first(oDeckGun);
  ASSERT_NE(gun, nullptr);
  int shots = 0;
  for (const auto& p : audio.plays) {
    if (p.sound == "sndCannon") {
      ++shots;
      ASSERT_TRUE(p.at);
      EXPECT_EQ(p.at->source, gun->id);
      EXPECT_NEAR(p.at->x, gun->x, 1e-9);
      EXPECT_NEAR(p.at->y, gun->y, 1e-9);
    }
  }
  EXPECT_EQ(shots, 1);
}

}  // namespace
