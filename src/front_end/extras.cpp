// SPDX-License-Identifier: GPL-3.0-or-later
// The extras section of the settings file: sound levels, the touch buttons, full screen
// and the keys by their place on the keyboard.
#include "front_end/extras.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "front_end/settings.h"
#include "runtime/files.h"
#include "runtime/ini.h"
#include "runtime/world.h"

namespace mv {
namespace {

// Turns the hand-written captions switch into a global that holds exactly ON or OFF, answers from
// that global whether captions show, and carries the other sections over when the options are
// saved. Case is ignored only on reading, through same_word, so the later test can compare with
// OFF as it stands.
bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// An ON/OFF extra: "off" written by hand means what "OFF" does; any other word keeps
// the default, with a line naming the file and what the game does instead.
void apply_switch(World& w, const Ini& ini, const std::string& file, const char* key, const char* fallback) {
  std::string value = "ON";
  if (const auto v = ini.get(kExtrasSection, key)) {
    if (same_word(*v, "ON") || same_word(*v, "OFF")) {
      value = same_word(*v, "ON") ? "ON" : "OFF";
    } else if (!file.empty() && w.host().warn) {
      w.host().warn("settings " + escape_for_terminal(file) + ": [extras] " + key +
                    " is neither ON nor OFF; " + fallback);
    }
  }
  w.set_global(key, value);
}

void warn(World& w, const std::string& file, const std::string& what) {
  if (!file.empty() && w.host().warn)
    w.host().warn("settings " + escape_for_terminal(file) + ": [extras] " + what);
}

struct LevelDef {
  Level level;
  const char* file_key;
  const char* global;
};
constexpr LevelDef kLevels[] = {{Level::Music, "music", "music_volume"},
                                {Level::Effects, "effects", "effects_volume"},
                                {Level::Voice, "voice", "voice_volume"}};
constexpr int kFullLevel = 100;

const LevelDef& def(Level l) { return kLevels[static_cast<int>(l)]; }

constexpr std::array<KeyAction, 16> kKeyActions{{
    {Key::W, "key_ahead", "Ahead:", 26},
    {Key::S, "key_astern", "Astern:", 22},
    {Key::A, "key_port", "Port:", 4},
    {Key::D, "key_starboard", "Starboard:", 7},
    {Key::Q, "key_all_stop", "All Stop:", 20},
    {Key::Z, "key_raise_plane", "Raise Plane:", 29},
    {Key::E, "key_take_off", "Take Off/Land:", 8},
    {Key::Space, "key_fire", "Fire:", 44},
    {Key::F1, "key_torpedo", "Torpedo:", 58},
    {Key::F2, "key_bomb", "Bomb:", 59},
    {Key::F3, "key_sorties", "Sorties:", 60},
    {Key::G, "key_deck_gun", "Deck Gun:", 10},
    {Key::L, "key_landing_craft", "Landing Craft:", 15},
    {Key::O, "key_loadout", "Loadout:", 18},
    {Key::PageUp, "key_zoom", "Zoom:", 75},
    {Key::M, "key_map", "Map:", 16},
}};

std::string key_global(const KeyAction& a) { return a.file_key; }

// Pushes the places the game holds to the keyboard.
void bind_places(World& w) {
  w.input().clear_positions();
  for (const KeyAction& a : kKeyActions) w.input().bind_position(key_place(w, a), a.key);
}

// A whole number from `lo` to `hi` written by hand, or nothing.
std::optional<int> whole_in(std::string_view v, int lo, int hi) {
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  int n = 0;
  const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || p != v.data() + v.size() || n < lo || n > hi) return std::nullopt;
  return n;
}

// The names of the keys' places on a US keyboard, for a game with no keyboard of its own
// to ask.
std::string us_place_name(int sc) {
  if (sc >= 4 && sc <= 29) return std::string(1, static_cast<char>('A' + sc - 4));
  if (sc >= 30 && sc <= 38) return std::string(1, static_cast<char>('1' + sc - 30));
  if (sc >= 58 && sc <= 69) return "F" + std::to_string(sc - 57);
  switch (sc) {
    case 39:
      return "0";
    case 40:
      return "Enter";
    case 42:
      return "Backspace";
    case 43:
      return "Tab";
    case 44:
      return "Space";
    case 45:
      return "-";
    case 46:
      return "=";
    case 47:
      return "[";
    case 48:
      return "]";
    case 49:
      return "\\";
    case 51:
      return ";";
    case 52:
      return "'";
    case 53:
      return "`";
    case 54:
      return ",";
    case 55:
      return ".";
    case 56:
      return "/";
    case 57:
      return "Caps Lock";
    case 73:
      return "Insert";
    case 74:
      return "Home";
    case 75:
      return "Page Up";
    case 76:
      return "Delete";
    case 77:
      return "End";
    case 78:
      return "Page Down";
    case 79:
      return "Right";
    case 80:
      return "Left";
    case 81:
      return "Down";
    case 82:
      return "Up";
    case 224:
      return "Left Ctrl";
    case 225:
      return "Left Shift";
    case 226:
      return "Left Alt";
    case 228:
      return "Right Ctrl";
    case 229:
      return "Right Shift";
    case 230:
      return "Right Alt";
    default:
      return "Key " + std::to_string(sc);
  }
}

}  // namespace

