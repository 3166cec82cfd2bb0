// Fuzzing the settings file: any bytes read as a settings file must leave every
// setting at one of its own values, and what the game would write back must read
// back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "front_end/settings.h"
#include "game.h"
#include "runtime/ini.h"
#include "runtime/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static mv::Registry reg = [] {
    mv::Registry r;
    mv::register_game(r);
    return r;
  }();
  static mv::World w(reg, {1, true, nullptr, nullptr});
  const mv::Ini ini = mv::Ini::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  mv::apply_settings(w, ini, "");
  mv::Ini out;
  for (const auto& s : mv::settings_table()) {
    const std::string v = mv::setting_text(w, s);
    bool known = false;
    for (const auto& c : s.cycle) known |= c == v;
    if (!known) std::abort();
    out.set(mv::kSettingsSection, s.file_key, v);
  }
  const mv::Ini back = mv::Ini::parse(out.to_text());
  for (const auto& s : mv::settings_table())
    if (back.get_text(mv::kSettingsSection, s.file_key, "?") !=
        out.get_text(mv::kSettingsSection, s.file_key, "!"))
      std::abort();
  return 0;
}
