// SPDX-License-Identifier: GPL-3.0-or-later
// The audio device on SDL's dummy driver, with made-up sounds: one sound on several
// channels at once, stopping by name, loops started once, sounds asked for before they
// are made, no device at all, and where the battle's sounds sit between the speakers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/sdl_audio.h"

namespace {

using namespace mv;
using platform::SdlAudio;

const SoundRef sndLong{"sndTestLong"};  // two seconds of tone
const SoundRef sndLate{"sndTestLate"};  // made only when the test says so
const SoundRef sndNone{"sndTestNone"};  // the game has no such sound

class MadeUpSounds final : public platform::SoundSource {
 public:
  explicit MadeUpSounds(bool* late_made) : late_made_(late_made) {}
  void warm() override {}
  bool ready(std::string_view name) const override { return name != sndLate.name() || *late_made_; }
  std::shared_ptr<const std::vector<std::int16_t>> samples(std::string_view name) override {
    if (name == sndNone.name()) return nullptr;
    auto pcm = std::make_shared<std::vector<std::int16_t>>(88200);
    for (size_t i = 0; i < pcm->size(); ++i) (*pcm)[i] = static_cast<std::int16_t>((i % 100) * 300 - 15000);
    return pcm;
  }

 private:
  bool* late_made_;
};

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    saved_ = old ? old : "";
    had_ = old != nullptr;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    if (had_) {
      setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }
  std::string saved_;
  bool had_ = false;
};

TEST_F(AudioTest, OneSoundPlaysOnSeveralChannelsAndStopsOnAll) {
  bool late = false;
  std::string error;
  SdlAudio audio(std::make_unique<MadeUpSounds>(&late), error);
  ASSERT_TRUE(audio.open()) << error;
  audio.play(sndLong, false);
  audio.play(sndLong, false);
  audio.play(sndLong, false);
  EXPECT_EQ(audio.playing(sndLong), 3);
  audio.stop(sndLong);
  EXPECT_EQ(audio.playing(sndLong), 0);

  audio.play(sndLong, true);
  audio.play(sndLong, true);
  EXPECT_EQ(audio.playing(sndLong), 1) << "a loop asked for again is not doubled";
  for (int i = 0; i < 40; ++i) audio.play(sndLong, false);
  EXPECT_EQ(audio.playing(sndLong), 41) << "more channels when 32 are busy";
  audio.stop_all();
  EXPECT_EQ(audio.playing(sndLong), 0);

  audio.play(sndNone, false);  // nothing to play: silence, no failure
  EXPECT_EQ(audio.playing(sndNone), 0);
}

TEST_F(AudioTest, ALoopAskedForBeforeItIsMadeStartsWhenReady) {
  bool late = false;
  std::string error;
  SdlAudio audio(std::make_unique<MadeUpSounds>(&late), error);
  ASSERT_TRUE(audio.open()) << error;
  audio.play(sndLate, true);
  audio.update();
  EXPECT_EQ(audio.playing(sndLate), 0);
  late = true;
  audio.update();
  EXPECT_EQ(audio.playing(sndLate), 1);
  audio.update();
  EXPECT_EQ(audio.playing(sndLate), 1) << "started once";

  // Stopped while still being made: it never starts.
  audio.stop(sndLate);
  late = false;
  SdlAudio other(std::make_unique<MadeUpSounds>(&late), error);
  other.play(sndLate, true);
  other.stop(sndLate);
  late = true;
  other.update();
  EXPECT_EQ(other.playing(sndLate), 0);
}

TEST_F(AudioTest, WithoutADeviceNothingPlaysAndNothingFails) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  bool late = true;
  std::string error;
  SdlAudio audio(std::make_unique<MadeUpSounds>(&late), error);
  EXPECT_FALSE(audio.open());
  EXPECT_FALSE(error.empty());
  audio.play(sndLong, true);
  audio.update();
  audio.pause(true);
  audio.stop(sndLong);
  audio.stop_all();
  EXPECT_EQ(audio.playing(sndLong), 0);
}

