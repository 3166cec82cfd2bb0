// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzing the settings file: any bytes read as a settings file must leave every
// setting and every press slot at one of its own values; pressing every setting's
// button and saving must write a file that reads back as the same settings and slots,
// and must keep the file's other sections as they were.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "front_end/settings.h"
#include "game.h"
#include "runtime/ini.h"
#include "runtime/world.h"

namespace {

bool known_value(const mv::World& w, const mv::SettingDef& s) {
  const std::string v = mv::setting_text(w, s);
  for (const auto& c : s.cycle)
    if (c == v) return true;
  return false;
}

bool slots_in_range(const std::array<int, 12>& slots) {
  for (const auto& s : mv::settings_table()) {
    const int p = slots[static_cast<std::size_t>(s.slot)];
    if (p < 1 || p > static_cast<int>(s.cycle.size())) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static mv::Registry reg = [] {
    mv::Registry r;
    mv::register_game(r);
    return r;
  }();
  static const std::string file = [] {
    const auto dir =
        std::filesystem::temp_directory_path() / ("marovant-fuzz-settings-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return (dir / "savedata.ini").string();
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // The reader alone, from memory.
  static mv::World w(reg, {1, true, nullptr, nullptr});
  w.host().warn = [](const std::string& line) {
    if (line.empty() || line.find('\n') != std::string::npos) std::abort();  // one line each
  };
  const mv::Ini ini = mv::Ini::parse(text);
  mv::apply_settings(w, ini, "");
  for (const auto& s : mv::settings_table())
    if (!known_value(w, s)) std::abort();

  // The whole round: the file on disk loaded, the slots read, every button pressed, saved.
  {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(size));
  }
  w.host().settings_file = file;
  mv::load_settings(w);
  std::array<int, 12> slots = mv::load_press_slots(w);
  if (!slots_in_range(slots)) std::abort();
  for (const auto& s : mv::settings_table()) {
    mv::cycle_setting(w, slots, s);
    if (!known_value(w, s)) std::abort();
  }
  if (!slots_in_range(slots)) std::abort();
  std::string shown[12];
  for (std::size_t i = 0; i < 12; ++i) shown[i] = mv::setting_text(w, mv::settings_table()[i]);
  if (!mv::save_settings(w, slots)) std::abort();

  // Read back: the same settings and slots, and the other sections kept.
  mv::set_default_settings(w);
  mv::load_settings(w);
  for (std::size_t i = 0; i < 12; ++i)
    if (mv::setting_text(w, mv::settings_table()[i]) != shown[i]) std::abort();
  if (mv::load_press_slots(w) != slots) std::abort();
  std::string back;
  {
    std::ifstream in(file, std::ios::binary);
    back.assign(std::istreambuf_iterator<char>(in), {});
  }
  const mv::Ini saved = mv::Ini::parse(back);
  for (const std::string& section : ini.section_names()) {
    if (section == mv::kSettingsSection) continue;
    for (const auto& [key, value] : ini.keys(section))
      if (saved.get_text(section, key, "\x01") != ini.get_text(section, key, "\x02")) std::abort();
  }
  w.host().settings_file.clear();
  return 0;
}
