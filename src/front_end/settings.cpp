// SPDX-License-Identifier: GPL-3.0-or-later
// Settings and the settings file.
#include "front_end/settings.h"

#include <cmath>
#include <filesystem>

#include "front_end/extras.h"
#include "runtime/files.h"
#include "runtime/ini.h"
#include "runtime/world.h"

namespace mv {
namespace {

// The words of each enum, in the enum's order (which is also the options screen's).
constexpr std::array<std::string_view, 6> kDifficultyWords{"Very Easy", "Easy",      "Medium",
                                                           "Hard",      "Very Hard", "EXTREME!"};
constexpr std::array<std::string_view, 3> kMapSizeWords{"Small", "Medium", "Large"};
// Index 4, "Random", must stay in step with IslandSize::Random, since enum_of and word_of convert
// by position alone.
constexpr std::array<std::string_view, 5> kIslandSizeWords{"Small", "Medium", "Large", "Huge", "Random"};
// "Random" stands last so that cycle_of(kAmountWords, 3) can leave it out for flagpoints and
// amount_primary without moving the other three positions.
constexpr std::array<std::string_view, 4> kAmountWords{"Few", "Some", "Lots", "Random"};
constexpr std::array<std::string_view, 2> kOnOffWords{"ON", "OFF"};

// The first `n` words of a list, as a setting's cycle.
template <size_t N>
std::vector<std::string> cycle_of(const std::array<std::string_view, N>& words, size_t n = N) {
  // `n` must not exceed N: nothing checks it, and a larger count would read past the end of the
  // array.
  return std::vector<std::string>(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(n));
}

// The enum of a word, or `fallback` for a word not in the list.
template <class E, size_t N>
E enum_of(const std::array<std::string_view, N>& words, std::string_view word, E fallback) {
  // The index is the enum's value because the enumerators count up from 0: "Hard" is found at
  // index 3 and becomes Difficulty::Hard. The match is exact, so "hard" gives the fallback.
  for (size_t i = 0; i < N; ++i)
    if (words[i] == word) return static_cast<E>(i);
  return fallback;
}

template <class E, size_t N>
std::string_view word_of(const std::array<std::string_view, N>& words, E e) {
  const auto i = static_cast<size_t>(e);
  // A value outside the list gives an empty view instead of reading past the array. The views
  // point at string literals, so they stay valid for the whole run.
  return i < N ? words[i] : std::string_view();
}

}  // namespace

const std::array<SettingDef, 12>& settings_table() {
  // Built on the first call and kept for the rest of the run, so references to the table and the
  // pointers from find_setting stay good.
  static const std::vector<std::string> few_some_lots = cycle_of(kAmountWords, 3);
  static const std::vector<std::string> few_some_lots_random = cycle_of(kAmountWords);
  // A row's place is the file order and its slot is the press number, and the two differ: warships
  // is the third row with slot 3, islands the fourth with slot 2. Index the slot array by `slot`,
  // never by row. Default positions count from 1, so difficulty's 3 is "Medium" and guiAlpha's 3
  // is "0.5".
  static const std::array<SettingDef, 12> table{{
      {"difficulty", "difficulty", cycle_of(kDifficultyWords), 3, 0, false, false},
      {"sound", "sound", cycle_of(kOnOffWords), 1, 1, false, false},
      {"warships", "warships", few_some_lots_random, 2, 3, false, true},
      {"islands", "islands", few_some_lots_random, 2, 2, false, true},
      {"mapsize", "mapsize", cycle_of(kMapSizeWords), 2, 4, false, false},
      {"islandsize", "islandsize", cycle_of(kIslandSizeWords), 2, 5, false, true},
      {"flagpoints", "flagpoints", few_some_lots, 2, 6, false, false},
      {"amount_primary", "amount_primary", few_some_lots, 2, 7, false, false},
      {"planechatter", "planechatter", cycle_of(kOnOffWords), 1, 8, false, false},
      {"guiAlpha", "guialpha", {"0.3", "0.4", "0.5", "0.6", "0.7"}, 3, 9, true, false},
      {"airstrikes", "airstrikes", few_some_lots_random, 2, 10, false, true},
      {"usships", "usships", few_some_lots_random, 2, 11, false, true},
  }};
  return table;
}

// Looks up by the global's name, not by the file key: "guiAlpha" is found, "guialpha" is not. An
// unknown name gives nullptr, which the caller has to test for.
const SettingDef* find_setting(std::string_view name) {
  for (const auto& s : settings_table())
    if (name == s.name) return &s;
  return nullptr;
}

namespace {

// `pos` must lie between 1 and the cycle's size. It isn't checked here, and 0 would wrap round to
// a huge index, so callers turn a failed position_of into the default first.
void set_value(World& w, const SettingDef& s, int pos) {
  const std::string& v = s.cycle[static_cast<size_t>(pos - 1)];
  if (s.real) {
    // A real setting goes into the globals as a number, so that setting_text and save_settings can
    // read it back with global_number.
    w.set_global(s.name, std::stod(v));
  } else {
    w.set_global(s.name, v);
  }
}

// The 1-based position of a value in the cycle, or 0.
int position_of(const SettingDef& s, const std::string& text) {
  for (size_t i = 0; i < s.cycle.size(); ++i) {
    if (s.real) {
      char* end = nullptr;
      // The whole text must be a number: "0.5x" leaves `end` on the x and is refused. The
      // comparison allows 1e-9, so "0.50" still matches "0.5" and gives position 3. An empty text
      // also leaves `end` on a terminator, hence the separate test for it.
      const double v = std::strtod(text.c_str(), &end);
      if (end && *end == '\0' && !text.empty() && std::isfinite(v) &&
          std::fabs(v - std::stod(s.cycle[i])) < 1e-9)
        return static_cast<int>(i) + 1;
    } else if (s.cycle[i] == text) {
      return static_cast<int>(i) + 1;
    }
  }
  // Positions start at 1, so 0 is free to mean that the value isn't in the cycle.
  return 0;
}

void warn(World& w, const std::string& msg) {
  if (w.host().warn) w.host().warn(msg);
}

std::string shown(const std::string& path) { return escape_for_terminal(path); }

ReadResult read_settings_text(const std::string& path, std::string& text, std::string& error) {
  // The three results matter to the callers: a Missing file passes in silence, while a Failed one
  // is warned of and also stops save_settings from writing.
  return read_regular_file(path, Ini::kMostBytes, text, error);
}

// One wording wherever it is noticed, so that the player is told once.
std::string unreadable(const std::string& path, const std::string& error) {
  return "settings " + shown(path) + ": cannot be read (" + error +
         "); playing on the defaults and leaving the file as it is";
}

// The settings file parsed into `ini` (or, with no file to keep them in, the settings
// kept in memory). False when there is nothing to read; a file that is there and
// cannot be read says so.
bool read_settings_file(World& w, Ini& ini) {
  const std::string& path = w.host().settings_file;
  // An empty path means that there is no settings file; the text that save_settings left in
  // settings_kept takes its place.
  if (path.empty()) {
    if (w.host().settings_kept.empty()) return false;
    ini = Ini::parse(w.host().settings_kept);
    return true;
  }
  std::string text, error;
  switch (read_settings_text(path, text, error)) {
    case ReadResult::Ok:
      ini = Ini::parse(text);
      return true;
    // Having no file yet is an ordinary state, so it gives no warning, unlike a file that is there
    // and can't be read.
    case ReadResult::Missing:
      return false;
    case ReadResult::Failed:
      break;
  }
  warn(w, unreadable(path, error));
  return false;
}

}  // namespace

void set_default_settings(World& w) {
  for (const auto& s : settings_table()) set_value(w, s, s.default_pos);
}

void load_settings(World& w) {
  Ini ini;
  const bool read = read_settings_file(w, ini);
  // When nothing was read, `ini` is empty and all twelve settings fall back to their defaults. The
  // empty file name then keeps apply_settings from warning once for each key. Settings kept in
  // memory have no file to name either, so they are applied just as quietly.
  apply_settings(w, ini, read && !w.host().settings_file.empty() ? w.host().settings_file : std::string());
}

void apply_settings(World& w, const Ini& ini, const std::string& file) {
  for (const auto& s : settings_table()) {
    const auto v = ini.get(kSettingsSection, s.file_key);
    // A missing key and an unknown value both end as 0 and share the fallback below; `v` only
    // decides the wording. A difficulty of "Impossible" gives 0, then default position 3,
    // "Medium".
    int pos = v ? position_of(s, *v) : 0;
    if (pos == 0) {
      if (!file.empty())
        warn(w, "settings " + shown(file) + ": " + s.file_key +
                    (v ? " has a value the game doesn't know" : " is missing") + "; using the default");
      pos = s.default_pos;
    }
    set_value(w, s, pos);
  }
  // The extras come from the same parsed text and get the same file name, so the rule that an
  // empty name means no file holds for them too.
  apply_extras(w, ini, file);
}

std::array<int, 12> load_press_slots(World& w) {
  std::array<int, 12> slots{};
  // Each slot gets its default before anything is read, so the early return and every refused key
  // below leave a usable position behind.
  for (const auto& s : settings_table()) slots[static_cast<size_t>(s.slot)] = s.default_pos;
  Ini ini;
  if (!read_settings_file(w, ini)) return slots;
  const std::string& path = w.host().settings_file;
  for (const auto& s : settings_table()) {
    const std::string key = "press" + std::to_string(s.slot);
    // A missing key reads as -1, which fails the range test below, so it takes the same path as a
    // bad number; ini.has then picks the wording.
    const double v = ini.get_real(kSettingsSection, key, -1);
    // Checked as a real first: a huge number cast to int is undefined.
    if (v >= 1 && v <= static_cast<double>(s.cycle.size()) && v == std::floor(v)) {
      // Only whole positions within this setting's own cycle get here. For press0, difficulty with
      // its six words, 6 is taken, while 7 and 2.5 leave the default in place.
      slots[static_cast<size_t>(s.slot)] = static_cast<int>(v);
    } else if (!path.empty()) {
      warn(w, "settings " + shown(path) + ": " + key +
                  (ini.has(kSettingsSection, key) ? " is out of range" : " is missing") +
                  "; using the default");
    }
  }
  return slots;
}

namespace {

// The settings file as it stands, for a save to set its keys into: the rest of it (the
// extras, comments, lines the game does not read) is kept as it is. False when it is there
// but could not be read whole: it holds the player's settings still, and is not written
// over with what the game fell back on.
bool read_for_saving(World& w, Ini& ini) {
  const std::string& path = w.host().settings_file;
  if (!path.empty()) {
    std::string text, error;
    const ReadResult r = read_settings_text(path, text, error);
    if (r == ReadResult::Failed) {
      warn(w, unreadable(path, error));
      return false;
    }
    if (r == ReadResult::Ok) ini = Ini::parse(text);
  } else if (!w.host().settings_kept.empty()) {
    ini = Ini::parse(w.host().settings_kept);
  }
  return true;
}

// Writes it back (kept in memory where there is no file); `then` ends the warning.
bool write_after_saving(World& w, const Ini& ini, const char* then) {
  const std::string& path = w.host().settings_file;
  if (path.empty()) {
    w.host().settings_kept = ini.to_text();
    return true;
  }
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::string error;
  if (!ini.save(path, &error)) {
    warn(w, "settings " + shown(path) + ": could not be saved (" + error + ")" + then);
    return false;
  }
  return true;
}

}  // namespace

bool save_settings(World& w, const std::array<int, 12>& slots) {
  Ini ini;
  if (!read_for_saving(w, ini)) return false;
  for (const auto& s : settings_table()) {
    if (s.real) {
      ini.set_real(kSettingsSection, s.file_key,
                   w.global_number(s.name, std::stod(s.cycle[static_cast<size_t>(s.default_pos - 1)])));
    } else {
      ini.set(kSettingsSection, s.file_key,
              w.global_text(s.name, s.cycle[static_cast<size_t>(s.default_pos - 1)]));
    }
  }
  for (int i = 0; i < 12; ++i)
    ini.set_real(kSettingsSection, "press" + std::to_string(i), slots[static_cast<size_t>(i)]);
  ini.put_first(kSettingsSection);
  write_extras(w, ini);
  return write_after_saving(w, ini, "; the settings stay as they are in the game");
}

bool store_settings_keys(World& w, const std::vector<StoredKey>& keys) {
  Ini ini;
  if (!read_for_saving(w, ini)) return false;
  for (const StoredKey& k : keys) ini.set(k.section, k.key, k.value);
  return write_after_saving(w, ini, "");
}

void cycle_setting(World& w, std::array<int, 12>& slots, const SettingDef& s) {
  // A reference into the caller's array, so the step is kept for the next press and for
  // save_settings.
  int& slot = slots[static_cast<size_t>(s.slot)];
  slot += 1;
  // Past the last position it wraps to 1: guiAlpha has five values, so 5 steps to 6 and becomes 1,
  // "0.3". The second test brings a slot that was below range back to 1.
  if (slot >= static_cast<int>(s.cycle.size()) + 1 || slot < 1) slot = 1;
  set_value(w, s, slot);
}

void resolve_random_settings(World& w) {
  // The order of the names is the order of the draws from w.random(), and only a setting on
  // "Random" uses a draw. Reordering them would change what a given seed produces. flagpoints and
  // amount_primary are left out because their cycles hold no "Random".
  for (const char* name : {"warships", "usships", "airstrikes", "islands"})
    if (amount_of(w.global_text(name)) == Amount::Random)
      w.set_global(name, std::string(word(w.random().pick({Amount::Few, Amount::Some, Amount::Lots}))));
  // Handled apart because it has its own enum and four sizes to pick from, "Huge" among them.
  if (islandsize(w) == IslandSize::Random)
    w.set_global("islandsize", std::string(word(w.random().pick({IslandSize::Small, IslandSize::Medium,
                                                                 IslandSize::Large, IslandSize::Huge}))));
}

void title_start_up(World& w) {
  w.random().randomize();
  // At launch the settings come first among the globals (the file is read right after).
  if (!w.global("difficulty")) set_default_settings(w);
  // These three are set on every call, whether or not the settings already exist.
  w.set_global("mission", 1.0);
  w.set_global("primarytargets", 0.0);
  w.set_global("captureflags", 0.0);
}

std::string setting_text(const World& w, const SettingDef& s) {
  if (s.real) return format_real(w.global_number(s.name));
  return w.global_text(s.name);
}

Difficulty difficulty_of(std::string_view w) { return enum_of(kDifficultyWords, w, Difficulty::Medium); }
MapSize map_size_of(std::string_view w) { return enum_of(kMapSizeWords, w, MapSize::Medium); }
IslandSize island_size_of(std::string_view w) { return enum_of(kIslandSizeWords, w, IslandSize::Medium); }
// "Random" is in the list and comes back as Amount::Random, which resolve_random_settings tests
// for; only a word outside the list becomes Some.
Amount amount_of(std::string_view w) { return enum_of(kAmountWords, w, Amount::Some); }
// Only the exact word "ON" has ever switched sound or chatter on.
OnOff on_off_of(std::string_view w) { return enum_of(kOnOffWords, w, OnOff::Off); }

std::string_view word(Difficulty d) { return word_of(kDifficultyWords, d); }
std::string_view word(MapSize m) { return word_of(kMapSizeWords, m); }
std::string_view word(IslandSize s) { return word_of(kIslandSizeWords, s); }
std::string_view word(Amount a) { return word_of(kAmountWords, a); }
std::string_view word(OnOff o) { return word_of(kOnOffWords, o); }

// These getters look the word up in the globals on each call and keep no copy, so a change made by
// cycle_setting or resolve_random_settings shows at the next call.
Difficulty difficulty(const World& w) { return difficulty_of(w.global_text("difficulty")); }
MapSize mapsize(const World& w) { return map_size_of(w.global_text("mapsize")); }
IslandSize islandsize(const World& w) { return island_size_of(w.global_text("islandsize")); }
Amount islands(const World& w) { return amount_of(w.global_text("islands")); }
Amount flagpoints(const World& w) { return amount_of(w.global_text("flagpoints")); }
Amount amount_primary(const World& w) { return amount_of(w.global_text("amount_primary")); }
Amount warships(const World& w) { return amount_of(w.global_text("warships")); }
Amount usships(const World& w) { return amount_of(w.global_text("usships")); }
Amount airstrikes(const World& w) { return amount_of(w.global_text("airstrikes")); }
OnOff sound_setting(const World& w) { return on_off_of(w.global_text("sound")); }
OnOff planechatter(const World& w) { return on_off_of(w.global_text("planechatter")); }

}  // namespace mv