void apply_extras(World& w, const Ini& ini, const std::string& file) {
  std::string captions = "ON";
  if (const auto v = ini.get(kExtrasSection, "captions")) {
    // Written by hand: "off" means what "OFF" does.
    if (same_word(*v, "ON") || same_word(*v, "OFF")) {
      captions = same_word(*v, "ON") ? "ON" : "OFF";
    } else {
      warn(w, file, "captions is neither ON nor OFF; showing the captions");
    }
  }
  w.set_global("captions", captions);
  apply_switch(w, ini, file, "confirm_keys", "R and Backspace ask for a second press");

  for (const LevelDef& l : kLevels) {
    int percent = kFullLevel;
    if (const auto v = ini.get(kExtrasSection, l.file_key)) {
      if (const auto n = whole_in(*v, 0, kFullLevel)) {
        percent = *n;
      } else {
        warn(w, file, std::string(l.file_key) + " is not a whole number from 0 to 100; playing it at 100");
      }
    }
    w.set_global(l.global, static_cast<double>(percent));
  }
  apply_levels(w);

  bool full = false;
  if (const auto v = ini.get(kExtrasSection, "fullscreen")) {
    if (same_word(*v, "ON") || same_word(*v, "OFF")) {
      full = same_word(*v, "ON");
    } else {
      warn(w, file, "fullscreen is neither ON nor OFF; opening in a window");
    }
  }
  w.set_global("fullscreen", full ? std::string("ON") : std::string("OFF"));

  TouchButtons touch = TouchButtons::Auto;
  if (const auto v = ini.get(kExtrasSection, "touchbuttons")) {
    bool known = false;
    for (TouchButtons t : {TouchButtons::Auto, TouchButtons::On, TouchButtons::Off})
      if (same_word(*v, word(t))) touch = t, known = true;
    if (!known) warn(w, file, "touchbuttons is not AUTO, ON or OFF; showing them once the screen is touched");
  }
  set_touch_buttons(w, touch);

  // The file's places first; an action the file leaves out keeps its own place, or, when
  // the file gave that to another action, takes the other's own place (as a swap on the
  // keys page leaves them). Two actions the file puts at one place: the first keeps it.
  std::array<int, kKeyActions.size()> place{};
  for (size_t i = 0; i < kKeyActions.size(); ++i) {
    const KeyAction& a = kKeyActions[i];
    const auto v = ini.get(kExtrasSection, a.file_key);
    if (!v) continue;
    const auto n = whole_in(*v, 1, Input::kPositions - 1);
    if (!n || *n == kEscapePlace) {
      warn(w, file,
           std::string(a.file_key) +
               " is not a key's place (a scancode from 1 to 511 but 41, Escape); using " +
               us_place_name(a.scancode));
    } else if (std::find(place.begin(), place.end(), *n) != place.end()) {
      warn(w, file,
           std::string(a.file_key) + " is at the place of another key; using " + us_place_name(a.scancode));
    } else {
      place[i] = *n;
    }
  }
  const auto used = [&](int sc) { return std::find(place.begin(), place.end(), sc) != place.end(); };
  for (size_t i = 0; i < kKeyActions.size(); ++i) {
    if (place[i]) continue;
    int sc = kKeyActions[i].scancode;
    if (used(sc))
      for (size_t j = 0; j < kKeyActions.size(); ++j)
        if (place[j] == sc && !used(kKeyActions[j].scancode)) sc = kKeyActions[j].scancode;
    place[i] = sc;
  }
  for (size_t i = 0; i < kKeyActions.size(); ++i)
    w.set_global(key_global(kKeyActions[i]), static_cast<double>(place[i]));
  bind_places(w);
}

