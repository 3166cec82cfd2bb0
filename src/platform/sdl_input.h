// SPDX-License-Identifier: GPL-3.0-or-later
// SDL's keyboard, mouse, touch and gamepad events as the game's keys and pointers.
// The mouse is pointer 0 and each finger a pointer of its own from 1 up; the mouse
// events SDL makes up from touches are dropped, so a tap acts once. A key held by
// several controls (the keyboard's A and the stick) stays down until all let go.
#pragma once

#include <SDL.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "runtime/input.h"
#include "runtime/types.h"

namespace mv::platform {

// The game key a keyboard key stands for (letters, digits, Space, F1-F12, Page Up,
// Backspace, Escape, Enter; the arrows steer and throttle like A, D, W, S). Key::None for
// the rest.
Key key_for(SDL_Keycode k);
// The game key a keyboard key holds, by its place where the game binds keys to places.
Key keyboard_key(const SDL_Keysym& k, const Input& in);

// The controls of a gamepad, each either held or not.
enum class PadInput : std::uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  LeftStickClick,
  RightStickClick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  LeftStickLeft,
  LeftStickRight,
  LeftStickUp,
  LeftStickDown,
  RightStickUp,
  RightStickRight,
  RightStickDown,
  RightStickLeft,
  LeftTrigger,
  RightTrigger,
  Count
};

// One row of the gamepad's mapping: the key a control holds, and the key it holds
// while Back is held down too (Key::None: the plain key); `loadout_step` instead
// steps the chosen loadout digit (1 to 9) and presses it.
struct PadBinding {
  PadInput input;
  Key key;
  Key with_back = Key::None;
  int loadout_step = 0;
  const char* what = "";
};
// The whole mapping. Back pressed and let go alone is a press of M.
std::span<const PadBinding> pad_mapping();
// Tells the game what each key's gamepad control is called, from the mapping: the first
// control that sends it ("B"), else the chord with Back ("Back + RB").
void name_pad_controls(Input& in);

// Stick and trigger thresholds (of 32767): a direction is held past the first and let
// go below the second.
inline constexpr int kStickOn = 12000, kStickOff = 8000;
inline constexpr int kTriggerOn = 16000, kTriggerOff = 8000;

class EventTranslator {
 public:
  // What the platform itself must do after an event.
  enum class Action { None, Quit, ToggleFullscreen, Hidden, Shown, FocusLost, FocusGained, Resized };

  // The window's size in points (mouse coordinates) and in pixels (drawing).
  void set_window(int points_w, int points_h, int pixels_w, int pixels_h);
  Action translate(const SDL_Event& e, Input& in);
  // Lets go of every key and pointer (the window lost focus).
  void release_all(Input& in);

 private:
  struct Pad {
    std::array<bool, static_cast<size_t>(PadInput::Count)> held{};
    std::array<Key, static_cast<size_t>(PadInput::Count)> holds{};  // the key each held control holds
    bool back_down = false, back_chorded = false;
    int loadout = 1;
    int right_x = 0, right_y = 0;
  };
  void hold(Key k, Input& in);
  void let_go(Key k, Input& in);
  void tap(Key k, Input& in);
  void pad_input(Pad& pad, PadInput what, bool down, Input& in);
  void pad_axis(Pad& pad, int axis, int value, Input& in);
  void release_pad(Pad& pad, Input& in);
  Point gui_of(double px, double py) const;
  Point frac_of(double px, double py) const;
  std::int64_t finger_pointer(SDL_TouchID t, SDL_FingerID f, bool make);

  int points_w_ = 1280, points_h_ = 720, pixels_w_ = 1280, pixels_h_ = 720;
  std::array<std::uint8_t, kKeyCount> holders_{};  // controls holding each key
  std::bitset<SDL_NUM_SCANCODES> scancodes_;       // keyboard keys held
  std::array<Key, SDL_NUM_SCANCODES> scancode_key_{};
  std::unordered_map<SDL_JoystickID, Pad> pads_;
  struct Finger {
    SDL_TouchID touch;
    SDL_FingerID finger;
    std::int64_t id;
  };
  std::vector<Finger> fingers_;
  bool mouse_down_ = false;
};

}  // namespace mv::platform