// The speakers' gains for a sound against the 800 x 450 view whose middle is (400, 225).
TEST_F(AudioTest, PlacedSoundsSitWhereTheyHappenAndFollowWhatMadeThem) {
  bool late = true;
  std::string error;
  SdlAudio audio(std::make_unique<MadeUpSounds>(&late), error);
  ASSERT_TRUE(audio.open()) << error;
  audio.listen(Rect{0, 0, 800, 450});
  const SoundRef sndCannon{"sndCannon"}, sndExplosion{"sndExplosion"}, sndLCP{"sndLCP"};
  audio.play_at(sndCannon, false, {800, 225, 7});  // on the right edge, made by instance 7
  sound::Stereo g = audio.gains(sndCannon);
  EXPECT_NEAR(g.left, 0.133, 1e-3);
  EXPECT_NEAR(g.right, 0.6, 1e-3);

  audio.move(7, 0, 225);  // its ship steams to the left edge
  audio.update();
  g = audio.gains(sndCannon);
  EXPECT_NEAR(g.left, 0.6, 1e-3);
  EXPECT_NEAR(g.right, 0.133, 1e-3);

  audio.listen(Rect{-400, 0, 400, 450});  // the view moves on to the left
  audio.update();
  EXPECT_NEAR(audio.gains(sndCannon).left, 1, 1e-3);

  // Far out of sight: a shot is not heard and takes no channel; a motor loop keeps its
  // channel at nothing, for it may yet come near.
  audio.play_at(sndExplosion, false, {5000, 225, kNoInstance});
  EXPECT_EQ(audio.playing(sndExplosion), 0);
  audio.play_at(sndLCP, true, {5000, 225, 9});
  EXPECT_EQ(audio.playing(sndLCP), 1);
  EXPECT_EQ(audio.gains(sndLCP).right, 0);
  audio.move(9, 0, 225);
  audio.update();
  EXPECT_NEAR(audio.gains(sndLCP).left, 1, 1e-3);

  // No view shown: nothing is placed.
  audio.listen(std::nullopt);
  audio.update();
  g = audio.gains(sndCannon);
  EXPECT_FLOAT_EQ(g.left, 1);
  EXPECT_FLOAT_EQ(g.right, 1);
}

TEST_F(AudioTest, RadioCallsStayInTheMiddleAndTheEffectsMakeWay) {
  bool late = true;
  std::string error;
  SdlAudio audio(std::make_unique<MadeUpSounds>(&late), error);
  ASSERT_TRUE(audio.open()) << error;
  audio.listen(Rect{0, 0, 800, 450});
  const SoundRef sndFlak{"sndFlak"}, sndMayday{"sndMayday"}, sndSea{"sndSea"};
  audio.play_at(sndFlak, true, {400, 225, 3});
  audio.play_at(sndSea, true, {0, 0, 4});
  audio.play_at(sndMayday, false, {800, 225, 5});  // a pilot at the edge of the view
  for (int f = 0; f < 10; ++f) audio.update();
  sound::Stereo g = audio.gains(sndMayday);
  EXPECT_FLOAT_EQ(g.left, 1);
  EXPECT_FLOAT_EQ(g.right, 1);
  EXPECT_NEAR(audio.gains(sndFlak).left, sound::kUnderRadio, 1e-3);
  EXPECT_NEAR(audio.gains(sndSea).right, sound::kUnderRadio, 1e-3);

  audio.stop(sndMayday);
  audio.update();
  const float rising = audio.gains(sndFlak).left;
  EXPECT_GT(rising, sound::kUnderRadio);
  EXPECT_LT(rising, 0.6f) << "back slowly, not at once";
  for (int f = 0; f < 60; ++f) audio.update();
  EXPECT_NEAR(audio.gains(sndFlak).left, 1, 1e-3);
  EXPECT_NEAR(audio.gains(sndSea).left, 1, 1e-3);
}

}  // namespace

namespace {

TEST_F(AudioTest, ThePlayersLevelsTurnEachKindOfSoundAtOnceWhatPlaysNowToo) {
  bool late = true;
  std::string error;
  SdlAudio audio(std::make_unique<MadeUpSounds>(&late), error);
  ASSERT_TRUE(audio.open()) << error;
  audio.listen(Rect{0, 0, 800, 450});
  const SoundRef sndMusic{"sndMusic"}, sndFlak{"sndFlak"}, sndMayday{"sndMayday"};
  audio.play(sndMusic, true);
  audio.play_at(sndFlak, true, {400, 225, 3});
  audio.update();
  EXPECT_FLOAT_EQ(audio.gains(sndMusic).left, 1);
  audio.set_volumes(0.5, 0.25, 0.8);
  EXPECT_FLOAT_EQ(audio.gains(sndMusic).left, 0.5f);
  EXPECT_FLOAT_EQ(audio.gains(sndMusic).right, 0.5f);
  EXPECT_NEAR(audio.gains(sndFlak).left, 0.25, 1e-3);
  audio.update();  // and it stays so as the battle's sounds are placed again
  EXPECT_NEAR(audio.gains(sndFlak).right, 0.25, 1e-3);
  audio.stop(sndFlak);
  audio.play_at(sndMayday, false, {400, 225, 5});
  EXPECT_FLOAT_EQ(audio.gains(sndMayday).left, 0.8f);
  audio.set_volumes(0, 0, 0);  // nothing heard, and nothing stopped: turned up, the music is there
  EXPECT_EQ(audio.gains(sndMusic).left, 0);
  EXPECT_EQ(audio.playing(sndMusic), 1);
}

}  // namespace