void write_extras(const World& w, Ini& out) {
  out.set(kExtrasSection, "captions", captions_on(w) ? "ON" : "OFF");
  for (const LevelDef& l : kLevels) out.set(kExtrasSection, l.file_key, std::to_string(level(w, l.level)));
  out.set(kExtrasSection, "fullscreen", fullscreen_chosen(w) ? "ON" : "OFF");
  out.set(kExtrasSection, "touchbuttons", std::string(word(touch_buttons(w))));
  for (const KeyAction& a : kKeyActions) out.set(kExtrasSection, a.file_key, std::to_string(key_place(w, a)));
}

bool captions_on(const World& w) { return w.global_text("captions", "ON") != "OFF"; }
bool confirm_keys_on(const World& w) { return w.global_text("confirm_keys", "ON") != "OFF"; }

int level(const World& w, Level l) {
  const double v = w.global_number(def(l).global, kFullLevel);
  return std::isfinite(v) ? std::clamp(static_cast<int>(std::lround(v)), 0, kFullLevel) : kFullLevel;
}

void set_level(World& w, Level l, int percent) {
  w.set_global(def(l).global, static_cast<double>(std::clamp(percent, 0, kFullLevel)));
  apply_levels(w);
}

void apply_levels(World& w) {
  w.audio().set_volumes(level(w, Level::Music) / 100.0, level(w, Level::Effects) / 100.0,
                        level(w, Level::Voice) / 100.0);
}

std::string_view word(TouchButtons t) {
  switch (t) {
    case TouchButtons::On:
      return "ON";
    case TouchButtons::Off:
      return "OFF";
    case TouchButtons::Auto:
      break;
  }
  return "AUTO";
}

TouchButtons touch_buttons(const World& w) {
  const std::string v = w.global_text("touchbuttons", "AUTO");
  return v == "ON" ? TouchButtons::On : v == "OFF" ? TouchButtons::Off : TouchButtons::Auto;
}

void set_touch_buttons(World& w, TouchButtons t) { w.set_global("touchbuttons", std::string(word(t))); }

bool touch_buttons_shown(World& w) {
  switch (touch_buttons(w)) {
    case TouchButtons::On:
      return true;
    case TouchButtons::Off:
      return false;
    case TouchButtons::Auto:
      break;
  }
  // The tutorial points at the buttons as it teaches their keys: it shows them.
  return !w.host().desktop || w.input().touch_seen() || w.room().name == "rTutorial";
}

bool fullscreen_chosen(const World& w) { return w.global_text("fullscreen", "OFF") == "ON"; }

void remember_fullscreen(World& w, bool full) {
  w.set_global("fullscreen", full ? std::string("ON") : std::string("OFF"));
  const std::string& path = w.host().settings_file;
  Ini ini;
  if (path.empty()) {
    ini = Ini::parse(w.host().settings_kept);
    ini.set(kExtrasSection, "fullscreen", full ? "ON" : "OFF");
    w.host().settings_kept = ini.to_text();
    return;
  }
  std::string text, error;
  switch (read_regular_file(path, Ini::kMostBytes, text, error)) {
    case ReadResult::Ok:
      ini = Ini::parse(text);
      break;
    case ReadResult::Missing:
      break;
    case ReadResult::Failed:
      // The player's file is not written over with what could not be read.
      if (w.host().warn)
        w.host().warn("settings " + escape_for_terminal(path) + ": cannot be read (" + error +
                      "); the full-screen choice is not kept");
      return;
  }
  ini.set(kExtrasSection, "fullscreen", full ? "ON" : "OFF");
  if (!ini.save(path, &error) && w.host().warn)
    w.host().warn("settings " + escape_for_terminal(path) + ": could not be saved (" + error +
                  "); the full-screen choice is not kept");
}

std::span<const KeyAction> key_actions() { return kKeyActions; }

int key_place(const World& w, const KeyAction& a) {
  const double v = w.global_number(key_global(a), a.scancode);
  return std::isfinite(v) && v >= 1 && v < Input::kPositions ? static_cast<int>(v) : a.scancode;
}

void bind_key(World& w, const KeyAction& a, int scancode) {
  if (scancode < 1 || scancode >= Input::kPositions || scancode == kEscapePlace) return;
  const int old = key_place(w, a);
  for (const KeyAction& b : kKeyActions)
    if (&b != &a && key_place(w, b) == scancode) w.set_global(key_global(b), static_cast<double>(old));
  w.set_global(key_global(a), static_cast<double>(scancode));
  bind_places(w);
}

std::string place_name(World& w, int scancode) {
  if (w.host().key_name) {
    std::string n = w.host().key_name(scancode);
    if (!n.empty()) return n;
  }
  return us_place_name(scancode);
}

}  // namespace mv
