// The audio device on SDL's dummy driver, with made-up sounds: one sound on several
// channels at once, stopping by name, loops started once, sounds asked for before they
// are made, and no device at all.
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

}  // namespace
