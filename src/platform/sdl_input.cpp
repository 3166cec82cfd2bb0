// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard, mouse, touch and gamepad events to keys and pointers.
#include "platform/sdl_input.h"

#include <algorithm>
#include <cstdlib>

namespace mv::platform {
namespace {

using P = PadInput;

// The gamepad, laid out so that a whole battle plays from it: the left stick or the
// D-pad steer and throttle, the face buttons fire, launch and man the gun, the
// shoulders drop ordnance, the triggers send landing craft and open the sortie menu,
// the right stick picks the sorties. Back is the map, and held with another control
// reaches the keys that are rarely needed.
constexpr PadBinding kPad[] = {
    {P::A, Key::Space, Key::R, 0, "fire; with Back: restart"},
    {P::B, Key::E, Key::F12, 0, "take off or land; with Back: show or hide the tutorial box"},
    {P::X, Key::Z, Key::None, 0, "raise the plane"},
    {P::Y, Key::G, Key::None, 0, "man the deck gun"},
    {P::Back, Key::M, Key::None, 0, "map view (pressed and let go alone)"},
    {P::Start, Key::Escape, Key::Q, 0, "pause; with Back: all stop"},
    {P::LeftStickClick, Key::PageUp, Key::None, 0, "zoom"},
    {P::RightStickClick, Key::F8, Key::None, 0, "recall the sorties"},
    {P::LeftShoulder, Key::F1, Key::Y, 0, "torpedo; with Back: tutorial, previous message"},
    {P::RightShoulder, Key::F2, Key::T, 0, "bomb; with Back: tutorial, next message"},
    {P::DpadUp, Key::W, Key::O, 0, "throttle ahead; with Back: open or close the loadout panel"},
    {P::DpadDown, Key::S, Key::None, 0, "throttle astern"},
    {P::DpadLeft, Key::A, Key::None, -1, "steer left; with Back: previous loadout (9 after 1)"},
    {P::DpadRight, Key::D, Key::None, +1, "steer right; with Back: next loadout (1 after 9)"},
    {P::LeftStickLeft, Key::A, Key::None, 0, "steer left"},
    {P::LeftStickRight, Key::D, Key::None, 0, "steer right"},
    {P::LeftStickUp, Key::W, Key::None, 0, "throttle ahead, climb, walk"},
    {P::LeftStickDown, Key::S, Key::None, 0, "throttle astern"},
    {P::RightStickUp, Key::F4, Key::None, 0, "first sortie"},
    {P::RightStickRight, Key::F5, Key::None, 0, "second sortie"},
    {P::RightStickDown, Key::F6, Key::None, 0, "third sortie"},
    {P::RightStickLeft, Key::F7, Key::None, 0, "fourth sortie"},
    {P::LeftTrigger, Key::L, Key::None, 0, "landing craft, or stage a garrison"},
    {P::RightTrigger, Key::F3, Key::None, 0, "sortie menu"},
};

// Searches the table from the top, so the first row for an input wins. An input without a row
// gives null, which pad_input takes as nothing to do.
const PadBinding* binding_of(PadInput p) {
  for (const auto& b : kPad)
    if (b.input == p) return &b;
  return nullptr;
}

// `out` is written only when the result is true; the caller passes an unset variable and reads it
// on true alone. Buttons outside the cases, such as the guide button, give false and are dropped.
bool pad_button(Uint8 button, PadInput& out) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      out = P::A;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = P::B;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      out = P::X;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      out = P::Y;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      out = P::Back;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = P::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      out = P::LeftStickClick;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      out = P::RightStickClick;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      out = P::LeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      out = P::RightShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = P::DpadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = P::DpadDown;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = P::DpadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = P::DpadRight;
      return true;
    default:
      return false;
  }
}

}  // namespace

// The span points at a constant array that lasts as long as the program, so callers may keep it.
std::span<const PadBinding> pad_mapping() { return kPad; }

namespace {

// What players call each control, as printed on the common pads.
constexpr std::pair<PadInput, const char*> kPadNames[] = {
    {P::A, "A"},
    {P::B, "B"},
    {P::X, "X"},
    {P::Y, "Y"},
    {P::Back, "Back"},
    {P::Start, "Start"},
    {P::LeftStickClick, "LS"},
    {P::RightStickClick, "RS"},
    {P::LeftShoulder, "LB"},
    {P::RightShoulder, "RB"},
    {P::DpadUp, "D-pad up"},
    {P::DpadDown, "D-pad down"},
    {P::DpadLeft, "D-pad left"},
    {P::DpadRight, "D-pad right"},
    {P::LeftStickLeft, "left stick"},
    {P::LeftStickRight, "left stick"},
    {P::LeftStickUp, "left stick"},
    {P::LeftStickDown, "left stick"},
    {P::RightStickUp, "right stick up"},
    {P::RightStickRight, "right stick right"},
    {P::RightStickDown, "right stick down"},
    {P::RightStickLeft, "right stick left"},
    {P::LeftTrigger, "LT"},
    {P::RightTrigger, "RT"},
};

std::string pad_input_name(PadInput p) {
  for (const auto& [input, name] : kPadNames)
    if (input == p) return name;
  return "";
}

}  // namespace

