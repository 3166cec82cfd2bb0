// The twelve player settings, their cycles and press slots, the settings file
// savedata.ini, and the three battle globals the title resets.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

class World;
class Ini;

struct SettingDef {
  const char* name;                // the global's name ("guiAlpha")
  const char* file_key;            // its key in the file ("guialpha")
  std::vector<std::string> cycle;  // values in cycle order, as text ("0.5" for guiAlpha)
  int default_pos;                 // 1-based position of the default in the cycle
  int slot;                        // press slot, 0 to 11
  bool real;                       // held as a number (guiAlpha), else text
  bool may_be_random;
};

// The twelve settings in the order the file holds them.
const std::array<SettingDef, 12>& settings_table();
const SettingDef* find_setting(std::string_view name);
inline constexpr const char* kSettingsSection = "save1";

// Every setting takes its default (as at launch with no file).
void set_default_settings(World& w);
// Reads the twelve settings from the settings file (host().settings_file); what is
// missing or not one of a setting's values takes the default, with one line of
// warning per such key when the file exists.
void load_settings(World& w);
// The same from a parsed file; warnings name `file` (none when it is empty).
void apply_settings(World& w, const Ini& ini, const std::string& file);
// Reads press0..press11 into `slots`; a missing or out-of-range slot takes its default.
std::array<int, 12> load_press_slots(World& w);
// Writes the twelve settings and the twelve slots, in the file's order. A failed
// save says so in one line and changes nothing on disk.
bool save_settings(World& w, const std::array<int, 12>& slots);
// One press on a setting's button: the slot steps on (wrapping) and the setting
// takes the value at that position.
void cycle_setting(World& w, std::array<int, 12>& slots, const SettingDef& s);
// Replaces "Random" by a pick, in memory only: warships, usships, airstrikes,
// islands, then islandsize.
void resolve_random_settings(World& w);
// The start-up steps of the title: seed, battle globals.
void title_start_up(World& w);

// A setting's current value as shown ("Medium", "0.5").
std::string setting_text(const World& w, const SettingDef& s);

}  // namespace mv
