// The sound cache: made once, kept on disk, read back in milliseconds.
//
// File layout (little-endian): "MVSNDPCM", u32 version, u64 entry hash, u32 sample
// count, u64 checksum of the samples, then the samples as s16. A file that is short,
// long, of another version or entry, or fails its checksum is ignored and re-made.
#include "sound/cache.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>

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

std::string temp_suffix() {
  static std::atomic<unsigned> counter{0};
  const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
  const auto thread = std::hash<std::thread::id>{}(std::this_thread::get_id());
  return ".tmp" + hex(static_cast<std::uint64_t>(tick) ^ (static_cast<std::uint64_t>(thread) << 1) ^
                      (static_cast<std::uint64_t>(counter++) << 48));
}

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

SoundCache::SoundCache(fs::path dir, SynthOptions options, std::span<const SoundEntry> table)
    : dir_(std::move(dir)), options_(std::move(options)) {
  slots_.reserve(table.size());
  for (const SoundEntry& s : table) {
    slots_.push_back(std::make_unique<Slot>());
    slots_.back()->entry = &s;
  }
}

SoundCache::~SoundCache() {
  stop_ = true;
  wait();
}

fs::path SoundCache::default_dir() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "marovant" / "sounds";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".cache" / "marovant" / "sounds";
  return {};
}

fs::path SoundCache::file_of(const SoundEntry& entry) const {
  if (dir_.empty()) return {};
  return dir_ / (file_stem(entry.name) + "-" + hex(entry_hash(entry)) + ".pcm");
}

SoundCache::Slot* SoundCache::slot(std::string_view name) const {
  for (const auto& s : slots_)
    if (s->entry->name == name) return s.get();
  return nullptr;
}

PcmRef SoundCache::get(std::string_view name) {
  Slot* s = slot(name);
  if (!s) return nullptr;
  std::lock_guard guard(s->lock);
  if (!s->pcm) {
    s->pcm = make(*s);
    s->ready = true;
  }
  return s->pcm;
}

PcmRef SoundCache::make(Slot& s) {
  PcmRef pcm;
  try {
    pcm = load(*s.entry);
    if (!pcm) {
      auto made = std::make_shared<Pcm>(synthesize(*s.entry, options_));
      // Static standing in for a voice is not kept: once speech works, it is spoken.
      if (s.entry->type != SoundType::Radio || speech_available(options_)) store(*s.entry, *made);
      pcm = std::move(made);
    }
  } catch (...) {
    pcm = std::make_shared<Pcm>();  // out of memory: play nothing rather than fail
  }
  return pcm;
}

PcmRef SoundCache::load(const SoundEntry& entry) const {
  const fs::path path = file_of(entry);
  if (path.empty()) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  unsigned char h[kHeader];
  if (!in.read(reinterpret_cast<char*>(h), kHeader)) return nullptr;
  if (std::memcmp(h, kMagic, 8) != 0 || read_le(h + 8, 4) != kSoundVersion ||
      read_le(h + 12, 8) != entry_hash(entry) ||
      read_le(h + 20, 4) != static_cast<std::uint64_t>(entry.samples()))
    return nullptr;
  const std::size_t count = static_cast<std::size_t>(entry.samples());
  std::string raw(count * 2, '\0');
  if (!in.read(raw.data(), static_cast<std::streamsize>(raw.size()))) return nullptr;
  if (in.peek() != std::char_traits<char>::eof()) return nullptr;  // trailing bytes
  auto pcm = std::make_shared<Pcm>(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto lo = static_cast<unsigned char>(raw[2 * i]), hi = static_cast<unsigned char>(raw[2 * i + 1]);
    (*pcm)[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
  }
  if (checksum(*pcm) != read_le(h + 24, 8)) return nullptr;
  return pcm;
}

void SoundCache::store(const SoundEntry& entry, const Pcm& pcm) const {
  const fs::path path = file_of(entry);
  if (path.empty() || pcm.empty() || pcm.size() != static_cast<std::size_t>(entry.samples())) return;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  std::string data(kMagic, 8);
  write_le(data, kSoundVersion, 4);
  write_le(data, entry_hash(entry), 8);
  write_le(data, pcm.size(), 4);
  write_le(data, checksum(pcm), 8);
  data.reserve(kHeader + pcm.size() * 2);
  for (std::int16_t s : pcm) write_le(data, static_cast<std::uint16_t>(s), 2);

  // Written aside and renamed into place, so no reader ever sees half a file.
  const fs::path temp = path.string() + temp_suffix();
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(data.data(), static_cast<std::streamsize>(data.size())) || !out.flush()) {
      out.close();
      fs::remove(temp, ec);
      return;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return;
  }
  // Files of earlier versions of this sound are of no more use.
  const std::string stem = file_stem(entry.name) + "-";
  for (const auto& e : fs::directory_iterator(dir_, ec)) {
    const std::string f = e.path().filename().string();
    if (f.size() == stem.size() + 16 + 4 && f.compare(0, stem.size(), stem) == 0 &&
        f.compare(f.size() - 4, 4, ".pcm") == 0 && e.path() != path) {
      std::error_code ignore;
      fs::remove(e.path(), ignore);
    }
  }
}

void SoundCache::warm_async() {
  std::lock_guard guard(warm_lock_);
  if (warm_started_ || stop_) return;
  warm_started_ = true;
  try {
    warmer_ = std::thread([this] {
      // The title screen needs its music and its click before anything else.
      for (std::string_view first : {"sndMusic", "sndButton"})
        if (!stop_ && slot(first)) get(first);
      for (const auto& s : slots_) {
        if (stop_) return;
        get(s->entry->name);
      }
    });
  } catch (const std::system_error&) {
    // No thread to be had: sounds are made on first use instead.
  }
}

bool SoundCache::ready(std::string_view name) const {
  const Slot* s = slot(name);
  return s && s->ready.load();
}

bool SoundCache::all_ready() const {
  for (const auto& s : slots_)
    if (!s->ready.load()) return false;
  return true;
}

void SoundCache::wait() {
  std::lock_guard guard(warm_lock_);
  if (warmer_.joinable()) warmer_.join();
}

}  // namespace mv::sound
