// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sounds: the table covers every sound the game plays, and every sound
// comes out at its exact length, audible, free of clicks, loops without a seam.
#include "sound/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "sound/catalog.h"

namespace mv::sound {

// Test names and failure messages show a sound by its name.
void PrintTo(const SoundEntry& s, std::ostream* os) { *os << s.name; }

namespace {

double rms(const std::vector<std::int16_t>& pcm, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  to = std::min(to, pcm.size());
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(pcm[i]) * pcm[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) / 32768.0 : 0.0;
}

// Every sound the battle, the menus and the title play.
const char* const kGameSounds[] = {
    "sndAheadFull",      "sndAhhh",           "sndAllStop",       "sndArmingAircraft", "sndBamWoohoo",
    "sndBattlestations", "sndBoggies3",       "sndBoggies9",      "sndBombsAway",      "sndButton",
    "sndCannon",         "sndCarrierSpotted", "sndDaveyJones",    "sndExplosion",      "sndFlagCapture",
    "sndFlak",           "sndFlakHit",        "sndGoGo",          "sndGoingDown",      "sndLCP",
    "sndLandMg",         "sndManPlanes",      "sndMayday",        "sndMusic",          "sndOnMy6",
    "sndPlane",          "sndPlaneMg",        "sndPrimaryTarget", "sndRefused",        "sndReverseThrottle",
    "sndRifle",          "sndScratchFlattop", "sndSea",           "sndShakeHim",       "sndStandingGuard",
    "sndTakingDamage",   "sndTorpedoAway",    "sndTurnPort",      "sndTurnStarboard",  "sndWatchFlak",
    "sndZeros12",        "sndZerosClosing",   "snd_imhit",
};

TEST(SoundCatalog, HasEverySoundTheGamePlaysOnceAndNothingElse) {
  std::set<std::string> names;
  for (const SoundEntry& s : catalog()) {
    EXPECT_TRUE(names.insert(std::string(s.name)).second) << "listed twice: " << s.name;
    EXPECT_EQ(find(s.name), &s);
    if (s.type == SoundType::Radio) {
      EXPECT_FALSE(s.words.empty()) << s.name;
      EXPECT_NE(s.speaker, Speaker::None) << s.name;
    }
  }
  for (const char* n : kGameSounds) EXPECT_NE(find(n), nullptr) << "missing: " << n;
  EXPECT_EQ(names.size(), std::size(kGameSounds));
  EXPECT_EQ(find("sndNoSuchSound"), nullptr);
  EXPECT_EQ(find(""), nullptr);
}

TEST(SoundCatalog, TitleThemeRunsAMinuteAndLoopsWithTheMotorsAndTheSea) {
  ASSERT_NE(find("sndMusic"), nullptr);
  EXPECT_GE(find("sndMusic")->frames, 3600);
  for (const SoundEntry& s : catalog())
    EXPECT_EQ(s.loops,
              s.name == "sndMusic" || s.name == "sndPlane" || s.name == "sndLCP" || s.name == "sndSea")
        << s.name;
}

class EverySound : public ::testing::TestWithParam<SoundEntry> {};

TEST_P(EverySound, IsExactlyItsLengthAudibleAndClean) {
  const SoundEntry& entry = GetParam();
  const std::vector<std::int16_t> pcm = synthesize(entry);
  ASSERT_EQ(pcm.size(), static_cast<std::size_t>(entry.frames) * 735);

  EXPECT_GT(rms(pcm), 0.01) << "too quiet to hear";

  // Opens and closes on silence: no click when it starts or stops (a loop is turned
  // so that its join falls on a quiet moment).
  EXPECT_LT(std::abs(pcm.front()), 330);
  EXPECT_LT(std::abs(pcm.back()), 330);

  // Not driven into the rails.
  const auto clipped =
      std::count_if(pcm.begin(), pcm.end(), [](std::int16_t s) { return s >= 32767 || s <= -32767; });
  EXPECT_LT(clipped, 10);
}

INSTANTIATE_TEST_SUITE_P(Catalog, EverySound, ::testing::ValuesIn(catalog().begin(), catalog().end()),
                         [](const auto& p) { return std::string(p.param.name); });

std::vector<SoundEntry> loops() {
  std::vector<SoundEntry> v;
  for (const SoundEntry& s : catalog())
    if (s.loops) v.push_back(s);
  return v;
}

class EveryLoop : public ::testing::TestWithParam<SoundEntry> {};

TEST_P(EveryLoop, JoinsWithoutAJump) {
  const SoundEntry& entry = GetParam();
  const std::vector<std::int16_t> pcm = synthesize(entry);
  ASSERT_FALSE(pcm.empty());
  std::vector<int> steps;
  for (std::size_t i = 1; i < pcm.size(); ++i) steps.push_back(std::abs(pcm[i] - pcm[i - 1]));
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
  const int p99 = steps[steps.size() * 99 / 100];
  // Going from the last sample back to the first is an ordinary step of the sound.
  EXPECT_LE(std::abs(pcm.front() - pcm.back()), std::max(p99, 64));
  // And the level does not leap: the last and first fifth of a second are alike in
  // loudness, except for the theme, whose closing breath leads into the downbeat.
  if (entry.type != SoundType::Music) {
    const std::size_t w = 8820;
    const double tail = rms(pcm, pcm.size() - w), head = rms(pcm, 0, w);
    EXPECT_LT(std::max(tail, head) / std::max(1e-6, std::min(tail, head)), 1.6);
  }
}

INSTANTIATE_TEST_SUITE_P(Catalog, EveryLoop, ::testing::ValuesIn(loops()),
                         [](const auto& p) { return std::string(p.param.name); });

// Every sound, the radio calls too, comes out byte for byte the same however often it
// is made and whatever was made before it: a sound re-made after its cached file was
// lost must match the first. Made once in the catalog's order, then again in reverse
// with each sound made twice in a row.
TEST(Synthesize, IsTheSameEveryTimeAndInAnyOrder) {
  const auto table = catalog();
  std::vector<std::vector<std::int16_t>> first;
  for (const SoundEntry& s : table) first.push_back(synthesize(s));
  for (std::size_t i = table.size(); i-- > 0;) {
    EXPECT_EQ(synthesize(table[i]), first[i]) << table[i].name << " after the ones after it";
    EXPECT_EQ(synthesize(table[i]), first[i]) << table[i].name << " made twice in a row";
  }
}

TEST(Synthesize, LengthsOutsideTheGameGiveNothing) {
  for (int frames : {0, -1, kMaxFrames + 1, 2000000000}) {
    const SoundEntry s{"sndButton", SoundType::Effect, "", frames, false};
    EXPECT_TRUE(synthesize(s).empty()) << frames;
  }
}

TEST(Synthesize, AnEffectTheGameDoesNotHaveStillSounds) {
  const SoundEntry s{"sndNoSuchEffect", SoundType::Effect, "", 30, false};
  const auto pcm = synthesize(s);
  EXPECT_EQ(pcm.size(), 30u * 735);
  EXPECT_GT(rms(pcm), 0.005);
}

TEST(RadioCall, WithoutSpeechIsStaticOfTheRightLength) {
  const SynthOptions no_speech{"libmarovant-no-such-speech.so.0"};
  EXPECT_FALSE(speech_available(no_speech));
  const SoundEntry& call = *find("sndMayday");
  const auto fallback = synthesize(call, no_speech);
  ASSERT_EQ(fallback.size(), static_cast<std::size_t>(call.frames) * 735);
  EXPECT_GT(rms(fallback), 0.01);
  EXPECT_LT(std::abs(fallback.front()), 330);
  EXPECT_LT(std::abs(fallback.back()), 330);
  if (speech_available()) {
    EXPECT_NE(synthesize(call), fallback);
  }
}

TEST(RadioCall, TooLongForItsSlotIsSpokenFasterAndStillFits) {
  const SoundEntry rushed{"sndTestRushed",
                          SoundType::Radio,
                          "Mayday, mayday, this is Fox Two, I am hit and going down off the north island",
                          90,
                          false,
                          Speaker::Wingman};
  const auto pcm = synthesize(rushed);
  ASSERT_EQ(pcm.size(), 90u * 735);
  EXPECT_GT(rms(pcm), 0.01);
  EXPECT_LT(std::abs(pcm.back()), 330);
}

TEST(RadioCall, WithNoWordsOrNoRoomIsStatic) {
  for (const SoundEntry& s :
       {SoundEntry{"sndTestSilent", SoundType::Radio, "", 60, false, Speaker::Pilot},
        SoundEntry{"sndTestShort", SoundType::Radio, "Bombs away!", 12, false, Speaker::Pilot}}) {
    const auto pcm = synthesize(s);
    ASSERT_EQ(pcm.size(), static_cast<std::size_t>(s.frames) * 735) << s.name;
    EXPECT_GT(rms(pcm), 0.01) << s.name;
  }
}

}  // namespace
}  // namespace mv::sound