void name_pad_controls(Input& in) {
  for (int k = 1; k < kKeyCount; ++k) in.set_pad_name(static_cast<Key>(k), {});
  for (const PadBinding& b : kPad)
    if (in.pad_name(b.key).empty()) in.set_pad_name(b.key, pad_input_name(b.input));
  for (const PadBinding& b : kPad) {
    if (b.with_back != Key::None && in.pad_name(b.with_back).empty())
      in.set_pad_name(b.with_back, "Back + " + pad_input_name(b.input));
    if (b.loadout_step != 0)
      for (int d = 1; d <= 9; ++d)
        if (in.pad_name(digit_key(d)).empty()) in.set_pad_name(digit_key(d), "Back + D-pad left or right");
  }
}

Key key_for(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return digit_key(k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_KP_0:
      return digit_key(0);
    case SDLK_KP_1:
      return digit_key(1);
    case SDLK_KP_2:
      return digit_key(2);
    case SDLK_KP_3:
      return digit_key(3);
    case SDLK_KP_4:
      return digit_key(4);
    case SDLK_KP_5:
      return digit_key(5);
    case SDLK_KP_6:
      return digit_key(6);
    case SDLK_KP_7:
      return digit_key(7);
    case SDLK_KP_8:
      return digit_key(8);
    case SDLK_KP_9:
      return digit_key(9);
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_LEFT:
      return Key::A;
    case SDLK_RIGHT:
      return Key::D;
    case SDLK_UP:
      return Key::W;
    case SDLK_DOWN:
      return Key::S;
    default:
      return Key::None;
  }
}

// The game key of a keyboard key: the one bound to its place, else the one its label
// names, unless that one is bound to a place of its own (the arrows steer and throttle
// whatever the keys are bound to).
Key keyboard_key(const SDL_Keysym& k, const Input& in) {
  const Key at_place = in.key_at_position(static_cast<int>(k.scancode));
  if (at_place != Key::None) return at_place;
  const Key named = key_for(k.sym);
  const bool arrow = k.sym == SDLK_LEFT || k.sym == SDLK_RIGHT || k.sym == SDLK_UP || k.sym == SDLK_DOWN;
  return !arrow && in.bound_by_position(named) ? Key::None : named;
}

// Each size is kept at 1 or more, because the mouse scaling and frac_of divide by them. Must be
// called again whenever the window or its pixel size changes, or pointers land in the wrong place.
void EventTranslator::set_window(int points_w, int points_h, int pixels_w, int pixels_h) {
  points_w_ = std::max(1, points_w);
  points_h_ = std::max(1, points_h);
  pixels_w_ = std::max(1, pixels_w);
  pixels_h_ = std::max(1, pixels_h);
}

Point EventTranslator::gui_of(double px, double py) const {
  return ScreenLayout{pixels_w_, pixels_h_, static_cast<double>(pixels_w_) / points_w_}.window_to_gui(px, py);
}

Point EventTranslator::frac_of(double px, double py) const { return {px / pixels_w_, py / pixels_h_}; }

// Counts the holders of a key and reports only the first press. With W and Up both down the count
// is 2; letting one go leaves 1, and the key stays down until the other is let go too.
void EventTranslator::hold(Key k, Input& in) {
  if (k == Key::None) return;
  auto& n = holders_[static_cast<size_t>(k)];
  if (n++ == 0) in.set_key(k, true);
}

void EventTranslator::let_go(Key k, Input& in) {
  if (k == Key::None) return;
  auto& n = holders_[static_cast<size_t>(k)];
  // After release_all a control may still report its release; without this test the count would go
  // below zero.
  if (n == 0) return;
  if (--n == 0) in.set_key(k, false);
}

// A key that something already holds is left alone, since the release below would lift it while
// its holder is still down.
void EventTranslator::tap(Key k, Input& in) {
  if (k == Key::None || holders_[static_cast<size_t>(k)] != 0) return;
  in.set_key(k, true);  // the next frame sees the press although it is let go at once
  in.set_key(k, false);
}

