// The game's extras in the settings file: a section of their own, [extras], beside the
// options screen's [save1], which they never change. The options screen does not show
// them; a player sets them in the file, and a save of the options keeps them as they are.
//
//   [extras]
//   captions=OFF      the words of the radio calls on screen: ON (the default) or OFF
//   confirm_keys=OFF  R and Backspace in a battle act on the first press, without
//                     asking for a second: ON (the default, they ask) or OFF
#pragma once

#include <string>

namespace mv {

class World;
class Ini;

inline constexpr const char* kExtrasSection = "extras";

// Reads the extras from a parsed settings file into the game's globals (`captions`
// "ON" or "OFF"); a value the game doesn't know keeps the default, with one line of
// warning naming `file` (none when it is empty).
void apply_extras(World& w, const Ini& ini, const std::string& file);
// Whether the radio calls' words show on screen.
bool captions_on(const World& w);
// Whether R and Backspace in a battle ask for a second press.
bool confirm_keys_on(const World& w);
// Copies every section of `old` but the options screen's own into `out`: a save of
// the options keeps the extras, and whatever else the player keeps in the file.
void keep_other_sections(const Ini& old, Ini& out);

}  // namespace mv
