// SPDX-License-Identifier: GPL-3.0-or-later
// The sound cache: sounds made once are read back from disk; a damaged, stale or
// foreign file is ignored and made again; warming in the background is safe.
#include "sound/cache.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace mv::sound {
namespace {

namespace fs = std::filesystem;

class SoundCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() /
        ("marovant-sound-test-" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void write(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  fs::path dir_;
};

// The file with one byte changed (the header's fields: magic at 0, version at 8,
// entry hash at 12, sample count at 20, checksum at 24; samples from 32).
std::string flipped(std::string s, std::size_t at) {
  if (at < s.size()) s.replace(at, 1, 1, static_cast<char>(s[at] ^ 0x5A));
  return s;
}

const SoundEntry kClick{"sndButton", SoundType::Effect, "", 8, false};

TEST_F(SoundCacheTest, ReadsBackWhatItMadeWithoutMakingItAgain) {
  PcmRef made;
  {
    SoundCache cache(dir_);
    made = cache.get("sndButton");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(*made, synthesize(*find("sndButton")));
  }
  const fs::path file = SoundCache(dir_).file_of(*find("sndButton"));
  ASSERT_TRUE(fs::exists(file));
  // Mark the file: had a second cache re-made the sound, the mark would be gone.
  const auto mark = fs::file_time_type(std::chrono::hours(24 * 365 * 3));
  fs::last_write_time(file, mark);

  SoundCache again(dir_);
  EXPECT_FALSE(again.ready("sndButton"));
  const PcmRef loaded = again.get("sndButton");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(*loaded, *made);
  EXPECT_TRUE(again.ready("sndButton"));
  EXPECT_EQ(fs::last_write_time(file), mark);
  EXPECT_EQ(again.get("sndButton"), loaded) << "kept in memory after the first read";
}

// An effect, and a radio call (when there is speech to make it): the file made again
// is byte for byte the first one, its checksum too.
class DamagedFile : public SoundCacheTest, public ::testing::WithParamInterface<SoundEntry> {};

TEST_P(DamagedFile, IsIgnoredAndMadeAgainTheSame) {
  const SoundEntry& entry = GetParam();
  if (entry.type == SoundType::Radio && !speech_available()) GTEST_SKIP() << "no speech library";
  const std::span<const SoundEntry> table(&entry, 1);
  const std::string name(entry.name);
  Pcm good;
  fs::path file;
  std::string intact;
  {
    SoundCache cache(dir_, {}, table);
    good = *cache.get(name);
    file = cache.file_of(entry);
    intact = read(file);
  }
  ASSERT_GT(intact.size(), 100u);

  struct Damage {
    const char* what;
    std::function<std::string(std::string)> apply;
  };
  const Damage kDamage[] = {
      {"empty", [](std::string) { return std::string(); }},
      {"cut short", [](std::string s) { return s.substr(0, s.size() / 2); }},
      {"header only", [](std::string s) { return s.substr(0, 32); }},
      {"a sample changed", [](std::string s) { return flipped(s, s.size() / 2); }},
      {"wrong magic", [](std::string s) { return flipped(s, 0); }},
      {"other version", [](std::string s) { return flipped(s, 8); }},
      {"wrong count", [](std::string s) { return flipped(s, 20); }},
      {"trailing bytes", [](std::string s) { return s + "junk"; }},
  };
  for (const Damage& d : kDamage) {
    write(file, d.apply(intact));
    SoundCache cache(dir_, {}, table);
    const PcmRef pcm = cache.get(name);
    ASSERT_NE(pcm, nullptr) << d.what;
    EXPECT_EQ(*pcm, good) << d.what;
    EXPECT_EQ(read(file), intact) << d.what << ": the file is made again";
  }

  // A file that cannot be read (a directory in its place) is no obstacle either.
  fs::remove(file);
  fs::create_directory(file);
  SoundCache cache(dir_, {}, table);
  ASSERT_NE(cache.get(name), nullptr);
  EXPECT_EQ(*cache.get(name), good);
}

INSTANTIATE_TEST_SUITE_P(Sounds, DamagedFile,
                         ::testing::Values(kClick,
                                           SoundEntry{"sndMayday", SoundType::Radio, "Mayday, mayday!", 96,
                                                      false, Speaker::Wingman}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SoundCacheTest, AChangedEntryIsMadeAfreshAndTheOldFileGoes) {
  const SoundEntry longer{"sndButton", SoundType::Effect, "", 12, false};
  fs::path old_file;
  {
    SoundCache cache(dir_, {}, std::span<const SoundEntry>(&kClick, 1));
    ASSERT_EQ(cache.get("sndButton")->size(), 8u * 735);
    old_file = cache.file_of(kClick);
  }
  SoundCache cache(dir_, {}, std::span<const SoundEntry>(&longer, 1));
  EXPECT_NE(cache.file_of(longer), old_file);
  EXPECT_EQ(cache.get("sndButton")->size(), 12u * 735);
  EXPECT_TRUE(fs::exists(cache.file_of(longer)));
  EXPECT_FALSE(fs::exists(old_file));
  EXPECT_NE(entry_hash(kClick), entry_hash(longer));
}

TEST_F(SoundCacheTest, WorksFromMemoryWhenTheDiskCannotBeUsed) {
  // The cache folder's place is taken by a file: nothing can be written there.
  write(dir_, "not a folder");
  SoundCache blocked(dir_, {}, std::span<const SoundEntry>(&kClick, 1));
  ASSERT_NE(blocked.get("sndButton"), nullptr);
  EXPECT_EQ(blocked.get("sndButton")->size(), 8u * 735);
  fs::remove(dir_);

  SoundCache memory_only(fs::path{}, {}, std::span<const SoundEntry>(&kClick, 1));
  ASSERT_NE(memory_only.get("sndButton"), nullptr);
  EXPECT_TRUE(memory_only.file_of(kClick).empty());
}

TEST_F(SoundCacheTest, WhatIsNotARegularFileIsPassedBy) {
  // A FIFO where a sound's file belongs blocked the warming thread in open() for
  // ever, and the game then never exited; a folder or a link loop must not stop it.
  SoundCache cache(dir_, {}, std::span<const SoundEntry>(&kClick, 1));
  fs::create_directories(dir_);
  const fs::path file = cache.file_of(kClick);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  cache.warm_async();
  cache.wait();
  ASSERT_TRUE(cache.ready("sndButton"));
  EXPECT_EQ(cache.get("sndButton")->size(), 8u * 735);
  EXPECT_EQ(fs::status(file).type(), fs::file_type::fifo) << "what is not ours stays";

  fs::remove(file);
  fs::create_symlink(file.filename(), file);
  SoundCache looped(dir_, {}, std::span<const SoundEntry>(&kClick, 1));
  ASSERT_NE(looped.get("sndButton"), nullptr);
  EXPECT_EQ(looped.get("sndButton")->size(), 8u * 735);
}

// A link planted in the cache folder where a sound's file belongs, to a player's own
// file: the cache is the game's and disposable, so the link itself is replaced by the
// sound, and the player's file is never written through it.
TEST_F(SoundCacheTest, APlantedLinkIsReplacedNeverWrittenThrough) {
  fs::create_directories(dir_);
  const fs::path victim = dir_ / "notes.txt";
  write(victim, "the player's notes");
  for (const bool dangling : {false, true}) {
    SoundCache cache(dir_, {}, std::span<const SoundEntry>(&kClick, 1));
    const fs::path file = cache.file_of(kClick);
    fs::remove(file);
    fs::create_symlink(dangling ? dir_ / "nowhere.txt" : victim, file);
    ASSERT_NE(cache.get("sndButton"), nullptr);
    EXPECT_EQ(read(victim), "the player's notes") << dangling;
    EXPECT_FALSE(fs::exists(dir_ / "nowhere.txt")) << "nothing is made at the end of a dangling link";
    EXPECT_FALSE(fs::is_symlink(file)) << dangling;
    EXPECT_EQ(fs::file_size(file), 32u + 2 * 8 * 735) << dangling;
  }
}

TEST_F(SoundCacheTest, StaticInPlaceOfAVoiceIsNotKept) {
  const SoundEntry call{"sndMayday", SoundType::Radio, "Mayday, mayday!", 96, false, Speaker::Wingman};
  SoundCache cache(dir_, SynthOptions{"libmarovant-no-such-speech.so.0"},
                   std::span<const SoundEntry>(&call, 1));
  const PcmRef pcm = cache.get("sndMayday");
  ASSERT_NE(pcm, nullptr);
  EXPECT_EQ(pcm->size(), 96u * 735);
  EXPECT_FALSE(fs::exists(cache.file_of(call))) << "made again once speech works";
}

TEST_F(SoundCacheTest, WarmsEverySoundInTheBackground) {
  const SoundEntry table[] = {
      kClick,
      {"sndRifle", SoundType::Effect, "", 24, false},
      {"sndLCP", SoundType::Effect, "", 120, true},
      {"sndGoGo", SoundType::Radio, "Go, go, go!", 96, false, Speaker::Marine},
  };
  SoundCache cache(dir_, {}, table);
  EXPECT_FALSE(cache.all_ready());
  EXPECT_FALSE(cache.ready("sndNoSuchSound"));
  EXPECT_EQ(cache.get("sndNoSuchSound"), nullptr);

  cache.warm_async();
  cache.warm_async();  // a second call does nothing
  // Asking while the warmer works gets the one copy it makes, never a second.
  const PcmRef asked = cache.get("sndLCP");
  cache.wait();
  EXPECT_TRUE(cache.all_ready());
  for (const SoundEntry& s : table) {
    EXPECT_TRUE(cache.ready(s.name)) << s.name;
    EXPECT_EQ(cache.get(s.name)->size(), static_cast<std::size_t>(s.samples())) << s.name;
  }
  EXPECT_EQ(cache.get("sndLCP"), asked);
}

TEST_F(SoundCacheTest, WarmsOneSoundAtATimeWhereThereAreNoThreads) {
  // The browser's page warms a sound a frame: the title's click first, then the table's
  // order, each once.
  const SoundEntry table[] = {
      {"sndRifle", SoundType::Effect, "", 24, false},
      kClick,
      {"sndLCP", SoundType::Effect, "", 120, true},
  };
  SoundCache cache(dir_, {}, table);
  const PcmRef lcp = cache.get("sndLCP");
  const char* order[] = {"sndButton", "sndRifle"};
  for (const char* name : order) {
    EXPECT_FALSE(cache.ready(name)) << name;
    EXPECT_TRUE(cache.warm_one());
    EXPECT_TRUE(cache.ready(name)) << name;
  }
  EXPECT_TRUE(cache.all_ready());  // sndLCP was asked for already
  EXPECT_FALSE(cache.warm_one());
  EXPECT_EQ(cache.get("sndLCP"), lcp);
}

TEST_F(SoundCacheTest, StopsWarmingWhenClosed) {
  // Closed straight after warming starts, it finishes at most the sound in hand and
  // joins: it neither crashes nor makes the game's every sound before it lets go.
  const auto files = [this] {
    std::size_t n = 0;
    if (fs::exists(dir_))
      for (const auto& e : fs::directory_iterator(dir_)) n += e.is_regular_file();
    return n;
  };
  for (int i = 0; i < 3; ++i) {
    {
      SoundCache cache(dir_);
      cache.warm_async();
    }
    EXPECT_LT(files(), 10u) << "closed during the warming, and still it went on";
  }
  // Left to run, the same warming makes some forty.
  SoundCache cache(dir_);
  cache.warm_async();
  cache.wait();
  EXPECT_GT(files(), 20u);
}

TEST(SoundCacheDir, FollowsTheUsersCacheFolder) {
  auto keep = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto xdg = keep("XDG_CACHE_HOME"), home = keep("HOME");

  setenv("XDG_CACHE_HOME", "/var/tmp/xdg", 1);
  setenv("HOME", "/home/sailor", 1);
  EXPECT_EQ(SoundCache::default_dir(), fs::path("/var/tmp/xdg/marovant/sounds"));
  setenv("XDG_CACHE_HOME", "relative/ignored", 1);
  EXPECT_EQ(SoundCache::default_dir(), fs::path("/home/sailor/.cache/marovant/sounds"));
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(SoundCache::default_dir(), fs::path("/home/sailor/.cache/marovant/sounds"));
  unsetenv("HOME");  // the home the password database gives
  const passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(SoundCache::default_dir(), fs::path(pw->pw_dir) / ".cache" / "marovant" / "sounds");

  if (xdg) setenv("XDG_CACHE_HOME", xdg->c_str(), 1);
  if (home) setenv("HOME", home->c_str(), 1);
}

}  // namespace
}  // namespace mv::sound
