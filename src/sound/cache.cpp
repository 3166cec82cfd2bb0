// SPDX-License-Identifier: GPL-3.0-or-later
// The sound cache: made once, kept on disk, read back in milliseconds.
//
// File layout (little-endian): "MVSNDPCM", u32 version, u64 entry hash, u32 sample
// count, u64 checksum of the samples, then the samples as s16. A file that is short,
// long, of another version or entry, or fails its checksum is ignored and re-made.
#include "sound/cache.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "runtime/files.h"

namespace mv::sound {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'M', 'V', 'S', 'N', 'D', 'P', 'C', 'M'};
constexpr std::size_t kHeader = 8 + 4 + 8 + 4 + 8;

class Fnv {
 public:
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
      h_ ^= b[i];
      h_ *= 0x100000001b3ull;
    }
  }
  void text(std::string_view s) {
    bytes(s.data(), s.size());
    const char end = 0;
    bytes(&end, 1);
  }
  void u32(std::uint32_t v) {
    unsigned char b[4];
    for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
    bytes(b, 4);
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

std::uint64_t checksum(const Pcm& pcm) {
  Fnv f;
  for (std::int16_t s : pcm) {
    const auto u = static_cast<std::uint16_t>(s);
    const unsigned char b[2] = {static_cast<unsigned char>(u & 0xFF), static_cast<unsigned char>(u >> 8)};
    f.bytes(b, 2);
  }
  return f.value();
}

void write_le(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint64_t read_le(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return v;
}

std::string hex(std::uint64_t v) {
  static const char* kDigits = "0123456789abcdef";
  std::string s(16, '0');
  for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = kDigits[v & 15];
  return s;
}

// Sound names are plain identifiers; anything else is made safe for a file name.
std::string file_stem(std::string_view name) {
  std::string s(name);
  for (char& c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) c = '_';
  return s.empty() ? "_" : s;
}

// How long the game's exit waits for the warming thread to notice it should stop.
constexpr std::chrono::seconds kMostExitWait{2};

}  // namespace

std::uint64_t entry_hash(const SoundEntry& entry) {
  Fnv f;
  f.u32(kSoundVersion);
  f.text(entry.name);
  f.u32(static_cast<std::uint32_t>(entry.type));
  f.text(entry.words);
  f.u32(static_cast<std::uint32_t>(entry.frames));
  f.u32(entry.loops ? 1u : 0u);
  f.u32(static_cast<std::uint32_t>(entry.speaker));
  return f.value();
}

struct SoundCache::Shared {
  struct Slot {
    const SoundEntry* entry;
    std::mutex lock;
    PcmRef pcm;
    std::atomic<bool> ready{false};
  };

  fs::path dir;
  SynthOptions options;
  std::vector<std::unique_ptr<Slot>> slots;
  std::atomic<bool> stop{false};
  std::mutex done_lock;
  std::condition_variable done_cv;
  bool done = false;

  Slot* slot(std::string_view name) const {
    for (const auto& s : slots)
      if (s->entry->name == name) return s.get();
    return nullptr;
  }

  fs::path file_of(const SoundEntry& entry) const {
    if (dir.empty()) return {};
    return dir / (file_stem(entry.name) + "-" + hex(entry_hash(entry)) + ".pcm");
  }

  PcmRef get(std::string_view name) {
    Slot* s = slot(name);
    if (!s) return nullptr;
    std::lock_guard guard(s->lock);
    if (!s->pcm) {
      s->pcm = make(*s);
      s->ready = true;
    }
    return s->pcm;
  }

  PcmRef make(Slot& s) {
    PcmRef pcm;
    try {
      pcm = load(*s.entry);
      if (!pcm) {
        auto made = std::make_shared<Pcm>(synthesize(*s.entry, options));
        // Static standing in for a voice is not kept: once speech works, it is spoken.
        if (s.entry->type != SoundType::Radio || speech_available(options)) store(*s.entry, *made);
        pcm = std::move(made);
      }
    } catch (...) {
      pcm = std::make_shared<Pcm>();  // out of memory: play nothing rather than fail
    }
    return pcm;
  }

  PcmRef load(const SoundEntry& entry) const {
    const fs::path path = file_of(entry);
    if (path.empty()) return nullptr;
    const std::size_t count = static_cast<std::size_t>(entry.samples());
    // Only a regular file of the right size is read: a FIFO or a device put where a
    // sound's file belongs would otherwise block or never end.
    std::string data, error;
    if (read_regular_file(path.string(), kHeader + count * 2, data, error) != ReadResult::Ok ||
        data.size() != kHeader + count * 2)
      return nullptr;
    const auto* h = reinterpret_cast<const unsigned char*>(data.data());
    if (std::memcmp(h, kMagic, 8) != 0 || read_le(h + 8, 4) != kSoundVersion ||
        read_le(h + 12, 8) != entry_hash(entry) || read_le(h + 20, 4) != static_cast<std::uint64_t>(count))
      return nullptr;
    auto pcm = std::make_shared<Pcm>(count);
    const unsigned char* raw = h + kHeader;
    for (std::size_t i = 0; i < count; ++i)
      (*pcm)[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(raw[2 * i] | (raw[2 * i + 1] << 8)));
    if (checksum(*pcm) != read_le(h + 24, 8)) return nullptr;
    return pcm;
  }

  void store(const SoundEntry& entry, const Pcm& pcm) const {
    const fs::path path = file_of(entry);
    if (path.empty() || pcm.empty() || pcm.size() != static_cast<std::size_t>(entry.samples())) return;
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string data(kMagic, 8);
    write_le(data, kSoundVersion, 4);
    write_le(data, entry_hash(entry), 8);
    write_le(data, pcm.size(), 4);
    write_le(data, checksum(pcm), 8);
    data.reserve(kHeader + pcm.size() * 2);
    for (std::int16_t s : pcm) write_le(data, static_cast<std::uint16_t>(s), 2);

    // Written aside and renamed into place, so no reader ever sees half a file.
    std::string error;
    if (!replace_file(path.string(), data, error, Links::Replace)) return;
    // Files of earlier versions of this sound are of no more use.
    const std::string stem = file_stem(entry.name) + "-";
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      const std::string f = it->path().filename().string();
      if (f.size() == stem.size() + 16 + 4 && f.compare(0, stem.size(), stem) == 0 &&
          f.compare(f.size() - 4, 4, ".pcm") == 0 && it->path() != path) {
        std::error_code ignore;
        fs::remove(it->path(), ignore);
      }
    }
  }

  // The next sound to warm, in the order the game needs them: the title screen's music
  // and click before anything else. Null when all are made.
  Slot* next_cold() const {
    for (std::string_view first : {"sndMusic", "sndButton"})
      if (Slot* s = slot(first); s && !s->ready) return s;
    for (const auto& s : slots)
      if (!s->ready) return s.get();
    return nullptr;
  }

  void warm() {
    while (Slot* s = stop ? nullptr : next_cold()) get(s->entry->name);
    std::lock_guard guard(done_lock);
    done = true;
    done_cv.notify_all();
  }
};