// Forgets whatever is held, in the input and in the translator's own records together. Were only
// one cleared, a later release would be miscounted or a new press taken for an old one. The chosen
// loadout of each pad is kept.
void EventTranslator::release_all(Input& in) {
  in.release_all();
  holders_.fill(0);
  scancodes_.reset();
  for (auto& [id, pad] : pads_) {
    pad.held.fill(false);
    pad.holds.fill(Key::None);
    pad.back_down = pad.back_chorded = false;
  }
  // Fingers still on the screen lose their numbers, so their later moves and lifts are ignored
  // until they touch again.
  fingers_.clear();
  mouse_down_ = false;
}

// Gives the pointer number of a finger, or 0 when it is unknown and `make` is false. Finger
// numbers start at 1 because 0 is the mouse's pointer. With 1, 2 and 3 down and 2 lifted, the next
// finger gets 2.
std::int64_t EventTranslator::finger_pointer(SDL_TouchID t, SDL_FingerID f, bool make) {
  for (const auto& g : fingers_)
    if (g.touch == t && g.finger == f) return g.id;
  if (!make) return 0;
  std::int64_t id = 1;  // the smallest free number
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& g) { return g.id == id; })) ++id;
  fingers_.push_back({t, f, id});
  return id;
}

void EventTranslator::pad_input(Pad& pad, PadInput what, bool down, Input& in) {
  const auto i = static_cast<size_t>(what);
  if (pad.held[i] == down) return;
  pad.held[i] = down;
  const PadBinding* b = binding_of(what);
  if (!b) return;
  if (down && !in.pad_in_use()) {
    name_pad_controls(in);
    in.set_pad_in_use(true);
  }
  if (what == P::Back) {
    if (down) {
      pad.back_down = true;
      pad.back_chorded = false;
    } else {
      pad.back_down = false;
      if (!pad.back_chorded) tap(b->key, in);
    }
    return;
  }
  if (!down) {
    let_go(pad.holds[i], in);
    pad.holds[i] = Key::None;
    return;
  }
  if (pad.back_down && (b->with_back != Key::None || b->loadout_step != 0)) {
    pad.back_chorded = true;
    if (b->loadout_step != 0) {
      pad.loadout = (pad.loadout - 1 + b->loadout_step + 9) % 9 + 1;
      tap(digit_key(pad.loadout), in);
      return;
    }
    pad.holds[i] = b->with_back;
  } else {
    pad.holds[i] = b->key;
  }
  hold(pad.holds[i], in);
}

// Turns an axis position into presses and releases of the directions, which then go through
// pad_input like buttons. `value` is an int so that std::abs of the lowest axis value, -32768,
// still fits.
void EventTranslator::pad_axis(Pad& pad, int axis, int value, Input& in) {
  const auto held = [&](PadInput p) { return pad.held[static_cast<size_t>(p)]; };
  // One direction of an axis, with the dead zone and a margin against flicker.
  const auto side = [&](PadInput p, bool past, int v, int on, int off) {
    // Pressing needs more than `on`, and staying pressed only more than `off`. `past` is false on
    // the other side of the centre, so a stick flung across releases the old direction at once.
    pad_input(pad, p, held(p) ? (past && v > off) : (past && v > on), in);
  };
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      side(P::LeftStickLeft, value < 0, std::abs(value), kStickOn, kStickOff);
      side(P::LeftStickRight, value > 0, std::abs(value), kStickOn, kStickOff);
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      // SDL's vertical axes grow downwards, so a negative value is up.
      side(P::LeftStickUp, value < 0, std::abs(value), kStickOn, kStickOff);
      side(P::LeftStickDown, value > 0, std::abs(value), kStickOn, kStickOff);
      break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
    case SDL_CONTROLLER_AXIS_RIGHTY: {
      // The right stick picks one sortie at a time: the direction it leans most.
      (axis == SDL_CONTROLLER_AXIS_RIGHTX ? pad.right_x : pad.right_y) = value;
      // An event carries one axis only, so the direction is worked out from the last known values
      // of both. An exact diagonal counts as vertical.
      const int ax = std::abs(pad.right_x), ay = std::abs(pad.right_y);
      PadInput want = PadInput::Count;
      if (std::max(ax, ay) > kStickOff) {
        want = ax > ay ? (pad.right_x < 0 ? P::RightStickLeft : P::RightStickRight)
                       : (pad.right_y < 0 ? P::RightStickUp : P::RightStickDown);
        // A direction not yet held must pass the higher threshold. If the lean shifts to a new
        // direction between the two thresholds, the old one is let go and none is pressed.
        if (!held(want) && std::max(ax, ay) <= kStickOn) want = PadInput::Count;
      }
      // The others are let go before the wanted one is pressed, so two sorties are not held at
      // once.
      for (PadInput p : {P::RightStickUp, P::RightStickRight, P::RightStickDown, P::RightStickLeft})
        if (p != want) pad_input(pad, p, false, in);
      if (want != PadInput::Count) pad_input(pad, want, true, in);
      break;
    }
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      // Triggers run one way from rest, so there is no side to test and `past` is simply true.
      side(P::LeftTrigger, true, value, kTriggerOn, kTriggerOff);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      side(P::RightTrigger, true, value, kTriggerOn, kTriggerOff);
      break;
    default:
      break;
  }
}

