// The extras section of the settings file.
#include "front_end/extras.h"

#include <cctype>
#include <string_view>

#include "front_end/settings.h"
#include "runtime/files.h"
#include "runtime/ini.h"
#include "runtime/world.h"

namespace mv {
namespace {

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

}  // namespace

void apply_extras(World& w, const Ini& ini, const std::string& file) {
  apply_switch(w, ini, file, "captions", "showing the captions");
  apply_switch(w, ini, file, "confirm_keys", "R and Backspace ask for a second press");
}

bool captions_on(const World& w) { return w.global_text("captions", "ON") != "OFF"; }
bool confirm_keys_on(const World& w) { return w.global_text("confirm_keys", "ON") != "OFF"; }

void keep_other_sections(const Ini& old, Ini& out) {
  for (const std::string& section : old.section_names()) {
    if (section == kSettingsSection) continue;
    for (auto& [key, value] : old.keys(section)) out.set(section, key, value);
  }
}

}  // namespace mv
