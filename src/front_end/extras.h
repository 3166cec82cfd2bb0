// SPDX-License-Identifier: GPL-3.0-or-later
// The game's extras in the settings file: a section of their own, [extras], beside the
// options screen's [save1]. The options screen's later pages show and change most of
// them; a save of the options writes them and keeps every other section and key.
//
//   [extras]
//   captions=OFF      the words of the radio calls on screen: ON (the default) or OFF
//   confirm_keys=OFF  R and Backspace in a battle act on the first press, without
//                     asking for a second: ON (the default, they ask) or OFF
//   music=80          the title music's level, 0 to 100 (100)
//   effects=100       the battle's effects, 0 to 100 (100)
//   voice=60          the radio calls, 0 to 100 (100)
//   fullscreen=ON     the window full screen, as the player last left it (OFF)
//   touchbuttons=AUTO the battle's touch buttons: AUTO shows them once a finger touches
//                     the screen (at once where there is no keyboard, and in the tutorial,
//                     which points at them), ON always, OFF never
//   key_ahead=26      a key by its place on the keyboard (the USB scancode: 26 is where W
//                     is on a US keyboard), so that the keys fall under the same fingers
//                     on every layout; one key_ line for each key in key_actions()
#pragma once

#include <span>
#include <string>

#include "runtime/types.h"

namespace mv {

class World;
class Ini;

inline constexpr const char* kExtrasSection = "extras";

// Reads the extras from a parsed settings file into the game (globals, the keyboard's
// places, the mixer's levels); a value the game doesn't know keeps its default, with
// one line of warning naming `file` (none when it is empty).
void apply_extras(World& w, const Ini& ini, const std::string& file);
// Writes the extras as the game holds them into `out`'s [extras].
void write_extras(const World& w, Ini& out);
// Whether the radio calls' words show on screen.
bool captions_on(const World& w);
// Whether R and Backspace in a battle ask for a second press.
bool confirm_keys_on(const World& w);

// ---- sound levels ----
enum class Level { Music, Effects, Voice };
int level(const World& w, Level l);  // 0 to 100
// Sets a level and tells the mixer at once.
void set_level(World& w, Level l, int percent);
// Tells the mixer the levels the game holds.
void apply_levels(World& w);

// ---- the touch buttons ----
enum class TouchButtons { Auto, On, Off };
TouchButtons touch_buttons(const World& w);
void set_touch_buttons(World& w, TouchButtons t);
std::string_view word(TouchButtons t);
// Whether the battle draws its touch buttons now.
bool touch_buttons_shown(World& w);

// ---- full screen ----
bool fullscreen_chosen(const World& w);
// The player switched full screen on or off: kept in the settings file at once (the
// rest of the file as it was), so that the next launch opens the same way.
void remember_fullscreen(World& w, bool full);

// ---- keys by place ----
struct KeyAction {
  Key key;               // the game key it holds
  const char* file_key;  // "key_ahead"
  const char* label;     // on the keys pages
  int scancode;          // its place by default (a US keyboard's key for it)
};
std::span<const KeyAction> key_actions();
int key_place(const World& w, const KeyAction& a);
// Binds an action to a place; an action bound there before takes this one's old place.
// Escape, which the game keeps for itself, binds nothing.
void bind_key(World& w, const KeyAction& a, int scancode);
// The name of the key at a place as the player's keyboard labels it.
std::string place_name(World& w, int scancode);
inline constexpr int kEscapePlace = 41;

}  // namespace mv