// Lets go of what a pad holds through the usual path, so that a key also held by the keyboard or
// another pad stays down. Back is skipped because its release would tap the map key; its state is
// cleared directly instead.
void EventTranslator::release_pad(Pad& pad, Input& in) {
  for (size_t i = 0; i < pad.held.size(); ++i)
    if (pad.held[i] && static_cast<PadInput>(i) != P::Back)
      pad_input(pad, static_cast<PadInput>(i), false, in);
  pad.held.fill(false);
  pad.back_down = false;
}

EventTranslator::Action EventTranslator::translate(const SDL_Event& e, Input& in) {
  switch (e.type) {
    case SDL_QUIT:
      return Action::Quit;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          return Action::FocusLost;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          return Action::FocusGained;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          return Action::Hidden;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          return Action::Shown;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          return Action::Resized;
        case SDL_WINDOWEVENT_CLOSE:
          return Action::Quit;
        default:
          return Action::None;
      }
    case SDL_KEYDOWN: {
      if (e.key.repeat) return Action::None;
      const SDL_Keycode sym = e.key.keysym.sym;
      if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))
        return Action::ToggleFullscreen;
      const auto sc = static_cast<size_t>(e.key.keysym.scancode);
      if (sc >= scancodes_.size() || scancodes_[sc]) return Action::None;
      in.note_position(static_cast<int>(sc));
      const Key k = keyboard_key(e.key.keysym, in);
      if (k == Key::None) return Action::None;
      scancodes_.set(sc);
      scancode_key_[sc] = k;
      in.set_pad_in_use(false);
      hold(k, in);
      return Action::None;
    }
    case SDL_KEYUP: {
      const auto sc = static_cast<size_t>(e.key.keysym.scancode);
      if (sc >= scancodes_.size() || !scancodes_[sc]) return Action::None;
      scancodes_.reset(sc);
      let_go(scancode_key_[sc], in);
      return Action::None;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return Action::None;
      const double px = e.button.x * static_cast<double>(pixels_w_) / points_w_;
      const double py = e.button.y * static_cast<double>(pixels_h_) / points_h_;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        in.set_pad_in_use(false);
        in.pointer_down(0, gui_of(px, py), frac_of(px, py));
        mouse_down_ = true;
      } else {
        in.pointer_up(0);
        mouse_down_ = false;
      }
      return Action::None;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouse_down_) return Action::None;
      const double px = e.motion.x * static_cast<double>(pixels_w_) / points_w_;
      const double py = e.motion.y * static_cast<double>(pixels_h_) / points_h_;
      in.pointer_move(0, gui_of(px, py), frac_of(px, py));
      return Action::None;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const std::int64_t id = finger_pointer(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (!id) return Action::None;
      const double px = std::clamp(static_cast<double>(e.tfinger.x), 0.0, 1.0) * pixels_w_;
      const double py = std::clamp(static_cast<double>(e.tfinger.y), 0.0, 1.0) * pixels_h_;
      if (e.type == SDL_FINGERDOWN) {
        in.set_pad_in_use(false);
        in.pointer_down(id, gui_of(px, py), frac_of(px, py));
      } else if (e.type == SDL_FINGERMOTION) {
        in.pointer_move(id, gui_of(px, py), frac_of(px, py));
      } else {
        in.pointer_up(id);
        std::erase_if(fingers_, [&](const Finger& g) { return g.id == id; });
      }
      return Action::None;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      PadInput p;
      if (pad_button(e.cbutton.button, p))
        pad_input(pads_[e.cbutton.which], p, e.type == SDL_CONTROLLERBUTTONDOWN, in);
      return Action::None;
    }
    case SDL_CONTROLLERAXISMOTION:
      pad_axis(pads_[e.caxis.which], e.caxis.axis, e.caxis.value, in);
      return Action::None;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it != pads_.end()) {
        release_pad(it->second, in);
        pads_.erase(it);
      }
      return Action::None;
    }
    default:
      return Action::None;
  }
}

}  // namespace mv::platform
