// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sounds, ready to play: each is made on first use and kept on disk under
// $XDG_CACHE_HOME/marovant/sounds/ (or ~/.cache/marovant/sounds/), so that after the
// first run the title screen sounds at once. The platform can also warm every sound
// in the background at start-up. Thread-safe.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "sound/catalog.h"
#include "sound/synth.h"

namespace mv::sound {

using Pcm = std::vector<std::int16_t>;
using PcmRef = std::shared_ptr<const Pcm>;

// Raised whenever the synthesiser changes what it makes, so old files are re-made.
inline constexpr std::uint32_t kSoundVersion = 1;

// A hash of the version and every field of a table entry: a changed entry gets a new file.
std::uint64_t entry_hash(const SoundEntry& entry);

class SoundCache {
 public:
  // `dir` empty: keep sounds in memory only. `table` defaults to the game's catalog; its
  // entries must outlive the cache.
  explicit SoundCache(std::filesystem::path dir = default_dir(), SynthOptions options = {},
                      std::span<const SoundEntry> table = catalog());
  // Stops warming and waits for it, but never long: a warmer stuck in the file
  // system is left behind rather than hold up the game's exit.
  ~SoundCache();
  SoundCache(const SoundCache&) = delete;
  SoundCache& operator=(const SoundCache&) = delete;

  // The PCM of a sound: from memory, else from its file, else made now (and its file
  // written). nullptr for a name that is not in the table.
  PcmRef get(std::string_view name);

  // Makes every sound on a background thread, the title music and the click first.
  // Calling it again while it runs, or after, does nothing.
  // Where there are no threads (kThreads false) it only marks the warming begun, and
  // warm_one() does it.
  void warm_async();
  // Makes the next sound not yet made, in the order warm_async() would; false when
  // every sound is ready.
  bool warm_one();
  // Whether get(name) would answer at once.
  bool ready(std::string_view name) const;
  bool all_ready() const;
  // Waits until warming has finished (at once if it never started).
  void wait();

  const std::filesystem::path& dir() const;
  // Where a sound's file lives (empty when the cache is memory-only).
  std::filesystem::path file_of(const SoundEntry& entry) const;

  // $XDG_CACHE_HOME/marovant/sounds, else ~/.cache/marovant/sounds (the home from the
  // password database when $HOME is unset); empty if there is no home.
  static std::filesystem::path default_dir();

 private:
  // Everything the warming thread touches. The thread holds it too, so that a thread
  // stuck in the file system can be left behind at exit without touching freed memory.
  struct Shared;

  std::shared_ptr<Shared> shared_;
  std::mutex warm_lock_;
  std::thread warmer_;
  bool warm_started_ = false;
};

}  // namespace mv::sound