SoundCache::SoundCache(fs::path dir, SynthOptions options, std::span<const SoundEntry> table)
    : shared_(std::make_shared<Shared>()) {
  shared_->dir = std::move(dir);
  shared_->options = std::move(options);
  shared_->slots.reserve(table.size());
  for (const SoundEntry& s : table) {
    shared_->slots.push_back(std::make_unique<Shared::Slot>());
    shared_->slots.back()->entry = &s;
  }
}

SoundCache::~SoundCache() {
  shared_->stop = true;
  std::lock_guard guard(warm_lock_);
  if (!warmer_.joinable()) return;
  // A sound being made finishes in well under this; a file system that hangs does not.
  std::unique_lock done(shared_->done_lock);
  if (shared_->done_cv.wait_for(done, kMostExitWait, [&] { return shared_->done; })) {
    done.unlock();
    warmer_.join();
  } else {
    warmer_.detach();
  }
}

fs::path SoundCache::default_dir() {
  const std::string dir = user_dir(UserDir::Cache);
  return dir.empty() ? fs::path{} : fs::path(dir) / "sounds";
}

const fs::path& SoundCache::dir() const { return shared_->dir; }

fs::path SoundCache::file_of(const SoundEntry& entry) const { return shared_->file_of(entry); }

PcmRef SoundCache::get(std::string_view name) { return shared_->get(name); }

void SoundCache::warm_async() {
  std::lock_guard guard(warm_lock_);
  if (warm_started_ || shared_->stop) return;
  warm_started_ = true;
  if (!kThreads) return;  // warm_one() does the work, a sound at a time
  try {
    warmer_ = std::thread([shared = shared_] { shared->warm(); });
  } catch (const std::system_error&) {
    // No thread to be had: sounds are made on first use instead.
  }
}

bool SoundCache::warm_one() {
  Shared::Slot* s = shared_->next_cold();
  if (!s) return false;
  shared_->get(s->entry->name);
  return true;
}

bool SoundCache::ready(std::string_view name) const {
  const Shared::Slot* s = shared_->slot(name);
  return s && s->ready.load();
}

bool SoundCache::all_ready() const {
  for (const auto& s : shared_->slots)
    if (!s->ready.load()) return false;
  return true;
}

void SoundCache::wait() {
  std::lock_guard guard(warm_lock_);
  if (warmer_.joinable()) warmer_.join();
}

}  // namespace mv::sound
