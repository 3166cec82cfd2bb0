// SPDX-License-Identifier: GPL-3.0-or-later
// The twelve player settings, their cycles and press slots, the settings file
// savedata.ini, and the three battle globals the title resets. This is the one place
// that knows the settings' words ("Very Easy", "Few", "ON"): the rest of the game asks
// for a setting by its function (difficulty(w)) and gets an enum.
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
// Writes a few keys into the settings file as it stands, every other section and key
// kept as they are (a choice made in a battle, whose "Random" settings are resolved in
// memory only). False, with a warning, when the file could not be read or written.
struct StoredKey {
  std::string section, key, value;
};
bool store_settings_keys(World& w, const std::vector<StoredKey>& keys);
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

// ---- the settings' words as the game reads them ----
// The settings stay words in memory, in the file and in the report; these turn a word
// into its enum and back. A word the game doesn't know reads as the game has always
// taken it: the middle value ("Medium", "Some"), and sound or voice chatter off.

enum class Difficulty { VeryEasy, Easy, Medium, Hard, VeryHard, Extreme };
enum class MapSize { Small, Medium, Large };
enum class IslandSize { Small, Medium, Large, Huge, Random };
// islands, flagpoints, amount_primary, warships, usships, airstrikes; flagpoints and
// amount_primary are never "Random". A "Random" not yet resolved plays as "Some".
enum class Amount { Few, Some, Lots, Random };
enum class OnOff { On, Off };

Difficulty difficulty_of(std::string_view word);
MapSize map_size_of(std::string_view word);
IslandSize island_size_of(std::string_view word);
Amount amount_of(std::string_view word);
OnOff on_off_of(std::string_view word);

std::string_view word(Difficulty d);
std::string_view word(MapSize m);
std::string_view word(IslandSize s);
std::string_view word(Amount a);
std::string_view word(OnOff o);

// The settings of the battle, by the names the game gives them.
Difficulty difficulty(const World& w);
MapSize mapsize(const World& w);
IslandSize islandsize(const World& w);
Amount islands(const World& w);
Amount flagpoints(const World& w);
Amount amount_primary(const World& w);
Amount warships(const World& w);
Amount usships(const World& w);
Amount airstrikes(const World& w);
OnOff sound_setting(const World& w);  // not sound(): that is the name of the sound library
OnOff planechatter(const World& w);

}  // namespace mv
