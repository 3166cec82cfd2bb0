// The sound under a battle: the sea and the wind while sound is on, in a battle and in
// the tutorial, never with sound off, and the title's music gone either way.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
